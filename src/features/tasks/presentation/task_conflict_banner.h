#pragma once

#include "database/tables/task_edit_conflicts_table.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace korvane {

class ProviderScope;

// The newest open edit conflict of a task: which fields were not applied, the user's
// and the current value of each, and three ways out. A conflict whose fields cannot
// be read still shows, with its raw text, and can be dismissed.
class TaskConflictBanner : public QWidget
{
    Q_OBJECT

public:
    TaskConflictBanner(ProviderScope& scope, const QString& taskId, QWidget* parent = nullptr);

    const std::optional<TaskEditConflictEntry>& conflict() const { return m_conflict; }

    void keepMine();
    void keepTheirs();
    void copyMine();
    void dismiss();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void clearContent();

    ProviderScope& m_scope;
    QString m_taskId;
    std::shared_ptr<void> m_source;
    std::optional<TaskEditConflictEntry> m_conflict;
    QWidget* m_content = nullptr;
};

} // namespace korvane
