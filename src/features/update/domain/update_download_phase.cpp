/*
 * Builds the progress text of the update download from the phase and the byte counts. Installing
 * has its own text; every other phase is described by the counts alone.
 */
#include "features/update/domain/update_download_phase.h"

#include <cmath>

namespace korvane {

namespace {

QString megabytes(qint64 bytes)
{
    // 1572864 bytes divided by 1048576 gives "1.5".
    return QString::number(double(bytes) / 1048576.0, 'f', 1) + QStringLiteral(" МБ");
}

} // namespace

QString updateProgressLabel(UpdateDownloadPhase phase, qint64 received, qint64 total)
{
    if (phase == UpdateDownloadPhase::Installing)
        return QStringLiteral("Файл загружен - открываем установщик…");
    // Also keeps the division below away from a zero total.
    if (total < 1)
        return QStringLiteral("Загрузка…");
    const double progress = double(received) / double(total);
    if (progress >= 1)
        return QStringLiteral("Сохранение файла…");
    // 5 of 8 bytes is 62.5 and shows as 63.
    const long long percent = std::llround(progress * 100); // halves away from zero
    return QStringLiteral("Загрузка - %1 из %2 (%3%)").arg(megabytes(received), megabytes(total)).arg(percent);
}

} // namespace korvane
