/*
 * Reads the backup rows and the live filters, lets planFilterMerge decide which to add and under
 * which names, then in one transaction inserts them, drops the backup and writes a note to the
 * settings. The backup's existence is what tells a run that work is left; the note is only written
 * here, not consulted. A signed-in user is needed because each inserted row carries the user's id.
 */
#include "features/filters/application/migrate_legacy_filters.h"

#include "database/daos/filter_dao.h"
#include "database/daos/legacy_filter_backup.h"
#include "database/korvane_database.h"
#include "database/uuid.h"
#include "shared/backend/current_user.h"
#include "features/filters/domain/filter_merge_plan.h"
#include "features/settings/application/settings_repository.h"
#include "shared/util/best_effort.h"
#include "shared/util/parse_decimal_integer.h"

#include <QDebug>

#include <algorithm>

namespace korvane {

namespace {

const QString kMigratedKey = QStringLiteral("filters_migrated_v21");

// Epoch milliseconds as an integer or as decimal text; anything else is none.
std::optional<QDateTime> millisToDate(const SqlValue& value)
{
    std::optional<qint64> millis;
    if (value.isInteger())
        millis = value.toInteger();
    else if (value.isText())
        millis = parseDecimalInteger(value.toText());
    if (!millis)
        return std::nullopt;
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(*millis, Qt::LocalTime);
    // Ends the whole migration instead of losing just this date; rows are read before the
    // transaction starts, so nothing has been written yet.
    if (!date.isValid())
        throw std::out_of_range("legacy filter time out of range");
    return date;
}

QList<LegacyFilter> readLegacyFilters(LegacyFilterBackup& backup)
{
    QList<LegacyFilter> filters;
    for (const ResultRow& row : backup.rows()) {
        const SqlValue name = row.value(QStringLiteral("name"));
        const SqlValue query = row.value(QStringLiteral("query"));
        // A row whose name or query is not text never reaches the plan, so the note counts it
        // neither as moved nor as skipped.
        if (!name.isText() || !query.isText())
            continue;
        filters.append({name.toText(), query.toText(), millisToDate(row.value(QStringLiteral("created_at"))),
                        millisToDate(row.value(QStringLiteral("updated_at")))});
    }
    return filters;
}

QString migrationNote(int moved, int skipped)
{
    return QStringLiteral("moved=%1;skipped=%2;at=%3")
        .arg(moved)
        .arg(skipped)
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
}

void migrate(KorvaneDatabase& db, const QString& userId)
{
    LegacyFilterBackup backup(db);
    if (!backup.exists())
        return;
    const QList<LegacyFilter> legacy = readLegacyFilters(backup);
    const QList<FilterEntry> live = db.filterDao().getAll();
    QList<ExistingFilter> existing;
    qint64 nextSortOrder = 0;
    for (const FilterEntry& filter : live) {
        existing.append({filter.name, filter.query});
        // Moved filters go after the live ones: with sort orders 0, 1 and 4 the first gets 5, and
        // with no live filters it gets 0.
        nextSortOrder = std::max(nextSortOrder, filter.sortOrder + 1);
    }
    const FilterMergePlan plan = planFilterMerge(existing, legacy);

    // All or nothing, so that a failure never leaves half the filters moved.
    db.transaction([&] {
        for (const PlannedFilter& filter : plan.filters) {
            FiltersCompanion row;
            row.id = newUuid();
            row.userId = userId;
            row.name = filter.name;
            row.query = filter.query;
            row.sortOrder = nextSortOrder++;
            // A date missing from the backup stays unset in the row instead of being filled with a
            // made-up time.
            if (filter.createdAt)
                row.createdAt = *filter.createdAt;
            if (filter.updatedAt)
                row.updatedAt = *filter.updatedAt;
            db.insert(db.filters(), row);
        }
        // Belongs to the same transaction as the inserts: dropped separately, a failed insert
        // could lose filters, and left in place it would send the next run over the same rows.
        backup.drop();
        SettingsRepository(db).writeValue(kMigratedKey, migrationNote(int(plan.filters.size()), plan.skipped));
    });
    qDebug().noquote() << QStringLiteral("Фильтры v21: перенесено %1, пропущено дублей %2").arg(plan.filters.size()).arg(plan.skipped);
}

} // namespace

void migrateLegacyFilters(KorvaneDatabase& database)
{
    tryBestEffortSync([&database] {
        // The lookup gives an optional inside an optional; value_or folds an empty outer one into
        // "no user", so either way migrate is not called and the backup stays.
        const std::optional<QString> userId = tryBestEffortSync(currentUserId).value_or(std::nullopt);
        if (userId)
            migrate(database, *userId);
    });
}

} // namespace korvane
