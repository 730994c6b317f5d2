#pragma once
// New random identifiers (version 4 UUIDs); injectable so that tests can predict them.
#include <QUuid>

namespace plenthorn {

class UuidSource {
public:
    virtual ~UuidSource() = default;
    virtual QUuid newUuid() = 0;
};

} // namespace plenthorn
