/*
 * Paints a week as seven day columns and turns mouse and drag input into day choices, week shifts
 * and task drops. setState supplies what is drawn, and painting and hit testing both count days
 * from the same week start, so a column means the same day in either direction. A press only
 * records its place and time, and the release decides between a swipe and a click. The drag
 * handlers share one hover day, set while moving and cleared on leave or drop.
 */
#include "features/task_views/presentation/week_strip.h"

#include "features/tasks/domain/task_date_wording.h"
#include "features/tasks/domain/upcoming_feed_rules.h"
#include "features/tasks/presentation/task_drag.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QDateTime>
#include <QDragEnterEvent>
#include <QMouseEvent>
#include <QPainter>

namespace korvane {

namespace {

constexpr int kLetterRow = 18;
constexpr int kCircle = 34;

} // namespace

WeekStrip::WeekStrip(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("weekStrip"));
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

QSize WeekStrip::sizeHint() const
{
    // The sum is 76 px and must follow paintEvent: the circle spans 30 to 64, the dot 66 to 70,
    // and 6 px stay free below.
    return QSize(360, kLetterRow + 6 + 6 + kCircle + 2 + 4 + 6);
}

void WeekStrip::setState(const QDate& weekStart, const QDate& selected, const QDate& today, const QSet<QDate>& daysWithTasks)
{
    // The feed runs this on every change of its tasks; most leave the strip as it was.
    if (weekStart == m_weekStart && selected == m_selected && today == m_today && daysWithTasks == m_daysWithTasks)
        return;
    m_weekStart = weekStart;
    m_selected = selected;
    m_today = today;
    m_daysWithTasks = daysWithTasks;
    update();
}

QDate WeekStrip::dayAt(const QPoint& pos) const
{
    // The letters and the gap under them (y below 24) belong to no day, so a click there selects
    // nothing.
    if (pos.y() < kLetterRow + 6)
        return {};
    // At a width of 350, x = 120 gives 840 / 350 = 2, the third day. The clamp keeps a pointer
    // released outside the strip on an end column, and max avoids dividing by a zero width.
    const int column = std::clamp(pos.x() * 7 / std::max(1, width()), 0, 6);
    return m_weekStart.addDays(column);
}

void WeekStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double column = width() / 7.0;
    QFont letters = AppTextStyles::caption().font;
    letters.setWeight(QFont::Bold);
    QFont number = AppTextStyles::body().font;
    number.setWeight(QFont::Bold);
    for (int i = 0; i < 7; ++i) {
        const QDate day = m_weekStart.addDays(i);
        const QRectF cell(i * column, 0, column, height());
        painter.setFont(letters);
        painter.setPen(AppColors::textMuted());
        painter.drawText(QRectF(cell.left(), 0, column, kLetterRow), Qt::AlignCenter,
                         formatRussianDate(day, QStringLiteral("ddd")).left(1).toUpper());
        const bool hover = day == m_dropHover;
        const double scale = hover ? 1.08 : 1.0;
        // Under a drag the circle grows from 34 to 36.72 px. It stays centred across the column
        // but keeps its top at 30, so the growth goes downwards.
        const QRectF circle(cell.center().x() - kCircle * scale / 2, kLetterRow + 12, kCircle * scale, kCircle * scale);
        if (hover) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColors::accentMuted());
            // Painted before the circle and the number, which would otherwise be covered.
            painter.drawRoundedRect(QRectF(cell.left() + 4, kLetterRow + 6, column - 8, height() - kLetterRow - 6), 12, 12);
        }
        QColor text = AppColors::textPrimary();
        // The order of the tests matters: a selected today is filled, not ringed, and a selected
        // past day is not muted.
        if (day == m_selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColors::accent());
            painter.drawEllipse(circle);
            text = Qt::white;
        } else if (day == m_today) {
            painter.setPen(QPen(AppColors::accent(), 1));
            painter.setBrush(Qt::NoBrush);
            // The pen is centred on the outline, so half a pixel of inset keeps the ring inside
            // the circle's bounds.
            painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
            text = AppColors::accent();
        } else if (day < m_today) {
            text = AppColors::textMuted();
        }
        painter.setFont(number);
        painter.setPen(text);
        painter.drawText(circle, Qt::AlignCenter, QString::number(day.day()));
        if (m_daysWithTasks.contains(day)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColors::textMuted());
            // Placed from the circle's bottom, so the dot moves down with an enlarged circle and
            // still ends within the height.
            painter.drawEllipse(QRectF(cell.center().x() - 2, circle.bottom() + 2, 4, 4));
        }
    }
}

void WeekStrip::mousePressEvent(QMouseEvent* event)
{
    m_pressPos = event->position().toPoint();
    m_pressMs = QDateTime::currentMSecsSinceEpoch();
}

void WeekStrip::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int dx = pos.x() - m_pressPos.x();
    // At least 1 ms, because the wall clock may show no time passed or have been set back, and the
    // next line divides by it.
    const qint64 elapsed = std::max<qint64>(1, QDateTime::currentMSecsSinceEpoch() - m_pressMs);
    const double velocity = dx * 1000.0 / elapsed;
    // Beyond 24 px the gesture is never a click. Moving -60 px in 200 ms is -300 px/s and shows
    // the next week; the same distance in 400 ms is -150 px/s and does nothing.
    if (std::abs(dx) > 24) {
        // A swipe to the left shows the next week, to the right the previous one.
        if (velocity < -200)
            Q_EMIT weekShifted(1);
        else if (velocity > 200)
            Q_EMIT weekShifted(-1);
        return;
    }
    const QDate day = dayAt(pos);
    if (day.isValid())
        Q_EMIT daySelected(day);
}

void WeekStrip::dragEnterEvent(QDragEnterEvent* event)
{
    // Only asks whether a task is carried at all; the day under the pointer is judged on each
    // move.
    if (draggedTaskIn(event->mimeData()))
        event->accept();
    else
        event->ignore();
}

void WeekStrip::dragMoveEvent(QDragMoveEvent* event)
{
    const std::optional<DraggedTask> task = draggedTaskIn(event->mimeData());
    const QDate day = dayAt(event->position().toPoint());
    // The test of task comes first because its due date is read through the optional.
    const bool accepted = task && dayAcceptsTask(day, task->dueDate);
    const QDate hover = accepted ? day : QDate();
    // Moves arrive far more often than the day changes, so only a new hover day repaints.
    if (hover != m_dropHover) {
        m_dropHover = hover;
        update();
    }
    if (accepted) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void WeekStrip::dragLeaveEvent(QDragLeaveEvent*)
{
    m_dropHover = {};
    update();
}

void WeekStrip::dropEvent(QDropEvent* event)
{
    const std::optional<DraggedTask> task = draggedTaskIn(event->mimeData());
    const QDate day = dayAt(event->position().toPoint());
    m_dropHover = {};
    update();
    // The day is worked out again from the drop position instead of trusting the hover day, and
    // without a handler the drop is refused.
    if (!task || !dayAcceptsTask(day, task->dueDate) || !m_onDrop) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // Called last, when the hover is cleared and the event is settled, so the handler may change
    // the strip's state.
    m_onDrop(*task, day);
}

} // namespace korvane
