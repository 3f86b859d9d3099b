/*
 * Paints one sidebar row by hand and turns mouse, keyboard and drag input into signals and handler
 * calls. Selection, hover, focus and drop state are plain flags that the event handlers set and
 * paintEvent combines. Rename and drop work once their handlers are set. A rename opens a line
 * edit over the row, and Enter or loss of focus submits it, Escape cancels it; m_renaming and
 * m_saving keep the focus events that this causes from submitting a second time.
 */
#include "features/shell/presentation/sidebar_nav_row.h"

#include "features/tasks/presentation/task_drag.h"
#include "shared/util/user_facing_error.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QDebug>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

namespace korvane {

namespace {

constexpr int kRowHeight = 40;
constexpr int kIconSize = 18;
constexpr qreal kDropHighlightAlpha = 0.52;

} // namespace

SidebarNavRow::SidebarNavRow(SidebarItem item, QWidget* parent)
    : QWidget(parent)
    , m_item(std::move(item))
{
    setObjectName(QStringLiteral("sidebarRow:") + m_item.route);
    // Tab reaches the row but a click does not focus it, so clicking leaves the focus where it
    // was.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFixedHeight(kRowHeight);
    setAccessibleName(m_item.title);
    setToolTip(QString());
}

void SidebarNavRow::setItem(const SidebarItem& item)
{
    // The whole item is compared, so handing over an equal one costs no repaint.
    if (item == m_item)
        return;
    m_item = item;
    setAccessibleName(m_item.title);
    update();
}

void SidebarNavRow::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize SidebarNavRow::sizeHint() const
{
    return {200, kRowHeight};
}

void SidebarNavRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0, 2, 0, -2);
    // Stays invalid, and so unpainted, when no state applies. A drag over the row wins over
    // selection, and selection over hover and focus.
    QColor background;
    if (m_dropHovered) {
        background = AppColors::accentMuted();
        background.setAlphaF(kDropHighlightAlpha);
    } else if (m_selected)
        background = AppColors::accentMuted();
    else if (m_hovered || m_focusHighlighted)
        background = AppColors::sidebarHover();
    if (background.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawRoundedRect(box, 8, 8);
    }
    if (m_focusHighlighted) {
        painter.setPen(QPen(AppColors::accent(), 1.5));
        painter.setBrush(Qt::NoBrush);
        // Half the pen width of 1.5 is taken off each side, so that the stroke stays inside the
        // box.
        painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
    }
    // The line edit lies over the row now; icon, count and title would show through its
    // transparent background.
    if (m_renaming)
        return;
    // The item's own colour wins even on a selected row.
    const QColor iconColor = m_item.color ? *m_item.color
        : m_selected                      ? AppColors::accent()
                                          : AppColors::textMuted();
    const QRectF iconBox(12, (height() - kIconSize) / 2.0, kIconSize, kIconSize);
    paintAppIcon(painter, m_item.icon, iconBox, iconColor);

    // The right edge moves left past the count, and the title is shortened to what remains. In a
    // row 200 wide with a count 14 px wide, right goes from 188 to 164; left is 42, so the title
    // gets 122 px.
    int right = width() - 12;
    if (m_item.count) {
        painter.setFont(AppTextStyles::caption().font);
        painter.setPen(m_selected ? AppColors::accent() : AppColors::textMuted());
        const QString text = QString::number(*m_item.count);
        const int textWidth = painter.fontMetrics().horizontalAdvance(text);
        painter.drawText(QRect(right - textWidth, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignRight, text);
        right -= textWidth + 10;
    }
    painter.setFont(AppTextStyles::sidebarItem().font);
    painter.setPen(m_selected ? AppColors::accent() : AppColors::textSecondary());
    const int left = 12 + kIconSize + 12;
    const QString title = painter.fontMetrics().elidedText(m_item.title, Qt::ElideRight, right - left);
    painter.drawText(QRect(left, 0, right - left, height()), Qt::AlignVCenter | Qt::AlignLeft, title);
}

void SidebarNavRow::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void SidebarNavRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void SidebarNavRow::mousePressEvent(QMouseEvent* event)
{
    // An ignored press would pass to the parent, and the release would go there too instead of
    // reaching this row.
    event->accept();
}

void SidebarNavRow::mouseReleaseEvent(QMouseEvent* event)
{
    // The release arrives here even when the pointer has left the row; letting go outside calls
    // the click off.
    if (m_renaming || !rect().contains(event->position().toPoint()))
        return;
    if (event->button() == Qt::LeftButton)
        Q_EMIT tapped();
    else if (event->button() == Qt::RightButton)
        Q_EMIT secondaryTapped(event->globalPosition().toPoint());
}

void SidebarNavRow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Q_EMIT tapped();
        return;
    case Qt::Key_F2:
        startRename();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void SidebarNavRow::focusInEvent(QFocusEvent* event)
{
    // Only keyboard focus is highlighted, as platforms show focus rings.
    m_focusHighlighted = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
    QWidget::focusInEvent(event);
}

void SidebarNavRow::focusOutEvent(QFocusEvent* event)
{
    m_focusHighlighted = false;
    update();
    QWidget::focusOutEvent(event);
}

void SidebarNavRow::setDropHandler(DropHandler onDrop, DropTest accepts)
{
    m_drop = std::move(onDrop);
    m_dropTest = std::move(accepts);
    // An empty handler turns the row back into one that takes no drops.
    setAcceptDrops(static_cast<bool>(m_drop));
}

std::optional<DraggedTask> SidebarNavRow::acceptableTask(const QMimeData* data) const
{
    if (!m_drop)
        return std::nullopt;
    // The same payload every task list's drag carries.
    std::optional<DraggedTask> task = draggedTaskIn(data);
    // Without a test, each task found in the payload is taken.
    if (!task || (m_dropTest && !m_dropTest(*task)))
        return std::nullopt;
    return task;
}

void SidebarNavRow::setDropHovered(bool hovered)
{
    if (hovered == m_dropHovered)
        return;
    m_dropHovered = hovered;
    update();
}

void SidebarNavRow::dragEnterEvent(QDragEnterEvent* event)
{
    // A refused task draws no highlight and shows the "no drop" cursor.
    if (acceptableTask(event->mimeData())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        setDropHovered(true);
    } else {
        event->ignore();
    }
}

void SidebarNavRow::dragMoveEvent(QDragMoveEvent* event)
{
    // Reuses the answer from dragEnterEvent instead of reading the payload again on each move.
    if (m_dropHovered) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void SidebarNavRow::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropHovered(false);
    QWidget::dragLeaveEvent(event);
}

void SidebarNavRow::dropEvent(QDropEvent* event)
{
    // No leave event follows a drop, so the highlight has to be cleared here as well.
    setDropHovered(false);
    // Checked again at the drop itself, since the answer of the test may have changed while the
    // task was dragged.
    const std::optional<DraggedTask> task = acceptableTask(event->mimeData());
    if (!task) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    m_drop(*task);
}

void SidebarNavRow::startRename()
{
    if (!m_rename || m_renaming)
        return;
    m_renaming = true;
    // The field is made on first use, then hidden and shown again; the row owns it as its parent.
    // Style, text and geometry are set at each start, so a changed theme, title or row width is
    // picked up.
    if (!m_field) {
        m_field = new QLineEdit(this);
        m_field->setObjectName(QStringLiteral("sidebarRenameField"));
        m_field->setFrame(false);
        m_field->setFont(AppTextStyles::sidebarItem().font);
        m_field->installEventFilter(this);
        connect(m_field, &QLineEdit::returnPressed, this, &SidebarNavRow::submitRename);
    }
    // None of the window's field padding and border: the row is too low for them, and
    // they would cut the letters off at the top and bottom.
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; border: none;"
                                          " border-radius: 0; padding: 0 0 0 10px; margin: 0; }")
                               .arg(AppColors::textPrimary().name()));
    m_field->setGeometry(rect().adjusted(2, 4, -2, -4));
    m_field->setText(m_item.title);
    m_field->setEnabled(true);
    m_field->show();
    update();
    // Runs once control is back in the event loop, after the event that opened the field has
    // finished with the focus. The field is also the timer's context object, so the call is
    // dropped if the field is destroyed first.
    QTimer::singleShot(0, m_field, [field = m_field] {
        field->setFocus();
        field->selectAll();
    });
}

bool SidebarNavRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && m_renaming) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            cancelRename();
            return true;
        }
        // The event is passed on afterwards, so the field still does its own focus handling.
        // Closing the field also takes its focus away, but m_renaming is already false by then.
        if (event->type() == QEvent::FocusOut && !m_saving)
            submitRename();
    }
    return QWidget::eventFilter(watched, event);
}

void SidebarNavRow::submitRename()
{
    if (m_saving || !m_renaming)
        return;
    const QString name = m_field->text().trimmed();
    // An empty or unchanged name closes the field without calling the handler.
    if (name.isEmpty() || name == m_item.title) {
        cancelRename();
        return;
    }
    // Has to be set before the field is disabled: disabling takes the focus away, and the event
    // filter would submit again.
    m_saving = true;
    m_field->setEnabled(false);
    try {
        // The handler reports failure by throwing, so the new title is taken over and the field
        // closed just when it returns.
        m_rename(name);
        m_saving = false;
        m_renaming = false;
        m_item.title = name;
        m_field->hide();
        update();
    } catch (const std::exception& error) {
        qWarning() << "renaming a project failed:" << error.what();
        m_saving = false;
        m_field->setEnabled(true);
        m_field->setFocus();
        // A refusal (too long, taken) says why; the field keeps the typed name.
        const auto* refusal = dynamic_cast<const UserFacingError*>(&error);
        Q_EMIT renameFailed(refusal ? refusal->message() : QStringLiteral("Не удалось переименовать проект"));
    }
}

void SidebarNavRow::cancelRename()
{
    // Cleared before the field is hidden, so that the loss of focus is not taken for a submit.
    m_renaming = false;
    m_saving = false;
    if (m_field)
        m_field->hide();
    update();
}

} // namespace korvane
