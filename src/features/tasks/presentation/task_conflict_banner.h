#pragma once

#include "database/tables/task_edit_conflicts_table.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace korvane {

class KeyedWidgets;
class ProviderScope;

// The newest open edit conflict of a task: which fields were not applied, the user's
// and the current value of each, and three ways out. A conflict whose fields cannot
// be read still shows, with its raw text, and can be dismissed. Its parts stay when
// the conflict changes, so a focused or pressed button is not taken away.
class TaskConflictBanner : public QWidget
{
    Q_OBJECT

public:
    TaskConflictBanner(ProviderScope& scope, const QString& taskId, QWidget* parent = nullptr);
    ~TaskConflictBanner() override;

    const std::optional<TaskEditConflictEntry>& conflict() const { return m_conflict; }

    void keepMine();
    void keepTheirs();
    void copyMine();
    void dismiss();

Q_SIGNALS:
    // "Оставить чужую" was stored: the editor gives up its own edits of these fields
    // (columns as the conflict names them), so its close does not write them back.
    void storedValuesKept(const QStringList& columns);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    QWidget* buildUnreadable();
    QWidget* buildReadable();
    QWidget* actionRow(QWidget* parent, const QList<QWidget*>& buttons);

    ProviderScope& m_scope;
    QString m_taskId;
    std::shared_ptr<void> m_source;
    std::optional<TaskEditConflictEntry> m_conflict;
    QWidget* m_unreadable = nullptr;
    QLabel* m_raw = nullptr;
    QWidget* m_readable = nullptr;
    QLabel* m_text = nullptr;
    std::unique_ptr<KeyedWidgets> m_fields;
};

} // namespace korvane
