/*
 * Defines the exception that reports a rejected installer, carrying expected and actual values for
 * both digest and size.
 */
#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace korvane {

// A downloaded installer whose size or SHA-256 does not match the manifest.
class UpdateIntegrityError : public std::runtime_error
{
public:
    // These markers stand where a digest would: the first as the actual value, the second as the
    // expected one. Their angle brackets keep them distinct from any hex digest.
    static inline const QString kSizeMismatch = QStringLiteral("<size-mismatch>");
    static inline const QString kDigestMissing = QStringLiteral("<sha256-not-provided>");

    UpdateIntegrityError(QString expected, QString actual, std::optional<qint64> expectedSize, qint64 actualSize);

    QString expected() const { return m_expected; }
    QString actual() const { return m_actual; }
    std::optional<qint64> expectedSize() const { return m_expectedSize; }
    qint64 actualSize() const { return m_actualSize; }
    QString text() const;

private:
    QString m_expected;
    QString m_actual;
    std::optional<qint64> m_expectedSize;
    qint64 m_actualSize;
};

} // namespace korvane
