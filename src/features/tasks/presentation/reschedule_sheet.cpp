/*
 * Lets the user move a due date by a preset, by a day in a month grid, or to no date at all.
 * RescheduleSheet owns the selected day, the month on view and the chosen time; SheetCalendar
 * draws the grid and reports clicks back to it. Presets close the route at once, while a click in
 * the grid changes the selection and waits for the save button. Changes of day or month go through
 * refresh(), which updates the heading, grid and summary together. showRescheduleSheet supplies
 * the task counts and turns the route's value into the caller's result.
 */
#include "features/tasks/presentation/reschedule_sheet.h"

#include <QMetaType>

// Lets the result travel in a QVariant. The macro has to stand at global scope and ahead of the
// first fromValue() or value() call with this type.
Q_DECLARE_METATYPE(korvane::RescheduleResult)

#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/domain/date_presets.h"
#include "features/tasks/domain/month_grid.h"
#include "features/tasks/domain/task_date_wording.h"
#include "features/tasks/presentation/task_action_row.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/capitalize_first.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/month_swipe.h"
#include "shared/widgets/time_chip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Shared by the widget's height, the painting and the hit test, which must agree or clicks would
// land on another row than the one drawn.
constexpr int kCellHeight = 42;

// The Monday-first month of the sheet, neighbouring days included.
class SheetCalendar : public QWidget
{
public:
    SheetCalendar(QMap<QDate, int> counts, std::function<void(const QDate&)> onPick, QWidget* parent)
        : QWidget(parent)
        , m_counts(std::move(counts))
        , m_onPick(std::move(onPick))
    {
        setObjectName(QStringLiteral("rescheduleCalendar"));
        setCursor(Qt::PointingHandCursor);
    }

    // Takes new data and hides QWidget::show(), which it does not call. It has to run before the
    // grid is painted or clicked, because m_grid holds no month until then.
    void show(const QDate& month, const QDate& selected)
    {
        m_grid = monthGrid(month);
        m_selected = selected;
        // The height follows the number of weeks: five rows give 210 pixels, six give 252, so the
        // layout below moves when the month changes.
        setFixedHeight(m_grid.rows * kCellHeight);
        update();
    }

    QDate dayAt(const QPoint& pos) const
    {
        // Multiplying before dividing keeps the integer result in step with the fractional cell
        // width used for painting: at width 350, x = 120 gives 840 / 350 = 2, the third column.
        // The inner max avoids a division by zero and the clamp keeps the column within 0 to 6.
        const int column = std::clamp(pos.x() * 7 / std::max(1, width()), 0, 6);
        // Not clamped, so the caller has to pass a point inside the widget; y = 100 gives row 2,
        // and with column 2 that is cell 16.
        const int row = pos.y() / kCellHeight;
        return m_grid.spilledDayAt(row * 7 + column);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Read at each paint, so the ring moves to the new day with the first repaint after
        // midnight.
        const QDate today = QDate::currentDate();
        const double cellWidth = width() / 7.0;
        for (int cell = 0; cell < m_grid.cells(); ++cell) {
            const QDate day = m_grid.spilledDayAt(cell);
            const QRectF box((cell % 7) * cellWidth, (cell / 7) * kCellHeight, cellWidth, kCellHeight);
            // The circle takes pixels 3 to 33 of the 42-pixel cell, which leaves 35 to 39 for the
            // dot of a day with tasks.
            const QRectF circle(box.center().x() - 15, box.top() + 3, 30, 30);
            const bool selected = day == m_selected;
            const bool isToday = day == today;
            // Comparing month numbers is enough here, since the spilled days come from the months
            // next to the one shown.
            const bool inMonth = day.month() == m_grid.firstDay.month();
            QFont font = AppTextStyles::body().font;
            QColor color = AppColors::textPrimary();
            // The first match wins: a selected day is filled even if it is today or outside the
            // month, and today keeps its ring when it belongs to a neighbouring month.
            if (selected) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(AppColors::accent());
                painter.drawEllipse(circle);
                color = AppColors::bg();
                font.setWeight(QFont::Bold);
            } else if (isToday) {
                painter.setPen(QPen(AppColors::accent(), 1));
                painter.setBrush(Qt::NoBrush);
                // A one-pixel pen is centred on its path, so half a pixel of inset keeps the ring
                // within the same 30 pixels as the filled circle.
                painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
                color = AppColors::accent();
                font.setWeight(QFont::Bold);
            } else if (!inMonth) {
                color = withOpacity(AppColors::textMuted(), 0.4);
            }
            painter.setFont(font);
            painter.setPen(color);
            painter.drawText(circle, Qt::AlignCenter, QString::number(day.day()));
            // value() returns 0 for a day without an entry and does not insert one.
            if (m_counts.value(day) > 0) {
                painter.setPen(Qt::NoPen);
                // The dot lies below the filled circle, on the sheet's background, so it can share
                // the circle's accent colour and still be seen.
                painter.setBrush(selected ? AppColors::accent() : AppColors::textMuted());
                painter.drawEllipse(QRectF(box.center().x() - 2, circle.bottom() + 2, 4, 4));
            }
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Qt sends the release to the widget that got the press even when the pointer has left it,
        // so dragging out of the grid cancels the pick. The test also gives dayAt() the valid
        // point it needs.
        if (rect().contains(event->position().toPoint()))
            m_onPick(dayAt(event->position().toPoint()));
    }

private:
    QMap<QDate, int> m_counts;
    std::function<void(const QDate&)> m_onPick;
    MonthGrid m_grid;
    QDate m_selected;
};

// Keeps the selected day and the visible month apart, so paging through months does not alter what
// would be saved. The route is held by reference and has to outlive the sheet.
class RescheduleSheet : public QWidget
{
public:
    RescheduleSheet(ModalRoute& route, const RescheduleSheetOptions& options, QMap<QDate, int> counts)
        : m_route(route)
        , m_counts(counts)
        , m_allowTime(options.allowTime)
    {
        setObjectName(QStringLiteral("rescheduleSheet"));
        // The day is taken in local time: 22:30 UTC on the 3rd is 01:30 on the 4th at UTC+3, so
        // the 4th is selected. Without a date the sheet starts on today.
        m_selected = options.initialDate ? options.initialDate->toLocalTime().date() : QDate::currentDate();
        // A shift of zero passes the selected day through the function that also turns the pages,
        // so m_month has the same form from the start.
        m_month = shiftMonth(m_selected, 0);
        // Read even when the time chip is not offered, so that pop() still hands an existing time
        // on with the new day.
        m_time = chosenTimeOf(options.initialDate);

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 12, 16, 16);
        layout->setSpacing(8);
        auto* title = new QLabel(options.title, this);
        title->setFont(AppTextStyles::sectionTitle().font);
        title->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textMuted().name()));
        layout->addWidget(title);

        // The presets and the calendar scroll; the summary, the time chip and the save button are
        // laid out outside this area and stay in view on a low window.
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        auto* body = new QWidget(scroll);
        auto* bodyLayout = new QVBoxLayout(body);
        bodyLayout->setContentsMargins(0, 0, 0, 0);
        bodyLayout->setSpacing(0);
        addPresets(bodyLayout, body);
        auto* line = new QFrame(body);
        line->setFixedHeight(1);
        // HexArgb keeps the colour's alpha channel, which the plain name() would drop.
        line->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::borderMuted().name(QColor::HexArgb)));
        bodyLayout->addSpacing(6);
        bodyLayout->addWidget(line);
        bodyLayout->addSpacing(6);
        addCalendar(bodyLayout, body);
        scroll->setWidget(body);
        layout->addWidget(scroll, 1);

        auto* footerLine = new QFrame(this);
        footerLine->setFixedHeight(1);
        footerLine->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::borderMuted().name(QColor::HexArgb)));
        layout->addWidget(footerLine);
        auto* footer = new QHBoxLayout;
        m_summary = new QLabel(this);
        m_summary->setObjectName(QStringLiteral("rescheduleSummary"));
        m_summary->setFont(AppTextStyles::bodySmall().font);
        m_summary->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textSecondary().name()));
        footer->addWidget(m_summary, 1);
        if (m_allowTime) {
            // The chip opens the time picker; only a picked time counts, a cancel keeps
            // what was chosen before.
            m_timeChip = new TimeChip(QStringLiteral("Время"), QStringLiteral("Убрать время"), this);
            m_timeChip->setObjectName(QStringLiteral("rescheduleTime"));
            m_timeChip->setTime(m_time);
            // m_time is what pop() reads, so a time shown in the chip counts once this signal has
            // copied it over.
            QObject::connect(m_timeChip, &TimeChip::timeChosen, this, [this] { m_time = m_timeChip->time(); });
            footer->addWidget(m_timeChip);
        }
        layout->addLayout(footer);
        auto* save = new AppButton(QStringLiteral("Сохранить"), AppButtonVariant::Primary, this);
        save->setObjectName(QStringLiteral("rescheduleSave"));
        // Takes the day selected at the moment of the click, not the one the sheet opened with.
        QObject::connect(save, &QAbstractButton::clicked, this, [this] { pop(m_selected); });
        layout->addWidget(save);
        // Has to follow the whole construction, since it writes to the month label, the calendar
        // and the summary, which are null until created above.
        refresh();
    }

private:
    void addPresets(QVBoxLayout* layout, QWidget* parent)
    {
        // Read once, so all presets count from the same day even if midnight passes while the rows
        // are built.
        const QDate today = QDate::currentDate();
        struct Preset
        {
            TaskGlyph glyph;
            QColor color;
            QString label;
            // Empty for the row that removes the due date.
            std::optional<QDate> day;
            QString trailing;
        };
        auto weekday = [](const QDate& day) { return formatRussianDate(day, QStringLiteral("ddd")); };
        const QDate nextWeek = presetNextWeek(today);
        const QList<Preset> presets{
            {TaskGlyph::Today, AppColors::success(), QStringLiteral("Сегодня"), today, weekday(today)},
            {TaskGlyph::Sun, AppColors::warning(), QStringLiteral("Завтра"), presetTomorrow(today), weekday(presetTomorrow(today))},
            {TaskGlyph::Weekend, AppColors::info(), QStringLiteral("На выходных"), presetWeekend(today), weekday(presetWeekend(today))},
            {TaskGlyph::FastForward, QColor(0xA9, 0x78, 0xFF), QStringLiteral("След. неделя"), nextWeek,
             capitalizeFirst(formatRussianDate(nextWeek, QStringLiteral("ddd, d MMM")))},
            {TaskGlyph::Block, AppColors::textMuted(), QStringLiteral("Без срока"), std::nullopt, QString()},
        };
        for (const Preset& preset : presets) {
            auto* row = new TaskActionRow(preset.glyph, preset.label, parent);
            row->setObjectName(QStringLiteral("preset:") + preset.label);
            row->setIconColor(preset.color);
            row->setTrailing(preset.trailing);
            row->setRowHeight(44);
            // The day is copied into the handler because the list of presets is gone once this
            // method returns.
            QObject::connect(row, &QAbstractButton::clicked, this, [this, day = preset.day] {
                // A preset finishes the sheet without the save button and still takes the chosen
                // time: with 15:00 set, "Завтра" gives tomorrow together with 15:00. The row
                // without a day closes with a result whose date is empty, which is a choice and
                // not a dismissal.
                if (day)
                    pop(*day);
                else
                    m_route.close(QVariant::fromValue(RescheduleResult{std::nullopt}));
            });
            layout->addWidget(row);
        }
    }

    void addCalendar(QVBoxLayout* outer, QWidget* body)
    {
        // The header, the weekday row and the grid take a sideways swipe as a month turn.
        auto* parent = new QWidget(body);
        parent->setObjectName(QStringLiteral("rescheduleCalendarArea"));
        auto* layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        outer->addWidget(parent);
        auto* swipe = new MonthSwipe([this](int step) {
            // Turns the page and leaves m_selected alone, so the summary keeps describing the
            // chosen day even when that day is out of sight.
            m_month = shiftMonth(m_month, step);
            refresh();
        }, parent);
        swipe->watch(parent);
        auto* header = new QHBoxLayout;
        auto* previous = new TaskSquareButton(parent);
        previous->setGlyph(TaskGlyph::ChevronLeft, AppColors::textSecondary());
        previous->setToolTip(QStringLiteral("Предыдущий месяц"));
        auto* next = new TaskSquareButton(parent);
        next->setGlyph(TaskGlyph::ChevronRight, AppColors::textSecondary());
        next->setToolTip(QStringLiteral("Следующий месяц"));
        m_monthLabel = new QLabel(parent);
        m_monthLabel->setObjectName(QStringLiteral("rescheduleMonth"));
        QFont font = AppTextStyles::body().font;
        font.setWeight(QFont::Bold);
        m_monthLabel->setFont(font);
        m_monthLabel->setAlignment(Qt::AlignCenter);
        m_monthLabel->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textPrimary().name()));
        QObject::connect(previous, &QAbstractButton::clicked, this, [this] {
            m_month = shiftMonth(m_month, -1);
            refresh();
        });
        QObject::connect(next, &QAbstractButton::clicked, this, [this] {
            m_month = shiftMonth(m_month, 1);
            refresh();
        });
        header->addWidget(previous);
        header->addWidget(m_monthLabel, 1);
        header->addWidget(next);
        layout->addLayout(header);
        auto* weekdays = new QHBoxLayout;
        weekdays->setSpacing(0);
        // Monday comes first, as in the grid. Equal stretch and no spacing give seven equal
        // columns, which line up with the cells drawn below at a seventh of the width.
        for (const char* letter : {"П", "В", "С", "Ч", "П", "С", "В"}) {
            auto* label = new QLabel(QString::fromUtf8(letter), parent);
            label->setAlignment(Qt::AlignCenter);
            label->setFont(AppTextStyles::caption().font);
            label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textMuted().name()));
            weekdays->addWidget(label, 1);
        }
        layout->addSpacing(6);
        layout->addLayout(weekdays);
        // Picking a day selects it and keeps the month on view, so a click on a spilled day of the
        // next month does not turn the page.
        m_calendar = new SheetCalendar(m_counts, [this](const QDate& day) {
            m_selected = day;
            refresh();
        }, parent);
        layout->addWidget(m_calendar);
        // The grid handles mouse releases itself, so the swipe watches it in addition to the
        // surrounding area.
        swipe->watch(m_calendar);
    }

    void refresh()
    {
        m_monthLabel->setText(capitalizeFirst(monthTitle(m_month)));
        m_calendar->show(m_month, m_selected);
        // A day without an entry counts as zero, so the summary still shows a number when no
        // counts were available.
        const int count = m_counts.value(m_selected);
        m_summary->setText(capitalizeFirst(formatRussianDate(m_selected, QStringLiteral("ddd, d MMMM"))) + QStringLiteral(" · ")
                           + QString::number(count) + QLatin1Char(' ') + russianTaskNoun(count));
    }

    // The common exit for the presets with a day and for the save button; both get the current
    // m_time joined to their day here.
    void pop(const QDate& day)
    {
        m_route.close(QVariant::fromValue(RescheduleResult{dayAtChosenTime(day, m_time)}));
    }

    ModalRoute& m_route;
    QMap<QDate, int> m_counts;
    // Decides whether the chip is created; it does not stop m_time from being used.
    bool m_allowTime;
    QDate m_selected;
    // The month on view, which need not contain m_selected.
    QDate m_month;
    std::optional<QTime> m_time;
    QLabel* m_monthLabel = nullptr;
    SheetCalendar* m_calendar = nullptr;
    QLabel* m_summary = nullptr;
    // Stays null when the time is not offered, so use it only under m_allowTime.
    TimeChip* m_timeChip = nullptr;
};

} // namespace

ModalRoute* showRescheduleSheet(QWidget* context, ProviderScope& scope, const RescheduleSheetOptions& options,
                                std::function<void(std::optional<RescheduleResult>)> onResult)
{
    // Read once when the sheet opens; missing counts only hide the dots.
    const AsyncValue<QMap<QDate, int>> counts = dueDateCountsProvider(scope);
    // While the counts are loading or have failed, an empty map stands in and the sheet opens
    // without waiting for them.
    const QMap<QDate, int> byDay = counts.hasData() ? counts.value() : QMap<QDate, int>();
    AdaptiveModalOptions modal;
    modal.isScrollControlled = true;
    modal.maxWidth = 420;
    // The options and counts are copied into the builder, so it does not depend on the caller's
    // reference or on locals of this function.
    ModalRoute* route = showAdaptiveModal(context, [options, byDay](ModalRoute& route) {
        return new RescheduleSheet(route, options, byDay);
    }, modal);
    route->onFinished(context, [onResult](const QVariant& result) {
        // The caller can tell three outcomes apart: no result for a dismissed sheet, a result
        // without a date for "Без срока", and a result with a date. Unlike the dismissal, the last
        // two call for a change.
        if (!result.isValid() || !result.canConvert<RescheduleResult>()) {
            onResult(std::nullopt);
            return;
        }
        onResult(RescheduleResult{result.value<RescheduleResult>().date});
    });
    return route;
}

} // namespace korvane
