/*
 * Gives the rest of the program its database, settings, sync client and data access objects
 * through a ProviderScope. The database has to be overridden, while the settings and the sync
 * client have defaults that work alone. The data access providers read databaseProvider from the
 * same scope and return pointers into that database, so overriding it decides which account's data
 * they reach.
 */
#include "database/database_providers.h"

#include "database/device_settings.h"
#include "database/korvane_database.h"

namespace korvane {

// The pointer follows the database object itself, which is a QObject, so Qt clears it on
// destruction. It has to be taken while the account is open, as the read throws where no database
// is set.
QPointer<QObject> accountLifetime(ProviderScope& scope)
{
    return QPointer<QObject>(scope.read(databaseProvider));
}

// Throws rather than returning null: the providers below dereference the result without a check.
const Provider<KorvaneDatabase*> databaseProvider{
    "databaseProvider", [](ProviderScope&) -> KorvaneDatabase* {
        throw UnimplementedError("KorvaneDatabase override is required");
    }};

// SQLite gives each ":memory:" connection a separate database, so these settings vanish with the
// last shared pointer.
const Provider<std::shared_ptr<DeviceSettings>> deviceSettingsProvider{
    "deviceSettingsProvider",
    [](ProviderScope&) { return std::make_shared<DeviceSettings>(QStringLiteral(":memory:")); }};

// Null is an ordinary value here, so readers check for it.
const Provider<SyncControl*> powerSyncProvider{"powerSyncProvider", [](ProviderScope&) -> SyncControl* { return nullptr; }};

// The database builds the object on first use and owns it: callers never delete the pointer, nor
// use it after the database is gone.
const Provider<TaskDao*> taskDaoProvider{"taskDaoProvider", [](ProviderScope& scope) { return &scope.read(databaseProvider)->taskDao(); }};
const Provider<ProjectDao*> projectDaoProvider{"projectDaoProvider", [](ProviderScope& scope) { return &scope.read(databaseProvider)->projectDao(); }};
const Provider<SectionDao*> sectionDaoProvider{"sectionDaoProvider", [](ProviderScope& scope) { return &scope.read(databaseProvider)->sectionDao(); }};
const Provider<LabelDao*> labelDaoProvider{"labelDaoProvider", [](ProviderScope& scope) { return &scope.read(databaseProvider)->labelDao(); }};
const Provider<CheckItemDao*> checkItemDaoProvider{"checkItemDaoProvider", [](ProviderScope& scope) { return &scope.read(databaseProvider)->checkItemDao(); }};
const Provider<ProfileDao*> profileDaoProvider{"profileDaoProvider", [](ProviderScope& scope) { return &scope.read(databaseProvider)->profileDao(); }};
const Provider<HabitDao*> habitDaoProvider{"habitDaoProvider", [](ProviderScope& scope) { return &scope.read(databaseProvider)->habitDao(); }};
const Provider<MentionDao*> mentionDaoProvider{"mentionDaoProvider", [](ProviderScope& scope) { return &scope.read(databaseProvider)->mentionDao(); }};
const Provider<MembersDao*> membersDaoProvider{"membersDaoProvider", [](ProviderScope& scope) { return &scope.read(databaseProvider)->membersDao(); }};
const Provider<PinnedInfoDao*> pinnedInfoDaoProvider{"pinnedInfoDaoProvider", [](ProviderScope& scope) { return &scope.read(databaseProvider)->pinnedInfoDao(); }};
const Provider<FilterDao*> filterDaoProvider{"filterDaoProvider", [](ProviderScope& scope) { return &scope.read(databaseProvider)->filterDao(); }};
const Provider<CommentDao*> commentDaoProvider{"commentDaoProvider", [](ProviderScope& scope) { return &scope.read(databaseProvider)->commentDao(); }};
const Provider<ActivityLogDao*> activityLogDaoProvider{"activityLogDaoProvider", [](ProviderScope& scope) { return &scope.read(databaseProvider)->activityLogDao(); }};
const Provider<TaskConflictDao*> taskConflictDaoProvider{"taskConflictDaoProvider", [](ProviderScope& scope) { return &scope.read(databaseProvider)->taskConflictDao(); }};

} // namespace korvane
