/*
 * Declares a list that displays archive rows and reports clicks as signals, leaving each change of
 * data to its owner. Rows, mode and selection arrive together in setRows().
 */
#pragma once

#include "database/tables/tasks_table.h"

#include <QAbstractListModel>
#include <QListView>

#include <functional>
#include <optional>

namespace korvane {

// The archive's rows: painted tiles over a plain model, never a widget per task.
class ArchiveListView : public QListView
{
    Q_OBJECT

public:
    struct Row
    {
        TaskEntry task;
        std::optional<QString> projectName;
        // Decides which rows are repainted when the ids stay the same.
        bool operator==(const Row&) const = default;
    };

    explicit ArchiveListView(QWidget* parent = nullptr);

    void setRows(const QList<Row>& rows, bool selectionMode, const QStringList& selected);
    int rowCountShown() const;

Q_SIGNALS:
    void restoreRequested(const TaskEntry& task);
    void deleteRequested(const TaskEntry& task);
    void toggleRequested(const QString& id);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

public:
    // Both take the tile without the gap below it and answer in the tile's own coordinates.
    static QRect restoreRect(const QRect& tile);
    static QRect deleteRect(const QRect& tile);

private:
    class Model;
    class Delegate;
    Model* m_model;
    bool m_selectionMode = false;
    QStringList m_selected;
    int m_hover = -1;
    friend class Delegate;
};

} // namespace korvane
