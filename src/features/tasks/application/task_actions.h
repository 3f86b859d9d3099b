#pragma once

#include "database/tables/tasks_table.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace korvane {

class SelectedTaskIds;
class TaskActionHost;
class TaskController;

// The task commands of every view: one TaskController write plus the message that
// confirms it, most with "Отменить". Build one per use:
//
//     TaskActions(host, controller, selection).completeWithUndo(task, true);
//
// (screens get one from TaskViewEnvironment::actionsFor(widget)).
//
// Each write runs first; its message shows only once it succeeded. A failed write
// shows its own message (the UserFacingError text, else a generic one), changes
// nothing else and returns false, so a menu can stay open.
class TaskActions
{
public:
    TaskActions(std::shared_ptr<TaskActionHost> host, TaskController& controller, SelectedTaskIds& selection,
                QString webAppBaseUrl = QStringLiteral("https://app.korvane.app"));

    void setToday(std::function<QDate()> today) { m_today = std::move(today); }
    // The account the controller belongs to (see accountLifetime): an undo pressed
    // after it closed does nothing instead of reaching a controller that is gone.
    void setAccount(QPointer<QObject> account) { m_account = std::move(account); m_accountKnown = true; }

    bool completeWithUndo(const TaskEntry& task, bool completed);
    bool archiveWithUndo(const TaskEntry& task);
    bool unarchiveWithUndo(const TaskEntry& task);
    bool deleteWithToast(const TaskEntry& task);
    // The copy's id, or empty text (not found, failed, or the view is gone).
    QString duplicateWithToast(const TaskEntry& task);
    // Nothing to do (same day) counts as success.
    bool rescheduleWithUndo(const TaskEntry& task, const QDateTime& date, const QString& message);
    bool rescheduleManyWithUndo(const QList<TaskEntry>& tasks, const std::optional<QDateTime>& date,
                                const QString& message);
    bool rescheduleTomorrow(const TaskEntry& task);
    bool setDueDateSilently(const TaskEntry& task, const std::optional<QDateTime>& date);
    bool moveToProjectWithUndo(const TaskEntry& task, const QString& projectName,
                               const std::optional<QString>& projectId);
    bool moveToSectionWithUndo(const TaskEntry& task, const QString& sectionName,
                               const std::optional<QString>& sectionId);
    bool copyTaskLink(const TaskEntry& task);

    // The plain writes of the row menu: no message on success.
    bool setDueDate(const TaskEntry& task, const std::optional<QDateTime>& date);
    bool setPriority(const TaskEntry& task, int priorityValue);

    // The message shown for a failed write.
    static QString failureText(const std::exception& error);

private:
    // Runs a write; on failure shows why and returns false.
    bool attempt(const char* what, const std::function<void()>& write);
    // An undo that reports its own failure without touching the view.
    std::function<void()> guardedUndo(std::function<void()> undo) const;

    std::shared_ptr<TaskActionHost> m_hostOwner;
    TaskActionHost& m_host;
    TaskController& m_controller;
    SelectedTaskIds& m_selection;
    QString m_webAppBaseUrl;
    std::function<QDate()> m_today;
    QPointer<QObject> m_account;
    bool m_accountKnown = false;
};

} // namespace korvane
