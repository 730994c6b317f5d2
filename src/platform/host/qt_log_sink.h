#pragma once
// Writes log records through Qt logging, one logging category per component
// ("app.plenthorn.<category>"): info as debug, default as info, error as critical.
#include "platform/log.h"

namespace plenthorn::host {

class QtLogSink final : public LogSink {
public:
    void write(const LogRecord& record) override;
};

} // namespace plenthorn::host
