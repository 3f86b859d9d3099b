#pragma once

#include "features/task_views/presentation/task_page.h"

#include <QStringList>

class QHBoxLayout;

namespace korvane {

class AppButton;
class ArchiveListView;
class KeyedWidgets;
class TaskScreenSources;
template<typename T>
class LiveValue;

// "Архив": archived tasks, each restorable or deletable for good, and a selection
// mode for restoring or deleting many and for emptying the archive. Bulk results
// report what really happened: a failed step stops the run, and the message counts
// the tasks that were handled before it.
class ArchiveScreen : public TaskPage
{
    Q_OBJECT

public:
    explicit ArchiveScreen(std::shared_ptr<TaskViewEnvironment> environment, QWidget* parent = nullptr);
    ~ArchiveScreen() override;

    // Asks yes/no; the window's dialog by default (tests replace it).
    std::function<bool(const QString& title, const QString& text, const QString& confirm)> confirm;

    bool inSelectionMode() const { return m_selectionMode; }
    const QStringList& selectedIds() const { return m_selected; }
    void toggleSelectionMode();
    void toggle(const QString& id);
    void selectAllOrNone();
    void unarchiveSelected();
    void deleteSelected();
    void clearArchive();
    void confirmDelete(const TaskEntry& task);

private:
    void rebuild();
    QList<TaskEntry> archived() const;
    void finishBulk(const QString& message);

    TaskScreenSources* m_sources;
    std::shared_ptr<LiveValue<QList<TaskEntry>>> m_tasks;
    ArchiveListView* m_view;
    QWidget* m_toolbar;
    QHBoxLayout* m_toolbarLayout;
    std::unique_ptr<KeyedWidgets> m_toolbarButtons;
    QStringList m_selected;
    bool m_selectionMode = false;
    bool m_busy = false;
};

} // namespace korvane
