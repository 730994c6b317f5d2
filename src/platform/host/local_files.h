#pragma once
// The real file system, with an injectable home folder (the user's by default).
#include "platform/file_lookup.h"

namespace plenthorn::host {

class LocalFiles final : public FileLookup {
public:
    LocalFiles();
    explicit LocalFiles(QString home);
    FileExistence fileExists(const QString& path) const override;
    QString homeDirectory() const override { return m_home; }

private:
    QString m_home;
};

} // namespace plenthorn::host
