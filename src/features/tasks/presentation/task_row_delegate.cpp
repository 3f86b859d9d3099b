/*
 * Measures and paints the rows of the task list, choosing by row kind between drawing done here
 * and helpers such as TaskCardPainter and TaskListSections. Heights are measured on demand in
 * sizeHint and cached by row number, and the model signals connected in watchModel keep that cache
 * in step with the rows. Painting and measuring share paddings written as plain numbers, so an
 * offset changed in one has to be changed in the other.
 */
#include "features/tasks/presentation/task_row_delegate.h"

#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/domain/task_date_wording.h"
#include "features/tasks/presentation/task_card_painter.h"
#include "features/tasks/presentation/task_glyph.h"
#include "features/tasks/presentation/task_list_highlight.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_press.h"
#include "features/tasks/presentation/task_list_sections.h"
#include "features/tasks/presentation/task_list_swipe.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/task_row_animations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/capitalize_first.h"
#include "shared/widgets/app_icon.h"

#include <QFontMetrics>
#include <QPainter>

namespace korvane {

namespace {

int headerHeight()
{
    return 8 + AppTextStyles::sectionTitle().lineHeightPx() + 8;
}

// A plain header's title and buttons stand on this line of its row.
QRect headerLine(const QRect& rect)
{
    return QRect(rect.left(), rect.top() + 8, rect.width(), rect.height() - 16);
}

// From the top: 12 px, a 1 px rule, 12 px, then the text line with 6 px on both sides, and 8 px at
// the end. paintDayHeader relies on this sum when it starts the text at 25 + 6.
int dayHeaderHeight()
{
    return 12 + 1 + 12 + 6 + AppTextStyles::taskTitle().lineHeightPx() + 6 + 8;
}

// The outer 6 px on both sides are the space around the button, which addButtonRect takes off
// again; the inner 8 px are its padding around the 18 px icon or the text, whichever is taller.
int addRowHeight()
{
    return 6 + 8 + std::max(18, AppTextStyles::button().lineHeightPx()) + 8 + 6;
}

int subtaskHeight(const TaskListRow& row, int width)
{
    const AppTextStyle title = AppTextStyles::taskTitle();
    // At a width of 400 this leaves 252 px, so a title 300 px long is counted as two lines. The 90
    // px come off whether or not a date badge is drawn, and the floor of 40 keeps the width
    // positive in a very narrow list.
    const int textWidth = std::max(40, width - 12 - 26 - 8 - 12 - 90);
    const QFontMetrics metrics(title.font);
    const int lines = metrics.horizontalAdvance(row.subtask().item.title) > textWidth ? 2 : 1;
    // Top padding, title, a 2 px gap, the parent task's line, bottom padding, and last the 8 px
    // gap below the card.
    return 8 + lines * title.lineHeightPx() + 2 + AppTextStyles::caption().lineHeightPx() + 8 + 8;
}

} // namespace

TaskRowDelegate::TaskRowDelegate(TaskListView* view)
    : QStyledItemDelegate(view)
    , m_view(view)
{
}

// The current day is passed in, so the wording depends only on the arguments.
QString TaskRowDelegate::dayHeaderText(const QDate& day, const QDate& today)
{
    QString text = capitalizeFirst(formatRussianDate(day, QStringLiteral("dddd, d MMM")));
    if (day == today)
        text += QStringLiteral(" • Сегодня");
    else if (day == today.addDays(1))
        text += QStringLiteral(" • Завтра");
    return text;
}

int TaskRowDelegate::rowHeight(const TaskListRow& row, int width, bool compact)
{
    switch (row.kind) {
    case TaskListRow::Kind::Task:
        return TaskCardPainter::height(row, width, compact);
    case TaskListRow::Kind::Header:
        if (row.section())
            return TaskListSections::kHeaderHeight;
        // expanded() is an optional, so this asks whether the header can fold, not whether it is
        // open. With a 24 px title line, the extra 8 px turn 40 into 48, and headerLine then
        // leaves 32 px, the height of a button box.
        return headerHeight() + (row.headerActions().isEmpty() && !row.expanded() ? 0 : 8);
    case TaskListRow::Kind::DayHeader:
        return dayHeaderHeight();
    case TaskListRow::Kind::Subtask:
        return subtaskHeight(row, width);
    case TaskListRow::Kind::AddTask:
        return addRowHeight();
    case TaskListRow::Kind::Spacer:
        return row.spacerHeight();
    }
    return 0;
}

void TaskRowDelegate::watchModel(TaskListModel* model)
{
    // -1 marks a height not measured yet. A reset forgets all heights; the handlers for inserted,
    // removed and moved rows repeat the model's edit on the cache, so that known heights stay with
    // their rows.
    connect(model, &QAbstractItemModel::modelReset, this, [this, model] { m_heights = QList<int>(model->rowCount(), -1); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        m_heights.insert(first, last - first + 1, -1);
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        m_heights.remove(first, last - first + 1);
    });
    connect(model, &QAbstractItemModel::rowsMoved, this, [this](const QModelIndex&, int start, int, const QModelIndex&, int row) {
        // Qt gives the target as the gap before a row, numbered before the move. Moving row 2 to
        // the gap before row 5 ends at index 4, since taking it out shifts the later rows up;
        // moving row 5 to the gap before row 2 ends at 2.
        m_heights.move(start, row > start ? row - 1 : row);
    });
    connect(model, &QAbstractItemModel::dataChanged, this, [this, model](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
        // Connected before the view's own handler, which asks for the answer.
        bool kept = m_measuredWidth > 0 && m_heights.size() == model->rowCount();
        for (int row = topLeft.row(); row <= bottomRight.row() && row < m_heights.size(); ++row) {
            int& height = m_heights[row];
            // A row not measured yet stays at -1 for sizeHint to fill in, and as its entry does
            // not change, it does not clear the kept flag.
            const int measured = height < 0 ? -1 : rowHeight(model->rowAt(row), m_measuredWidth, m_measuredCompact);
            kept = kept && measured == height;
            height = measured;
        }
        // True only if the cache was valid for the current rows and no changed row with a known
        // height measures differently now.
        m_changedRowsKeptHeights = kept;
    });
}

QSize TaskRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = m_view->rowLayoutWidth();
    const bool compact = m_view->isCompact();
    // Wrapping depends on the width, so a new width or compact mode drops every cached height. The
    // size check covers a cache that does not match the model's rows, and it keeps the index below
    // in range.
    if (width != m_measuredWidth || compact != m_measuredCompact || m_heights.size() != m_view->listModel().rowCount()) {
        m_heights = QList<int>(m_view->listModel().rowCount(), -1);
        m_measuredWidth = width;
        m_measuredCompact = compact;
    }
    int& height = m_heights[index.row()];
    if (height < 0)
        height = rowHeight(m_view->listModel().rowAt(index.row()), width, compact);
    // Only the height is measured here, at rowLayoutWidth; the width is handed back as the view
    // gave it.
    return QSize(option.rect.width(), height);
}

// Places the boxes from the right edge inward and prepends each one, so the list reads left to
// right with the arrow, if there is one, last. With the line's right at 399, the arrow covers 368
// to 399 and an 80 px button before it covers 282 to 361, 6 px apart.
QList<QRect> TaskRowDelegate::headerActionRects(const QRect& rect, const TaskListRow& row)
{
    const QRect line = headerLine(rect);
    QList<QRect> rects;
    QFont font = AppTextStyles::button().font;
    const QFontMetrics metrics(font);
    int right = line.right();
    if (row.expanded()) {
        // QRect::right() is the last pixel inside the rectangle, so the left edge needs the + 1.
        rects.prepend(QRect(right - 32 + 1, line.center().y() - 16, 32, 32));
        right -= 32 + 6;
    }
    for (int i = int(row.headerActions().size()) - 1; i >= 0; --i) {
        const int width = metrics.horizontalAdvance(row.headerActions().at(i)) + 16;
        const QRect box(right - width + 1, line.center().y() - 16, width, 32);
        rects.prepend(box);
        right -= width + 6;
    }
    return rects;
}

// The hint names what a click will do, so an open header offers to fold. A header that cannot fold
// gets an empty text.
QString TaskRowDelegate::expandHint(const TaskListRow& row)
{
    if (!row.expanded())
        return {};
    return *row.expanded() ? QStringLiteral("Свернуть") : QStringLiteral("Развернуть");
}

QString TaskRowDelegate::headerActionHint(const QRect& rect, const TaskListRow& row, const QPoint& pos)
{
    // Requiring expanded() guarantees that the list below is not empty and that its last box is
    // the arrow.
    if (row.kind != TaskListRow::Kind::Header || row.section() || !row.expanded())
        return {};
    const QList<QRect> actions = headerActionRects(rect, row);
    return actions.last().contains(pos) ? expandHint(row) : QString();
}

// Padding, an 18 px icon, a gap, the text and padding again. paintAddButton uses the same offsets,
// and both measure the same caption, so the two must change together.
QRect TaskRowDelegate::addButtonRect(const QRect& rect)
{
    const QFontMetrics metrics(AppTextStyles::button().font);
    const int width = 12 + 18 + 8 + metrics.horizontalAdvance(QStringLiteral("Добавить задачу")) + 12;
    return QRect(rect.left(), rect.top() + 6, width, rect.height() - 12);
}

// The box is 26 px wide, but paintSubtask insets it by 4 on each side and draws an 18 px circle.
QRect TaskRowDelegate::subtaskRingRect(const QRect& rect)
{
    return QRect(rect.left() + 12, rect.top() + 8 + 2, 26, 26);
}

void TaskRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& viewOption, const QModelIndex& index) const
{
    // Painted at the width the row was measured at.
    QStyleOptionViewItem option = viewOption;
    option.rect.setWidth(std::min(option.rect.width(), m_view->rowLayoutWidth()));
    const TaskListRow& row = m_view->listModel().rowAt(index.row());
    const bool hovered = index.row() == m_view->m_highlight->hoverRow();
    switch (row.kind) {
    case TaskListRow::Kind::Task: {
        TaskCardState state;
        state.compact = m_view->isCompact();
        state.selected = m_view->environment().selection().contains(row.task.id);
        state.focused = m_view->m_highlight->focusedId() == row.task.id;
        // A press that lands on the checkbox does not show the whole card as pressed.
        state.pressed = index.row() == m_view->m_press->row() && !m_view->m_press->onCheckbox();
        state.checkboxHovered = index.row() == m_view->m_highlight->checkboxHoverRow();
        state.dragging = m_view->draggingTaskId() == row.task.id;
        const TaskRowAnimations& animations = m_view->rowAnimations();
        // Without a running effect the mark is fully drawn and the row fully opaque.
        state.checkProgress = animations.checkProgress(row.task.id).value_or(1.0);
        state.opacity = animations.fadeOpacity(row.task.id).value_or(1.0);
        if (state.dragging) {
            // While a Dim entry exists, its opacity takes the place of the dragging flag, so the
            // card painter gets one or the other. Without an entry, as under reduced motion, the
            // flag stays set.
            if (const std::optional<double> dim = animations.dimOpacity(row.task.id, 0.45)) {
                state.dragging = false;
                state.opacity = *dim;
            }
        }
        // The live swipe decides the offset of its own row; other rows use the spring back, or 0
        // when none runs.
        state.swipeOffset = index.row() == m_view->m_swipe->row() ? m_view->m_swipe->offset()
                                                                  : animations.springOffset(row.task.id).value_or(0);
        {
            // Painted before the card, so that the shifted card uncovers it. A positive offset
            // opens the left side with the complete label, a negative one the right side with the
            // actions label. The strip leaves out the gap below the card.
            if (state.swipeOffset != 0) {
                const bool right = state.swipeOffset > 0;
                const QColor color = right ? AppColors::success() : AppColors::warning();
                QRect back = option.rect.adjusted(0, 0, 0, -TaskCardPainter::gapBelow(row));
                painter->save();
                painter->setRenderHint(QPainter::Antialiasing);
                painter->setPen(Qt::NoPen);
                painter->setBrush(withOpacity(color, 0.24));
                painter->drawRoundedRect(back, 12, 12);
                painter->setFont(AppTextStyles::body().font);
                painter->setPen(color);
                const QString label = right ? QStringLiteral("Выполнить") : QStringLiteral("Действия");
                const int textWidth = QFontMetrics(painter->font()).horizontalAdvance(label);
                // The 24 px icon stands 20 px in from the uncovered edge. With the left edge at 0
                // it starts at 20 and the label at 52, 8 px after the icon.
                const int iconX = right ? back.left() + 20 : back.right() - 20 - 24;
                paintTaskGlyph(*painter, right ? TaskGlyph::Check : TaskGlyph::Tune,
                               QRectF(iconX, back.center().y() - 12, 24, 24), color);
                const QRect textBox = right ? QRect(iconX + 32, back.top(), textWidth + 2, back.height())
                                            : QRect(iconX - 8 - textWidth - 2, back.top(), textWidth + 2, back.height());
                painter->drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, label);
                painter->restore();
            }
        }
        TaskCardPainter::paint(*painter, option.rect, row, state);
        break;
    }
    case TaskListRow::Kind::Header:
        if (row.section())
            TaskListSections::paint(*painter, option.rect, row, index.row() == m_view->sections().dropRow());
        else
            paintHeader(*painter, option.rect, row);
        break;
    case TaskListRow::Kind::DayHeader:
        paintDayHeader(*painter, option.rect, row);
        break;
    case TaskListRow::Kind::Subtask:
        paintSubtask(*painter, option.rect, row, hovered);
        break;
    case TaskListRow::Kind::AddTask:
        paintAddRow(*painter, option.rect, hovered);
        break;
    case TaskListRow::Kind::Spacer:
        break;
    }
}

void TaskRowDelegate::paintHeader(QPainter& painter, const QRect& rect, const TaskListRow& row) const
{
    painter.save();
    AppTextStyle style = AppTextStyles::sectionTitle();
    QFont font = style.font;
    // The weight is set before the metrics are made, because the count is placed by the measured
    // width of the bold title.
    font.setWeight(QFont::Bold);
    const QFontMetrics metrics(font);
    const QRect line = headerLine(rect);
    painter.setFont(font);
    painter.setPen(style.color());
    const int titleWidth = metrics.horizontalAdvance(row.title);
    painter.drawText(QRect(line.left(), line.top(), titleWidth + 2, line.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     row.title);
    // Tests whether there is a count, not its value, so a count of 0 is still drawn.
    if (row.count) {
        painter.setFont(AppTextStyles::caption().font);
        painter.setPen(AppColors::textMuted());
        painter.drawText(QRect(line.left() + titleWidth + 8, line.top(), 80, line.height()), Qt::AlignVCenter | Qt::AlignLeft,
                         QString::number(*row.count));
    }
    const QList<QRect> actions = headerActionRects(rect, row);
    painter.setFont(AppTextStyles::button().font);
    // Runs over the labels, not the boxes, since the boxes may hold one more for the arrow.
    for (int i = 0; i < row.headerActions().size(); ++i) {
        painter.setPen(i == 0 ? AppColors::accent() : AppColors::textSecondary());
        painter.drawText(actions.at(i), Qt::AlignCenter, row.headerActions().at(i));
    }
    if (row.expanded()) {
        const QRectF arrow = QRectF(actions.last()).adjusted(6, 6, -6, -6);
        paintAppIcon(painter, *row.expanded() ? AppIcon::ChevronUp : AppIcon::ChevronDown, arrow, AppColors::textMuted());
    }
    painter.restore();
}

void TaskRowDelegate::paintDayHeader(QPainter& painter, const QRect& rect, const TaskListRow& row) const
{
    painter.save();
    painter.fillRect(QRect(rect.left(), rect.top() + 12, rect.width(), 1), AppColors::borderMuted());
    const bool dropHover = m_view->dropHoverDay() == row.day;
    QFont font = AppTextStyles::taskTitle().font;
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(dropHover ? AppColors::accent() : AppColors::textSecondary());
    const QRect text(rect.left(), rect.top() + 25 + 6, rect.width(), AppTextStyles::taskTitle().lineHeightPx());
    // The date is read at each paint, so after midnight the today and tomorrow marks move with the
    // next repaint.
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, dayHeaderText(row.day, QDate::currentDate()));
    if (dropHover) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::accent());
        // The 3 px bar fits into the 14 px left under the text, so hovering does not change the
        // row's height.
        painter.drawRoundedRect(QRectF(rect.left(), text.bottom() + 4, rect.width(), 3), 1.5, 1.5);
    }
    painter.restore();
}

void TaskRowDelegate::paintAddRow(QPainter& painter, const QRect& rect, bool hovered) const
{
    paintAddButton(painter, addButtonRect(rect), hovered);
}

void TaskRowDelegate::paintAddButton(QPainter& painter, const QRect& button, bool hovered)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (hovered) {
        painter.setPen(Qt::NoPen);
        // The factor is multiplied by the colour's own alpha: an accentMuted with alpha 0.5 is
        // given 0.18.
        painter.setBrush(withOpacity(AppColors::accentMuted(), 0.36 * AppColors::accentMuted().alphaF()));
        painter.drawRoundedRect(button, 8, 8);
    }
    const QColor color = hovered ? AppColors::accentHover() : AppColors::accent();
    paintTaskGlyph(painter, TaskGlyph::Add, QRectF(button.left() + 12, button.center().y() - 9, 18, 18), color);
    painter.setFont(AppTextStyles::button().font);
    painter.setPen(color);
    painter.drawText(button.adjusted(12 + 18 + 8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Добавить задачу"));
    painter.restore();
}

void TaskRowDelegate::paintSubtask(QPainter& painter, const QRect& rect, const TaskListRow& row, bool hovered) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Leaves out the last 8 px that subtaskHeight adds as the gap between cards.
    const QRect card = rect.adjusted(0, 0, 0, -8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hovered ? AppColors::surfaceHover() : AppColors::surface());
    painter.drawRoundedRect(card, 10, 10);
    // Priorities 1 to 3 have their own ring colour; other values get the accent colour.
    const int priority = int(row.subtask().item.priority);
    const QColor ringColor = withOpacity(priority >= 1 && priority <= 3 ? TaskCardPainter::priorityColor(priority)
                                                                      : AppColors::accent(), 0.8);
    const QRect ring = subtaskRingRect(rect);
    painter.setPen(QPen(ringColor, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(ring).adjusted(4, 4, -4, -4));

    const QDate today = QDate::currentDate();
    // The right limit for the text. A date badge moves it left, and both the title and the parent
    // line end there, so neither runs under the badge.
    int right = card.right() - 12;
    const auto due = row.subtask().item.dueDate;
    // Only overdue subtasks get a badge. The time is made local before its date is taken, as the
    // day can differ: 22:00 UTC on the 4th is already the 5th at UTC+3.
    if (due && due->toLocalTime().date() < today) {
        const QString label = taskRelativeDateLabel(*due, today);
        QFont caption = AppTextStyles::caption().font;
        // 13 px for the icon and 4 px after it, the same 17 px by which the label is moved in
        // below.
        const int width = QFontMetrics(caption).horizontalAdvance(label) + 13 + 4;
        const QRect badge(right - width + 1, card.top() + 10, width, 18);
        paintTaskGlyph(painter, TaskGlyph::Calendar, QRectF(badge.left(), badge.center().y() - 6.5, 13, 13), AppColors::warning());
        painter.setFont(caption);
        painter.setPen(AppColors::warning());
        painter.drawText(badge.adjusted(17, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, label);
        right = badge.left() - 8;
    }
    const int left = ring.right() + 1 + 8;
    const AppTextStyle title = AppTextStyles::taskTitle();
    // Takes the fixed parts of subtaskHeight off again to get the room for one or two title lines.
    // With a title line of 20 and a caption line of 16, a two-line row is 82 high, and 82 - 42
    // leaves 40.
    const int titleHeight = rowHeight(row, rect.width(), false) - 8 - 8 - 8 - 2 - AppTextStyles::caption().lineHeightPx();
    painter.setFont(title.font);
    painter.setPen(title.color());
    const QRect titleBox(left, card.top() + 8, right - left, titleHeight);
    // The title is cut to two box widths less 20 px before it is wrapped, because breaking at
    // words leaves part of the first line unused. A 250 px box allows 480 px of text.
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QFontMetrics(title.font).elidedText(row.subtask().item.title, Qt::ElideRight, titleBox.width() * 2 - 20));
    painter.setFont(AppTextStyles::caption().font);
    painter.setPen(AppColors::textMuted());
    // The indent of 16 holds the 12 px arrow and a 4 px gap. bottom() is the title's last pixel,
    // so + 3 leaves the 2 px that subtaskHeight counts between the lines.
    const QRect parent(left + 16, titleBox.bottom() + 3, right - left - 16, AppTextStyles::caption().lineHeightPx());
    paintTaskGlyph(painter, TaskGlyph::SubtaskArrow, QRectF(left, parent.center().y() - 6, 12, 12), AppColors::textMuted());
    painter.drawText(parent, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(painter.font()).elidedText(row.subtask().task.title, Qt::ElideRight, parent.width()));
    painter.restore();
}

} // namespace korvane
