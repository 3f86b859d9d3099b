#pragma once

#include "shared/util/user_facing_error.h"

namespace korvane {

// The file carries a schema version newer than this build knows. Opening it is
// refused and nothing is written: an older build must not bring it "down".
class NewerSchemaError : public UserFacingError
{
public:
    NewerSchemaError(int fileVersion, int supportedVersion)
        : UserFacingError(QStringLiteral("Файл базы данных создан более новой версией Korvane. Обновите приложение."))
        , m_fileVersion(fileVersion)
        , m_supportedVersion(supportedVersion)
    {
    }

    int fileVersion() const { return m_fileVersion; }
    int supportedVersion() const { return m_supportedVersion; }

private:
    int m_fileVersion;
    int m_supportedVersion;
};

} // namespace korvane
