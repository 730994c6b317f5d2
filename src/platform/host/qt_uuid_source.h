#pragma once
// Random version 4 UUIDs from QUuid.
#include "platform/uuid_source.h"

namespace plenthorn::host {

class QtUuidSource final : public UuidSource {
public:
    QUuid newUuid() override { return QUuid::createUuid(); }
};

} // namespace plenthorn::host
