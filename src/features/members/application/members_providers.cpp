/*
 * Wires the members feature into provider scopes: the backend calls, the controller built on them
 * and the database, and two live values keyed by user id and by project id. One merges a user's
 * profile from two local tables; the other follows the member list and starts a profile fetch when
 * the set of user ids changes. Fetched profiles come back through the local cache, so readers
 * learn of them from their own queries and not from a returned result.
 */
#include "features/members/application/members_providers.h"

#include "features/members/application/project_member_providers.h"

#include "database/daos/members_dao.h"
#include "database/daos/profile_dao.h"
#include "database/korvane_database.h"
#include "features/auth/application/auth_providers.h"
#include "shared/backend/backend_client.h"
#include "features/auth/application/current_user.h"
#include "database/database_providers.h"

#include <QDebug>

namespace korvane {

const Provider<std::shared_ptr<RemoteCalls>> remoteCallsProvider{
    "remoteCallsProvider", [](ProviderScope& scope) -> std::shared_ptr<RemoteCalls> {
        return std::make_shared<RestRemoteCalls>(scope.read(backendClientProvider)->rest());
    }};

const Provider<std::shared_ptr<MembersController>> membersControllerProvider{
    "membersControllerProvider", [](ProviderScope& scope) {
        // The controller stores the database and the calls as references, so both must outlive it.
        // The user is passed as a function and looked up when needed, not fixed here.
        return std::make_shared<MembersController>(*scope.read(databaseProvider), *scope.read(remoteCallsProvider),
                                                   [] { return currentUserId(); });
    }};

const FamilyProvider<QString, LiveValue<OwnerProfile>> knownProfileProvider{
    "knownProfileProvider", [](ProviderScope& scope, const QString& userId) {
        KorvaneDatabase* db = scope.read(databaseProvider);
        // Either table may bring the name: the synced profile or a fetched one cached here.
        auto query = db->watch<OwnerProfile>(
            {QStringLiteral("profiles"), QStringLiteral("member_profiles")}, [db, userId] {
                OwnerProfile known;
                if (const auto profile = db->profileDao().findProfile(userId)) {
                    known.email = profile->email;
                    known.displayName = profile->displayName;
                    known.avatarUrl = profile->avatarUrl;
                }
                // A field counts as known once it is set, even to an empty string. With e-mail and
                // name synced but no avatar, the cached row is read and supplies only the avatar.
                if (!known.email || !known.displayName || !known.avatarUrl) {
                    if (const auto cached = db->membersDao().findMemberProfile(userId)) {
                        known.email = known.email ? known.email : cached->email;
                        known.displayName = known.displayName ? known.displayName : cached->displayName;
                        known.avatarUrl = known.avatarUrl ? known.avatarUrl : cached->avatarUrl;
                    }
                }
                return known;
            });
        return deriveLiveValue<OwnerProfile>(query, [](const OwnerProfile& known) { return known; });
    }};

const FamilyProvider<QString, LiveValue<QString>> projectMemberProfilesProvider{
    "projectMemberProfilesProvider", [](ProviderScope& scope, const QString& projectId) {
        auto members = projectMemberListProvider.watch(scope, projectId);
        auto result = std::make_shared<LiveValue<QString>>();
        LiveValue<QString>* target = result.get();
        LiveValue<QList<ProjectMember>>* memberList = members.get();
        ProviderScope* owner = &scope; // outlives what it provides
        auto update = [target, memberList, owner] {
            QStringList ids;
            if (memberList->value().hasData()) {
                for (const ProjectMember& member : memberList->value().value()) {
                    if (!member.userId.isEmpty())
                        ids << member.userId;
                }
            }
            // The same people give the same key whatever the row order: b, a, b becomes "a,b".
            ids.sort();
            ids.removeDuplicates();
            const QString key = ids.join(QLatin1Char(','));
            // A list change that leaves the ids alone stops here, so a profile arriving does not
            // start another fetch. The first run passes even without ids, as the target has no
            // data yet.
            if (target->value().hasData() && target->value().value() == key)
                return;
            target->setValue(AsyncValue<QString>::data(key));
            if (ids.isEmpty())
                return;
            try {
                // The task is not awaited; the catch is for a controller that cannot be built.
                owner->read(membersControllerProvider)->ensureProfiles(ids);
            } catch (const std::exception& error) {
                // Without a backend there is nothing to fetch; the cached profiles stay.
                qDebug() << "member profiles not fetched:" << error.what();
            }
        };
        QObject::connect(memberList, &LiveValueBase::changed, target, update);
        // The lambda holds only a raw pointer to the list, so the result has to keep it alive.
        result->keepAlive(std::move(members));
        update();
        return result;
    }};

} // namespace korvane
