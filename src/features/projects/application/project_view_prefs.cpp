/*
 * Stores and watches how each project is shown. Hidden and collapsed sections and the dashboard
 * flag are settings under keys made from the project id, while the projects showing completed
 * tasks are one list of ids inside the user's profile preferences. The controller does the
 * writing; the providers watch the same places and parse them with matching codec functions, so a
 * key or format has to change on both sides together.
 */
#include "features/projects/application/project_view_prefs.h"

#include "database/korvane_database.h"
#include "features/auth/application/current_user.h"
#include "features/projects/domain/project_view_prefs_codec.h"
#include "features/settings/application/settings_providers.h"
#include "features/settings/application/settings_repository.h"
#include "features/settings/application/view_prefs_store.h"
#include "database/database_providers.h"

#include <QJsonArray>

namespace korvane {

namespace {

// The signed-in user's view preferences text, read again on every profile change
// and whenever the user changes.
const Provider<std::shared_ptr<LiveQuery<std::optional<QString>>>> ownViewPrefsProvider{
    "ownViewPrefsProvider", [](ProviderScope& scope) {
        KorvaneDatabase* db = scope.read(databaseProvider);
        // The user id is asked inside the query, so each new run reads the profile of whoever is
        // signed in then. Signed out, the result is none.
        auto prefs = db->watch<std::optional<QString>>({QStringLiteral("profiles")}, [db]() -> std::optional<QString> {
            const std::optional<QString> userId = currentUserId();
            return userId ? ViewPrefsStore(*db).read(*userId) : std::nullopt;
        });
        // A change of user need not touch the profiles table, and the watch alone could then go on
        // showing the former user's text. With prefs as the receiver, the connection ends when the
        // query does.
        QObject::connect(&signedInUserChanges(), &SignedInUserChanges::changed, prefs.get(),
                         &LiveQueryBase::invalidate);
        return prefs;
    }};

// Shared by the providers backed by a setting. The parser has to accept none as well as a text.
template<typename T>
std::shared_ptr<LiveValue<T>> fromSetting(ProviderScope& scope, const QString& key,
                                          std::function<T(const std::optional<QString>&)> parse)
{
    return deriveLiveValue<T>(scope.read(settingsRepositoryProvider)->watchValue(key), std::move(parse));
}

} // namespace

// The user comes as a function rather than an id, so a controller kept across a sign-in uses the
// current user at each change.
ProjectViewPrefsController::ProjectViewPrefsController(KorvaneDatabase& database, CurrentUser currentUser)
    : m_db(database)
    , m_currentUser(std::move(currentUser))
{
}

// Parsing and encoding both happen inside the callback, on the value stored at that moment. A set
// read before the call could be out of date and undo another change when written back.
void ProjectViewPrefsController::changeSet(const QString& key, const QString& id, bool member) const
{
    SettingsRepository(m_db).modifyValue(key, [&](const std::optional<QString>& stored) {
        return encodeIdSet(withMembership(parseIdSet(stored), id, member));
    });
}

void ProjectViewPrefsController::setSectionHidden(const QString& projectId, const QString& sectionId,
                                                  bool hidden) const
{
    changeSet(hiddenSectionsKey(projectId), sectionId, hidden);
}

// The group without a section is kept in the same set under kNoSectionId, so that constant must
// not equal a real section's id.
void ProjectViewPrefsController::setSectionCollapsed(const QString& projectId,
                                                     const std::optional<QString>& sectionId, bool collapsed) const
{
    changeSet(collapsedSectionsKey(projectId), sectionId.value_or(kNoSectionId), collapsed);
}

// The new flag does not depend on the old one, so a plain write is enough here. Showing the
// dashboard again stores "0" rather than removing the key.
void ProjectViewPrefsController::setDashboardHidden(const QString& projectId, bool hidden) const
{
    SettingsRepository(m_db).writeValue(dashboardHiddenKey(projectId),
                                        hidden ? QStringLiteral("1") : QStringLiteral("0"));
}

void ProjectViewPrefsController::setShowCompleted(const QString& projectId, bool show) const
{
    // Calling an empty std::function throws, so a controller built without one is treated as
    // signed out.
    const std::optional<QString> userId = m_currentUser ? m_currentUser() : std::nullopt;
    if (!userId)
        return;
    // The callback edits the preferences object in place and replaces one key, leaving the others
    // as they were. The old list is taken from that same object, not from a provider's value.
    ViewPrefsStore(m_db).modifyOrReset(*userId, [&](QJsonObject& prefs) {
        const QStringList ids = withMembership(parseIdSet(prefs.value(kShowCompletedViewPrefKey)), projectId, show);
        prefs.insert(kShowCompletedViewPrefKey, QJsonArray::fromStringList(ids));
    });
}

const Provider<std::shared_ptr<ProjectViewPrefsController>> projectViewPrefsControllerProvider{
    "projectViewPrefsControllerProvider", [](ProviderScope& scope) {
        return std::make_shared<ProjectViewPrefsController>(*scope.read(databaseProvider),
                                                            [] { return currentUserId(); });
    }};

const FamilyProvider<QString, LiveValue<QStringList>> hiddenSectionsProvider{
    "hiddenSectionsProvider", [](ProviderScope& scope, const QString& projectId) {
        return fromSetting<QStringList>(scope, hiddenSectionsKey(projectId),
                                        [](const std::optional<QString>& text) { return parseIdSet(text); });
    }};

const FamilyProvider<QString, LiveValue<QStringList>> collapsedSectionsProvider{
    "collapsedSectionsProvider", [](ProviderScope& scope, const QString& projectId) {
        return fromSetting<QStringList>(scope, collapsedSectionsKey(projectId),
                                        [](const std::optional<QString>& text) { return parseIdSet(text); });
    }};

const FamilyProvider<QString, LiveValue<bool>> projectDashboardHiddenProvider{
    "projectDashboardHiddenProvider", [](ProviderScope& scope, const QString& projectId) {
        return fromSetting<bool>(scope, dashboardHiddenKey(projectId), &parseDashboardHidden);
    }};

// Projects share one watched preferences text, and each derived value only tests for its own id.
// An id not in the list gives false.
const FamilyProvider<QString, LiveValue<bool>> projectShowCompletedProvider{
    "projectShowCompletedProvider", [](ProviderScope& scope, const QString& projectId) {
        return deriveLiveValue<bool>(scope.read(ownViewPrefsProvider), [projectId](const std::optional<QString>& prefs) {
            return parseShowCompleted(prefs).contains(projectId);
        });
    }};

} // namespace korvane
