/*
 * Paints the habits table and turns pointer input on it into signals. setHabits builds the rows
 * with their marks, colour and score, and painting reads them without computing scores again.
 * rowRect and cellRect place everything from the scroll position and the viewport width; painting
 * uses them, dayAt tests against them, and rowAt reverses the same row step. A press remembers its
 * row and starts the long-press timer; the release then yields a cell click, a row click or
 * nothing. setToday moves the columns at once, while scores follow at the next setHabits.
 */
#include "features/habits/presentation/habit_table_view.h"

#include "features/habits/presentation/habit_cell_icon.h"
#include "features/habits/presentation/habit_format.h"
#include "features/habits/presentation/habit_table_layout.h"
#include "features/habits/presentation/score_ring.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_icon.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>

namespace korvane {

namespace {

// Applied on both sides of the card, this makes up the 24 that HabitTableLayout::dayCount
// subtracts; keep the two in step.
constexpr int kCardPaddingX = 12;
constexpr int kRingSize = 18;

// The name in at most two lines, the second ending with an ellipsis when it overflows.
void drawTwoLineText(QPainter& painter, const QString& text, const QFont& font, const QRect& box)
{
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    int start = 0;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(box.width());
        // start follows the end of the text laid out so far, so that whatever two lines cannot
        // hold is known after the loop.
        lines << text.mid(start, line.textLength());
        start = line.textStart() + line.textLength();
    }
    layout.endLayout();
    // The last line gets all the remaining text back before eliding, so the ellipsis falls at the
    // box edge and not at the last word break.
    if (start < text.size() && !lines.isEmpty())
        lines.last() = metrics.elidedText(lines.last() + text.mid(start), Qt::ElideRight, box.width());
    const int lineHeight = metrics.height();
    int y = box.center().y() - int(lines.size()) * lineHeight / 2;
    painter.setFont(font);
    for (const QString& line : lines) {
        painter.drawText(QRect(box.left(), y, box.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line.trimmed());
        y += lineHeight;
    }
}

} // namespace

HabitTableView::HabitTableView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    // Without tracking, moves arrive just while a button is held and the cursor would not follow
    // the pointer.
    viewport()->setMouseTracking(true);
    setAccessibleName(QStringLiteral("Привычки"));
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(kLongPressMs);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        // The rows may have been replaced by a shorter list while the button was held, and a press
        // outside a row leaves -1.
        if (m_pressedRow < 0 || m_pressedRow >= m_rows.size())
            return;
        m_longPressFired = true;
        Q_EMIT menuRequested(m_rows[m_pressedRow].habit);
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

void HabitTableView::setHabits(const QList<HabitRow>& habits, const AllHabitMarks& marks)
{
    // A pinned day is taken at noon, well inside that day.
    const QDateTime now = m_today ? QDateTime(*m_today, QTime(12, 0)) : QDateTime::currentDateTime();
    // A score walks every day since the habit's first mark: after a write only the
    // rows whose habit or marks changed (their map is no longer shared) are scored again.
    QHash<QString, const Row*> previous;
    // On another day the lookup stays empty, so every row is scored anew. Its pointers lead into
    // m_rows, which must stay untouched until the loop below is done.
    if (m_scoredDay == now.toLocalTime().date()) {
        for (const Row& row : std::as_const(m_rows))
            previous.insert(row.habit.id, &row);
    }
    QList<Row> rows;
    rows.reserve(habits.size());
    for (const HabitRow& habit : habits) {
        Row row{habit, marks.value(habit.id), habitColorOf(habit), 0};
        const Row* known = previous.value(habit.id);
        // Sharing is a cheap test that the marks are the same; a map rebuilt with equal marks is
        // merely scored again.
        if (known && known->habit == habit && known->values.isSharedWith(row.values))
            row.score = known->score;
        else
            row.score = habitScore(habitCompletionMap(habit, row.values), habitFrequencyOf(habit), now);
        rows.append(row);
    }
    m_rows = std::move(rows);
    m_scoredDay = now.toLocalTime().date();
    // Needs the new m_rows, as the range is derived from their number.
    updateScrollRange();
    viewport()->update();
}

void HabitTableView::setToday(const std::optional<QDate>& today)
{
    m_today = today;
    viewport()->update();
}

QList<QDate> HabitTableView::shownDays() const
{
    return HabitTableLayout::days(m_today.value_or(QDate::currentDate()), HabitTableLayout::dayCount(viewport()->width()));
}

QRect HabitTableView::rowRect(int row) const
{
    // Rows are 66 apart: row 2 scrolled by 40 starts at 92. The index is not checked against the
    // rows.
    const int y = row * (kRowHeight + kRowGap) - verticalScrollBar()->value();
    return QRect(0, y, viewport()->width(), kRowHeight);
}

QRect HabitTableView::cellRect(int row, int dayIndex) const
{
    const QRect card = rowRect(row);
    const int cellsRight = card.right() - kCardPaddingX;
    const int dayCount = HabitTableLayout::dayCount(viewport()->width());
    // Cells are packed against the right padding, and spare width goes to the name. On a viewport
    // 600 wide with 8 days, day 0 starts at 588 - 384 = 204 and day 7 at 540.
    const int left = cellsRight + 1 - (dayCount - dayIndex) * HabitTableLayout::kCellWidth;
    return QRect(left, card.center().y() - kCellHeight / 2, HabitTableLayout::kCellWidth, kCellHeight);
}

void HabitTableView::updateScrollRange()
{
    // No gap follows the last row: 10 rows take 654, so a viewport 400 high scrolls up to 254.
    // setRange also pulls back a value that lies beyond the new end.
    const int content = m_rows.isEmpty() ? 0 : int(m_rows.size()) * (kRowHeight + kRowGap) - kRowGap;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(kRowHeight / 2);
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
}

void HabitTableView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void HabitTableView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QDate> days = shownDays();
    // Rows before this one lie wholly above the viewport: scrolled by 140, painting starts with
    // row 2, whose top is at -8.
    const int first = std::max(0, verticalScrollBar()->value() / (kRowHeight + kRowGap));
    for (int row = first; row < m_rows.size(); ++row) {
        const QRect rect = rowRect(row);
        if (rect.top() > viewport()->height())
            break;
        paintRow(painter, row, rect, days);
    }
}

void HabitTableView::paintRow(QPainter& painter, int rowIndex, const QRect& rect, const QList<QDate>& days) const
{
    const Row& row = m_rows[rowIndex];
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::surface());
    painter.drawRoundedRect(rect, 12, 12);

    const QRect ring(rect.left() + kCardPaddingX, rect.center().y() - kRingSize / 2, kRingSize, kRingSize);
    paintScoreRing(painter, ring, row.score, row.color, AppColors::borderMuted(), 3, 1.5);

    const int cellsLeft = cellRect(rowIndex, 0).left();
    // The name fills the space from 8 after the ring to 4 before the first cell. The lower bound
    // of 0 avoids a negative width in a very narrow view.
    const QRect name(ring.right() + 1 + 8, rect.top() + 8, std::max(0, cellsLeft - ring.right() - 1 - 8 - 4), rect.height() - 16);
    QFont font = AppTextStyles::taskTitle().font;
    font.setWeight(QFont::DemiBold);
    painter.setPen(row.color);
    drawTwoLineText(painter, row.habit.name, font, name);

    // A day without a mark counts as 0.
    for (int i = 0; i < days.size(); ++i)
        paintCell(painter, row, cellRect(rowIndex, i), row.values.value(dateKeyFor(days[i]), 0.0));
}

void HabitTableView::paintCell(QPainter& painter, const Row& row, const QRect& cell, double value) const
{
    const bool done = value > 0;
    // Type 1 shows its amount, with the unit below if there is one; other types show a check or a
    // cross.
    if (row.habit.type == 1) {
        QFont number = AppTextStyles::bodySmall().font;
        number.setWeight(QFont::ExtraBold);
        const QColor muted = AppColors::textMuted();
        const bool hasUnit = !row.habit.unit.isEmpty();
        const QFontMetrics numberMetrics(number);
        QFont unitFont = AppTextStyles::micro().font;
        const QFontMetrics unitMetrics(unitFont);
        // Number and unit are centred as one block, so a number without a unit sits in the middle
        // of the cell.
        const int total = numberMetrics.height() + (hasUnit ? unitMetrics.height() : 0);
        int y = cell.center().y() - total / 2;
        painter.setFont(number);
        painter.setPen(done ? row.color : muted);
        painter.drawText(QRect(cell.left(), y, cell.width(), numberMetrics.height()), Qt::AlignCenter,
                         formatHabitValue(value));
        if (hasUnit) {
            y += numberMetrics.height();
            QColor unitColor = row.color;
            unitColor.setAlphaF(0.8);
            painter.setFont(unitFont);
            painter.setPen(done ? unitColor : muted);
            painter.drawText(QRect(cell.left(), y, cell.width(), unitMetrics.height()), Qt::AlignCenter,
                             unitMetrics.elidedText(row.habit.unit.toUpper(), Qt::ElideRight, cell.width() - 4));
        }
        return;
    }
    const QRectF icon(cell.center().x() - 10.5, cell.center().y() - 10.5, 22, 22);
    if (done) {
        paintHabitCellIcon(painter, AppIcon::Check, icon, row.color);
    } else {
        QColor cross = AppColors::textMuted();
        cross.setAlphaF(0.55);
        paintHabitCellIcon(painter, AppIcon::Close, icon, cross);
    }
}

int HabitTableView::rowAt(const QPoint& point) const
{
    const int y = point.y() + verticalScrollBar()->value();
    // Checked before dividing, because integer division rounds towards zero and would turn -10
    // into row 0.
    if (y < 0)
        return -1;
    const int row = y / (kRowHeight + kRowGap);
    // The gap below a card belongs to no row: a content y of 62 gives -1, while 70 gives row 1.
    if (row >= m_rows.size() || y % (kRowHeight + kRowGap) >= kRowHeight)
        return -1;
    return row;
}

int HabitTableView::dayAt(int row, const QPoint& point) const
{
    const int count = HabitTableLayout::dayCount(viewport()->width());
    for (int i = 0; i < count; ++i) {
        // Cells are lower than the card, so a point just above or below one gives -1 and counts as
        // a click on the row.
        if (cellRect(row, i).contains(point))
            return i;
    }
    return -1;
}

void HabitTableView::mousePressEvent(QMouseEvent* event)
{
    // Another button resets the row to -1, so a timer still running from an earlier press finds
    // nothing to open.
    m_pressedRow = event->button() == Qt::LeftButton ? rowAt(event->position().toPoint()) : -1;
    m_longPressFired = false;
    if (m_pressedRow >= 0)
        m_longPress.start();
}

void HabitTableView::mouseReleaseEvent(QMouseEvent* event)
{
    m_longPress.stop();
    const int row = rowAt(event->position().toPoint());
    // A click needs press and release on the same row; after a long press the menu has been
    // requested already, so the release does nothing more.
    if (event->button() != Qt::LeftButton || m_longPressFired || row < 0 || row != m_pressedRow)
        return;
    m_pressedRow = -1;
    const Row& pressed = m_rows[row];
    const int day = dayAt(row, event->position().toPoint());
    if (day < 0) {
        Q_EMIT rowClicked(pressed.habit.id);
        return;
    }
    // Takes the same day list as painting, so the index from dayAt names the column that was hit.
    const QDate date = shownDays().value(day);
    Q_EMIT cellClicked(pressed.habit, date, pressed.values.value(dateKeyFor(date), 0.0));
}

void HabitTableView::contextMenuEvent(QContextMenuEvent* event)
{
    const int row = rowAt(event->pos());
    if (row >= 0)
        Q_EMIT menuRequested(m_rows[row].habit);
}

bool HabitTableView::viewportEvent(QEvent* event)
{
    // Pointer over a row or cell shows the hand, as the cells and rows act on a click.
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        viewport()->setCursor(rowAt(move->position().toPoint()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    // The base class passes the viewport's events on to the handlers above, so it has to be called
    // for moves too.
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace korvane
