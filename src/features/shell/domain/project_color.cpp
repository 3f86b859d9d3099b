#include "features/shell/domain/project_color.h"

namespace korvane {

namespace {

constexpr quint32 kFallbackColor = 0xFF2BB673;

} // namespace

quint32 projectColorArgb(const QString& colorText)
{
    QString digits = colorText;
    if (const qsizetype hash = digits.indexOf(QLatin1Char('#')); hash >= 0)
        digits.remove(hash, 1);
    bool ok = false;
    // Read as the number "FF" + text would give; only its low 32 bits count.
    const qulonglong value = QString(QStringLiteral("FF") + digits).toULongLong(&ok, 16);
    if (!ok || digits.isEmpty() || digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-')))
        return kFallbackColor;
    return static_cast<quint32>(value & 0xFFFFFFFFULL) | 0xFF000000U;
}

} // namespace korvane
