/*
 * Formats an integrity failure as one line holding both digests and both sizes. The constructor
 * and text() share the same formatter, so what() and text() carry the same content.
 */
#include "features/update/domain/update_integrity_error.h"

namespace korvane {

namespace {

QString describe(const QString& expected, const QString& actual, std::optional<qint64> expectedSize, qint64 actualSize)
{
    // The three strings fill %1 to %3 together; the number then takes %4.
    return QStringLiteral("UpdateIntegrityException(expected=%1, actual=%2, expectedSize=%3, actualSize=%4)")
        .arg(expected, actual, expectedSize ? QString::number(*expectedSize) : QStringLiteral("null"))
        .arg(actualSize);
}

} // namespace

// The base class is initialised first, so the message is built before the strings are moved into
// the members.
UpdateIntegrityError::UpdateIntegrityError(QString expected, QString actual, std::optional<qint64> expectedSize,
                                           qint64 actualSize)
    : std::runtime_error(describe(expected, actual, expectedSize, actualSize).toStdString())
    , m_expected(std::move(expected))
    , m_actual(std::move(actual))
    , m_expectedSize(expectedSize)
    , m_actualSize(actualSize)
{
}

QString UpdateIntegrityError::text() const
{
    return describe(m_expected, m_actual, m_expectedSize, m_actualSize);
}

} // namespace korvane
