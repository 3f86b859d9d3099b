/*
 * Shows a month as a painted grid and the selected day's tasks in a list under it. setTasks()
 * groups the tasks by due day into one hash, and refresh() hands the grid a pointer to that hash
 * and fills the list, or shows the empty notice instead. The arrows and a swipe on the grid go
 * through shiftMonth(), a click on a cell through selectDay(), and both end in refresh(). The
 * month shown and the selected day are separate state, so moving one leaves the other alone.
 */
#include "features/tasks/presentation/calendar_layout.h"

#include "features/tasks/domain/calendar_layout_rules.h"
#include "features/tasks/domain/month_grid.h"
#include "features/tasks/domain/task_date_wording.h"
#include "features/tasks/presentation/calendar_create_button.h"
#include "features/tasks/presentation/calendar_empty_day.h"
#include "features/tasks/presentation/task_action_row.h"
#include "features/tasks/presentation/task_list_view.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/capitalize_first.h"
#include "shared/widgets/elided_label.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace korvane {

// The month's cells, painted: grid lines, day numbers, chips and "+N".
class CalendarMonthGrid : public QWidget
{
public:
    // The layout is kept in a pointer of its own, because the grid is later moved under the
    // scrolled page and its parent is then no longer the layout.
    explicit CalendarMonthGrid(CalendarLayout* layout)
        : QWidget(layout)
        , m_layout(layout)
    {
        setObjectName(QStringLiteral("calendarGrid"));
        setCursor(Qt::PointingHandCursor);
    }

    // Takes a new month, selection and task hash, and sets the height to match. The hash is
    // borrowed, not copied, so it must outlive the grid's painting. This hides QWidget::show() and
    // does not itself make the widget visible.
    void show(const QDate& month, const QDate& selected, const QHash<QDate, QList<TaskEntry>>* days)
    {
        m_grid = monthGrid(month);
        m_selected = selected;
        m_days = days;
        // Five rows at 96 px make 482. Painting and clicks ask rowHeight() afresh, so the height
        // has to be set again when the window crosses 900 px; resizeEvent() sees to that.
        setFixedHeight(m_grid.rows * rowHeight() + 2);
        update();
    }

    // Measured on the top-level window, not on the grid, which may be narrower.
    bool compact() const { return (window() ? window()->width() : width()) < 900; }
    int rowHeight() const { return compact() ? 60 : 96; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in, so that the 1 px border drawn along this frame covers whole pixels and
        // stays inside the widget.
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath clip;
        clip.addRoundedRect(frame, 12, 12);
        painter.setClipPath(clip);
        const double cellWidth = width() / 7.0;
        const int maxChips = calendarMaxChips(window() ? window()->width() : width());
        const QDate today = QDate::currentDate();
        const QColor grid = withOpacity(AppColors::borderMuted(), 0.6 * AppColors::borderMuted().alphaF());
        for (int cell = 0; cell < m_grid.cells(); ++cell) {
            // Cells run row by row: cell 10 is column 3 of row 1, counting from 0.
            const QRectF box((cell % 7) * cellWidth, (cell / 7) * rowHeight(), cellWidth, rowHeight());
            const QDate day = m_grid.dayAt(cell);
            // Each cell draws its right and bottom line, except at the grid's edge, where the
            // frame closes it. This comes before blank cells are skipped, so they have lines too.
            if (cell % 7 != 6)
                painter.fillRect(QRectF(box.right() - 1, box.top(), 1, box.height()), grid);
            if (cell / 7 != m_grid.rows - 1)
                painter.fillRect(QRectF(box.left(), box.bottom() - 1, box.width(), 1), grid);
            if (!day.isValid())
                continue;
            const bool selected = day == m_selected;
            const bool isToday = day == today;
            // One pixel short on the right and at the bottom, to leave the grid lines uncovered.
            if (selected)
                painter.fillRect(box.adjusted(0, 0, -1, -1), withOpacity(AppColors::accent(), 0.12));
            const double pad = compact() ? 2 : 4;
            const QRectF number = compact() ? QRectF(box.center().x() - 11, box.top() + pad, 22, 22)
                                            : QRectF(box.left() + pad, box.top() + pad, 22, 22);
            QFont font = AppTextStyles::caption().font;
            font.setWeight(isToday || selected ? QFont::ExtraBold : QFont::DemiBold);
            painter.setFont(font);
            // Today wins over the selection for the number: it stays white on a filled circle, and
            // a selected today shows by the cell's tint.
            if (isToday) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(AppColors::accent());
                painter.drawEllipse(number);
                painter.setPen(Qt::white);
            } else {
                painter.setPen(selected ? AppColors::accent() : AppColors::textSecondary());
            }
            painter.drawText(number, Qt::AlignCenter, QString::number(day.day()));
            const QList<TaskEntry> tasks = m_days ? m_days->value(day) : QList<TaskEntry>();
            double y = number.bottom() + 2;
            QFont micro = AppTextStyles::micro().font;
            micro.setWeight(QFont::DemiBold);
            const QFontMetrics metrics(micro);
            // The chips follow the order of the day's list. With a limit of 3 and five tasks, the
            // first three are drawn here.
            for (int i = 0; i < std::min<int>(maxChips, tasks.size()); ++i) {
                const TaskEntry& task = tasks.at(i);
                const QColor color = task.isCompleted ? AppColors::textMuted() : AppColors::accent();
                const QRectF chip(box.left() + pad, y, box.width() - 2 * pad - 1, metrics.height() + 2);
                painter.setPen(Qt::NoPen);
                painter.setBrush(withOpacity(color, 0.18));
                painter.drawRoundedRect(chip, 3, 3);
                QFont chipFont = micro;
                chipFont.setStrikeOut(task.isCompleted);
                painter.setFont(chipFont);
                painter.setPen(color);
                // The 6 px taken off the width are the 3 px inset on either side, so the elided
                // text fits the rectangle.
                painter.drawText(chip.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                                 metrics.elidedText(calendarChipText(task), Qt::ElideRight, int(chip.width()) - 6));
                y = chip.bottom() + 2;
            }
            const QString more = calendarMoreText(int(tasks.size()), maxChips);
            if (!more.isEmpty()) {
                QFont bold = AppTextStyles::micro().font;
                bold.setWeight(QFont::Bold);
                painter.setFont(bold);
                painter.setPen(AppColors::textMuted());
                // y already stands 2 px below the last chip, so this line needs no position of its
                // own.
                painter.drawText(QRectF(box.left() + pad, y, box.width() - 2 * pad, metrics.height()),
                                 (compact() ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, more);
            }
        }
        // The clip runs along the middle of the border line; left on, it would cut away the
        // border's outer half.
        painter.setClipping(false);
        painter.setPen(QPen(AppColors::borderMuted(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, 12, 12);
    }

    // The press is not passed on to QWidget, which would ignore it; keeping it accepted brings the
    // release to this widget as well.
    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressPos = event->position();
        m_pressMs = QDateTime::currentMSecsSinceEpoch();
    }

    // Tells a swipe from a click by the sideways travel since the press. Beyond 16 px it no longer
    // counts as a click: it changes the month if fast and flat enough, and otherwise does nothing.
    // For example, 120 px to the right and 30 px down in 200 ms is 600 px/s, and 120 is at least
    // 1.5 * 30, so the previous month comes up. With less travel, the cell under the release point
    // is selected.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const QPointF delta = event->position() - m_pressPos;
        // At least 1 ms, so a release within the same millisecond does not divide by zero, and a
        // clock set back does not turn the direction round.
        const double seconds = std::max<qint64>(1, QDateTime::currentMSecsSinceEpoch() - m_pressMs) / 1000.0;
        const double velocity = delta.x() / seconds;
        if (std::abs(delta.x()) > 16) {
            // A fast, mostly sideways swipe changes the month; to the right shows the previous one.
            if (std::abs(velocity) >= 300 && std::abs(delta.x()) >= 1.5 * std::abs(delta.y()))
                m_layout->shiftMonth(velocity >= 0 ? -1 : 1);
            return;
        }
        const double cellWidth = width() / 7.0;
        // A release on the right edge or beyond would give column 7 or more: at a width of 700, x
        // = 700 gives 7, held to 6.
        const int column = std::clamp(int(event->position().x() / cellWidth), 0, 6);
        const int row = int(event->position().y()) / rowHeight();
        const QDate day = m_grid.dayAt(row * 7 + column);
        if (day.isValid())
            m_layout->selectDay(day);
    }

private:
    CalendarLayout* m_layout;
    MonthGrid m_grid;
    QDate m_selected;
    // Points at the layout's m_days; null until the first show().
    const QHash<QDate, QList<TaskEntry>>* m_days = nullptr;
    QPointF m_pressPos;
    qint64 m_pressMs = 0;
};

// Builds the page from top to bottom; the month title and the list get their content only with the
// first refresh(). The korvane:: prefix is needed because the member shiftMonth() hides the free
// function of that name.
CalendarLayout::CalendarLayout(std::shared_ptr<TaskViewEnvironment> environment, QWidget* parent)
    : QScrollArea(parent)
    , m_environment(std::move(environment))
    , m_month(korvane::shiftMonth(QDate::currentDate(), 0))
    , m_selected(QDate::currentDate())
{
    setObjectName(QStringLiteral("calendarLayout"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(this);
    page->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    auto* previous = new TaskSquareButton(page);
    previous->setGlyph(TaskGlyph::ChevronLeft, AppColors::textSecondary());
    previous->setToolTip(QStringLiteral("Предыдущий месяц"));
    auto* next = new TaskSquareButton(page);
    next->setGlyph(TaskGlyph::ChevronRight, AppColors::textSecondary());
    next->setToolTip(QStringLiteral("Следующий месяц"));
    m_title = new QLabel(page);
    m_title->setObjectName(QStringLiteral("calendarMonth"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(AppTextStyles::taskTitle().font);
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textPrimary().name()));
    connect(previous, &QAbstractButton::clicked, this, [this] { shiftMonth(-1); });
    connect(next, &QAbstractButton::clicked, this, [this] { shiftMonth(1); });
    header->addWidget(previous);
    header->addWidget(m_title, 1);
    header->addWidget(next);
    layout->addLayout(header);
    layout->addSpacing(8);

    auto* letters = new QHBoxLayout;
    // No spacing here and an equal stretch for each letter put the letters over the grid's
    // columns, which are a seventh of its width.
    letters->setSpacing(0);
    for (const char* letter : {"П", "В", "С", "Ч", "П", "С", "В"}) {
        auto* label = new QLabel(QString::fromUtf8(letter), page);
        label->setAlignment(Qt::AlignCenter);
        QFont font = AppTextStyles::caption().font;
        font.setPixelSize(AppTextStyles::scaled(12));
        font.setWeight(QFont::Bold);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textMuted().name()));
        letters->addWidget(label, 1);
    }
    layout->addLayout(letters);
    layout->addSpacing(6);
    m_grid = new CalendarMonthGrid(this);
    m_grid->setParent(page);
    layout->addWidget(m_grid);
    layout->addSpacing(12);
    m_dayTitle = new ElidedLabel(page);
    m_dayTitle->setObjectName(QStringLiteral("calendarDayTitle"));
    QFont dayFont = AppTextStyles::sectionTitle().font;
    dayFont.setWeight(QFont::Bold);
    m_dayTitle->setFont(dayFont);
    m_dayTitle->setStyleSheet(QStringLiteral("color: %1;").arg(AppTextStyles::sectionTitle().color().name()));
    // A phone's row is narrower than the date and both buttons: the date gives way.
    m_dayTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_createTask = new CalendarCreateButton(TaskGlyph::Checklist, 14, QStringLiteral("Задача"), AppColors::textSecondary(), page);
    m_createTask->setObjectName(QStringLiteral("calendarCreateTask"));
    m_createEvent = new CalendarCreateButton(TaskGlyph::Add, 16, QStringLiteral("Мероприятие"), AppColors::accent(), page);
    m_createEvent->setObjectName(QStringLiteral("calendarCreateEvent"));
    // The day is read at the click, so the callback gets the one selected at that moment.
    connect(m_createTask, &QAbstractButton::clicked, this, [this] {
        if (m_onCreateTask)
            m_onCreateTask(m_selected);
    });
    connect(m_createEvent, &QAbstractButton::clicked, this, [this] {
        if (m_onCreateEvent)
            m_onCreateEvent(m_selected);
    });
    auto* dayLine = new QHBoxLayout;
    dayLine->setSpacing(4);
    dayLine->addWidget(m_dayTitle, 1);
    dayLine->addWidget(m_createTask);
    dayLine->addWidget(m_createEvent);
    layout->addLayout(dayLine);
    layout->addSpacing(8);
    m_list = new TaskListView(m_environment, page);
    m_list->setFitsContent(true);
    layout->addWidget(m_list);
    m_empty = new CalendarEmptyDay(page);
    layout->addWidget(m_empty);
    // Must come after both buttons and the empty notice are made, since it touches all three. With
    // no actions given, both buttons start hidden.
    setCreateActions({}, {});
    layout->addStretch();
    setWidget(page);
}

// The hash is assigned in place, so the grid's pointer to it stays valid. The month and the
// selected day are kept.
void CalendarLayout::setTasks(const QList<TaskEntry>& tasks, const TaskRowContext& context)
{
    m_days = tasksByDueDay(tasks);
    m_context = context;
    refresh();
}

// Each button shows only while it has a callback. The empty notice follows the event action alone:
// a task action by itself leaves it without a button.
void CalendarLayout::setCreateActions(DayAction onCreateTask, DayAction onCreateEvent)
{
    m_onCreateTask = std::move(onCreateTask);
    m_onCreateEvent = std::move(onCreateEvent);
    m_createTask->setVisible(bool(m_onCreateTask));
    m_createEvent->setVisible(bool(m_onCreateEvent));
    if (m_onCreateEvent) {
        // The notice's action takes no argument, so this wrapper adds the selected day.
        m_empty->setAction([this] {
            if (m_onCreateEvent)
                m_onCreateEvent(m_selected);
        });
    } else {
        m_empty->setAction({});
    }
}

void CalendarLayout::shiftMonth(int delta)
{
    // The selected day stays, so the list below may show a day of another month.
    m_month = korvane::shiftMonth(m_month, delta);
    refresh();
}

// The month shown stays as it is, even when the day lies in another one.
void CalendarLayout::selectDay(const QDate& day)
{
    m_selected = day;
    refresh();
}

// Only the grid is set again; the titles and the list's rows are not rebuilt.
void CalendarLayout::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // Row heights follow the window's width (60 below 900, else 96).
    m_grid->show(m_month, m_selected, &m_days);
}

// Brings the titles, grid and list in line with m_month, m_selected and m_days. Code that changes
// one of these has to call it afterwards, or the parts would disagree.
void CalendarLayout::refresh()
{
    m_title->setText(monthTitle(m_month));
    m_grid->show(m_month, m_selected, &m_days);
    m_dayTitle->setFullText(capitalizeFirst(formatRussianDate(m_selected, QStringLiteral("dddd, d MMMM"))));
    const QList<TaskEntry> tasks = m_days.value(m_selected);
    QList<TaskListRow> rows;
    rows.reserve(tasks.size());
    for (const TaskEntry& task : tasks)
        rows << m_context.rowFor(task);
    m_list->setRows(rows);
    // Opposite conditions, so exactly one of the list and the notice takes the place under the
    // day's title.
    m_list->setVisible(!rows.isEmpty());
    m_empty->setVisible(rows.isEmpty());
}

} // namespace korvane
