#include "features/filters/domain/filter_merge_plan.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace korvane {

namespace {

// The limits of the filters table.
constexpr qsizetype kMaxNameLength = 80;
constexpr qsizetype kMaxQueryLength = 500;

QString normalizedName(const QString& name)
{
    return name.trimmed().toLower();
}

// Names are one family when equal, or when the kept one is the other with a
// counter suffix ("X (2)" and "X").
bool sameNameFamily(const QString& kept, const QString& name)
{
    static const QRegularExpression suffix(QStringLiteral("^(.*) \\(\\d+\\)$"));
    const QString a = normalizedName(kept);
    const QString b = normalizedName(name);
    if (a == b)
        return true;
    const QRegularExpressionMatch match = suffix.match(a);
    return match.hasMatch() && match.captured(1) == b;
}

// The name with " (n)" appended, the name cut short so that the whole fits.
QString withSuffix(const QString& name, int counter)
{
    const QString suffix = QStringLiteral(" (%1)").arg(counter);
    return name.left(kMaxNameLength - suffix.size()).trimmed() + suffix;
}

} // namespace

FilterMergePlan planFilterMerge(const QList<ExistingFilter>& existing, const QList<LegacyFilter>& legacy)
{
    QList<std::pair<QString, QString>> kept;
    QSet<QString> takenNames;
    for (const ExistingFilter& filter : existing) {
        kept.append({filter.name, filter.query.trimmed()});
        takenNames.insert(normalizedName(filter.name));
    }

    FilterMergePlan plan;
    for (const LegacyFilter& filter : legacy) {
        QString name = filter.name.trimmed();
        const QString query = filter.query.trimmed();
        // A query cut short would select other tasks, so one over the limit stays behind.
        if (name.isEmpty() || query.isEmpty() || query.size() > kMaxQueryLength) {
            ++plan.skipped;
            continue;
        }
        name = name.left(kMaxNameLength).trimmed();
        const bool duplicate = std::any_of(kept.cbegin(), kept.cend(), [&](const auto& pair) {
            return pair.second == query && sameNameFamily(pair.first, name);
        });
        if (duplicate) {
            ++plan.skipped;
            continue;
        }
        if (takenNames.contains(normalizedName(name))) {
            int counter = 2;
            while (takenNames.contains(normalizedName(withSuffix(name, counter))))
                ++counter;
            name = withSuffix(name, counter);
        }
        plan.filters.append({name, query, filter.createdAt, filter.updatedAt});
        takenNames.insert(normalizedName(name));
        kept.append({name, query});
    }
    return plan;
}

} // namespace korvane
