#pragma once

#include "features/navigation/domain/task_drag_payload.h"
#include "features/shell/presentation/sidebar_item.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QMimeData;

namespace korvane {

// A 40 px sidebar row: icon, title, count; hover and focus highlights; inline
// rename for project rows.
class SidebarNavRow : public QWidget
{
    Q_OBJECT

public:
    // Stores the new name; throws when it could not be stored.
    using RenameHandler = std::function<void(const QString&)>;
    using DropHandler = std::function<void(const DraggedTask&)>;
    using DropTest = std::function<bool(const DraggedTask&)>;

    explicit SidebarNavRow(SidebarItem item, QWidget* parent = nullptr);

    const SidebarItem& item() const { return m_item; }
    void setItem(const SidebarItem& item);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void setRenameHandler(RenameHandler handler) { m_rename = std::move(handler); }
    bool canRename() const { return static_cast<bool>(m_rename); }
    bool isRenaming() const { return m_renaming; }
    // Makes the row a drop target for tasks that `accepts` lets through.
    void setDropHandler(DropHandler onDrop, DropTest accepts);
    bool acceptsDrops() const { return static_cast<bool>(m_drop); }
    // A task the row would take is being dragged over it.
    bool isDropHighlighted() const { return m_dropHovered; }

    void startRename();

    QSize sizeHint() const override;

Q_SIGNALS:
    void tapped();
    void secondaryTapped(const QPoint& globalPosition);
    // A rename failed; the field stays open with the typed text.
    void renameFailed(const QString& message);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void submitRename();
    void cancelRename();
    std::optional<DraggedTask> acceptableTask(const QMimeData* data) const;
    void setDropHovered(bool hovered);

    SidebarItem m_item;
    RenameHandler m_rename;
    DropHandler m_drop;
    DropTest m_dropTest;
    QLineEdit* m_field = nullptr;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_focusHighlighted = false;
    bool m_renaming = false;
    bool m_saving = false;
    bool m_dropHovered = false;
};

} // namespace korvane
