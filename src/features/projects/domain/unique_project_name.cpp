/*
 * Finds a free project name by comparing trimmed, optionally lower-cased keys, while the result
 * keeps its own case. The last resort is returned without a look at the taken names, so the
 * caller's number has to make it unique.
 */
#include "features/projects/domain/unique_project_name.h"

#include "features/projects/domain/name_limits.h"

#include <QSet>

namespace korvane {

namespace {

QString withSuffix(const QString& base, const QString& suffix)
{
    // Only the base is cut: at a limit of 80, " 2" leaves it 78 units. Trimming after the cut
    // avoids two spaces before the number.
    return base.left(kProjectNameLimit - suffix.size()).trimmed() + suffix;
}

} // namespace

QString uniqueProjectName(const QString& wanted, const QStringList& taken, Qt::CaseSensitivity sensitivity,
                          qint64 fallbackNumber)
{
    const auto key = [sensitivity](const QString& name) {
        return sensitivity == Qt::CaseInsensitive ? name.trimmed().toLower() : name.trimmed();
    };
    QSet<QString> used;
    for (const QString& name : taken)
        used.insert(key(name));
    QString base = wanted.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("Новый проект");
    base = base.left(kProjectNameLimit).trimmed();
    if (!used.contains(key(base)))
        return base;
    for (int number = 2; number < 100; ++number) {
        const QString candidate = withSuffix(base, QLatin1Char(' ') + QString::number(number));
        if (!used.contains(key(candidate)))
            return candidate;
    }
    return withSuffix(base, QLatin1Char(' ') + QString::number(fallbackNumber));
}

} // namespace korvane
