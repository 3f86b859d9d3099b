/*
 * Builds the message for a data file that cannot be written, naming its path for the user.
 */
#include "database/database_read_only_error.h"

namespace korvane {

DatabaseReadOnlyError::DatabaseReadOnlyError(const QString& path)
    : UserFacingError(QStringLiteral("Файл данных Korvane доступен только для чтения: %1. Разрешите запись в него и "
                                     "запустите приложение снова.")
                          .arg(path))
{
}

} // namespace korvane
