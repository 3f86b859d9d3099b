#pragma once

#include "shared/providers/provider_scope.h"

#include <QPointer>

#include <memory>

namespace korvane {

class DeviceSettings;
class KorvaneDatabase;
class SyncControl;
class TaskDao;
class ProjectDao;
class SectionDao;
class LabelDao;
class CheckItemDao;
class ProfileDao;
class HabitDao;
class MentionDao;
class MembersDao;
class PinnedInfoDao;
class FilterDao;
class CommentDao;
class ActivityLogDao;
class TaskConflictDao;

// The window's database; only an override at the root gives it.
extern const Provider<KorvaneDatabase*> databaseProvider;
// Null once the account of `scope` has closed (sign-out, a switch of account): its
// database goes with it. An undo or a late answer checks it before it reads the
// scope again.
QPointer<QObject> accountLifetime(ProviderScope& scope);
// The device's own settings, shared by every account's window (the app sets the one
// in its file); without an override each scope gets an empty one in memory.
extern const Provider<std::shared_ptr<DeviceSettings>> deviceSettingsProvider;
// The live sync client (with its database), or nullptr when the window runs without sync.
extern const Provider<SyncControl*> powerSyncProvider;

extern const Provider<TaskDao*> taskDaoProvider;
extern const Provider<ProjectDao*> projectDaoProvider;
extern const Provider<SectionDao*> sectionDaoProvider;
extern const Provider<LabelDao*> labelDaoProvider;
extern const Provider<CheckItemDao*> checkItemDaoProvider;
extern const Provider<ProfileDao*> profileDaoProvider;
extern const Provider<HabitDao*> habitDaoProvider;
extern const Provider<MentionDao*> mentionDaoProvider;
extern const Provider<MembersDao*> membersDaoProvider;
extern const Provider<PinnedInfoDao*> pinnedInfoDaoProvider;
extern const Provider<FilterDao*> filterDaoProvider;
extern const Provider<CommentDao*> commentDaoProvider;
extern const Provider<ActivityLogDao*> activityLogDaoProvider;
extern const Provider<TaskConflictDao*> taskConflictDaoProvider;

} // namespace korvane
