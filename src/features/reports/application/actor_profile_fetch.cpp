/*
 * Copies user profiles from the backend into the local profile tables. One request asks for all
 * the ids, then each returned row is checked and written to both tables.
 */
#include "features/reports/application/actor_profile_fetch.h"

#include "database/daos/members_dao.h"
#include "database/daos/profile_dao.h"
#include "database/korvane_database.h"
#include "shared/backend/backend_client.h"
#include "shared/backend/rest_client.h"

#include <QDebug>
#include <QJsonObject>

namespace korvane {

namespace {

std::optional<QString> textField(const QJsonObject& row, const QString& key)
{
    // A missing key and a JSON null both give nullopt, while an empty string stays a value.
    const QJsonValue value = row.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

} // namespace

// The list and the QPointer are taken by value because the coroutine still uses them after it
// suspends, when the caller's own may be gone.
QCoro::Task<> fetchActorProfiles(BackendClient* client, QPointer<KorvaneDatabase> database, QStringList ids)
{
    if (!client || !database || ids.isEmpty())
        co_return;
    try {
        QStringList columns;
        columns << QStringLiteral("id") << QStringLiteral("email") << QStringLiteral("display_name")
                << QStringLiteral("avatar_url");
        QList<RestFilter> filters;
        filters.append(RestFilter::in(QStringLiteral("id"), ids));
        const QJsonArray rows
            = co_await client->rest().select(QStringLiteral("profiles"), columns, filters, static_cast<int>(ids.size()));
        // The check at the top no longer holds: the database can be destroyed during the co_await,
        // and QPointer then reads null.
        if (!database)
            co_return;
        for (const QJsonValue& value : rows) {
            const QJsonObject row = value.toObject();
            const QString id = row.value(QStringLiteral("id")).toString();
            // A missing or non-text id reads as an empty string. Rows nobody asked for are not
            // stored.
            if (id.isEmpty() || !ids.contains(id))
                continue;
            const auto email = textField(row, QStringLiteral("email"));
            const auto name = textField(row, QStringLiteral("display_name"));
            const auto avatar = textField(row, QStringLiteral("avatar_url"));
            database->profileDao().upsertProfile(id, ProfileFields{email, name, avatar, std::nullopt});
            database->membersDao().upsertMemberProfile(id, MemberProfileFields{email, name, avatar});
        }
    } catch (const std::exception& error) {
        qWarning() << "actor profiles could not be fetched:" << error.what();
    }
}

} // namespace korvane
