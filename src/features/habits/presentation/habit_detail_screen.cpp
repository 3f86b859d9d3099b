#include "features/habits/presentation/habit_detail_screen.h"

#include "features/habits/application/habit_controller.h"
#include "features/habits/presentation/habit_charts.h"
#include "features/habits/presentation/habit_detail_rules.h"
#include "features/habits/presentation/habit_dialogs.h"
#include "features/habits/presentation/habit_format.h"
#include "features/habits/presentation/score_ring.h"
#include "shared/widgets/popup_menu.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/choice_combo.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/wrap_layout.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kMaxColumnWidth = 760;

// A label in an arbitrary colour (the habit's), which the theme's tokens cannot name.
QLabel* colouredLabel(const QString& text, const AppTextStyle& style, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(style.font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    label->setWordWrap(true);
    return label;
}

// A rounded panel in the surface colour; a title in the habit colour when given, with an
// optional control at the right end of the title row.
QWidget* card(const QString& title, const QColor& colour, QWidget* trailing, QWidget* body, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("habitCard"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#habitCard { background: %1; border-radius: 14px; }").arg(AppColors::surface().name()));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(12);
    if (!title.isEmpty()) {
        auto* heading = new QHBoxLayout;
        AppTextStyle style = AppTextStyles::sectionTitle();
        style.font.setWeight(QFont::Bold);
        heading->addWidget(colouredLabel(title, style, colour, panel), 1);
        if (trailing)
            heading->addWidget(trailing);
        column->addLayout(heading);
    }
    body->setParent(panel);
    column->addWidget(body);
    return panel;
}

QComboBox* dropDown(const QList<std::pair<QString, int>>& options, int selected, std::function<void(int)> onChoose,
                    QWidget* parent)
{
    // The application's drop-down, as in the habit form: the field look and its chevron.
    auto* box = new ChoiceCombo(parent);
    for (const auto& [label, value] : options)
        box->addItem(label, value);
    box->setCurrentIndex(std::max(0, box->findData(selected)));
    QObject::connect(box, &QComboBox::activated, box, [box, onChoose](int index) { onChoose(box->itemData(index).toInt()); });
    return box;
}

QWidget* metaChip(AppIcon icon, const QString& text, QWidget* parent)
{
    auto* chip = new QWidget(parent);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(0, 0, 12, 0);
    row->setSpacing(6);
    auto* iconView = new AppIconView(icon, 16, AppColorToken::TextSecondary, chip);
    row->addWidget(iconView);
    row->addWidget(new AppLabel(text, AppTextStyles::bodySmall().withColor(AppColorToken::TextSecondary), chip));
    return chip;
}

QLabel* mutedCentred(const QString& text, QWidget* parent)
{
    auto* label = new AppLabel(text, AppTextStyles::bodySmall().withColor(AppColorToken::TextMuted), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

HabitChartColors chartColors(const QColor& habitColour)
{
    return {habitColour, AppColors::borderMuted(), AppColors::textMuted(), AppColors::textSecondary()};
}

// The current score's ring beside its four figures.
QWidget* overviewBody(const HabitOverview& overview, const QColor& colour)
{
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    const double score = overview.score;
    const QColor track = AppColors::borderMuted();
    row->addWidget(new HabitChartView(
        56, [score, colour, track](QPainter& painter, const QSizeF& size) {
            paintScoreRing(painter, QRectF(QPointF(0, 0), QSizeF(56, size.height())), score, colour, track, 7, 4);
        }, 0, 0, body));
    row->itemAt(0)->widget()->setFixedWidth(56);
    const auto stat = [&](const QString& number, const QString& caption) {
        auto* block = new QWidget(body);
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        AppTextStyle big = AppTextStyles::sectionTitle();
        big.font.setWeight(QFont::ExtraBold);
        auto* value = colouredLabel(number, big, colour, block);
        value->setAlignment(Qt::AlignCenter);
        column->addWidget(value);
        auto* label = new AppLabel(caption, AppTextStyles::caption().withColor(AppColorToken::TextMuted), block);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        row->addWidget(block, 1);
    };
    stat(overview.scoreText, QStringLiteral("Результат"));
    stat(overview.monthText, QStringLiteral("Месяц"));
    stat(overview.yearText, QStringLiteral("Год"));
    stat(overview.totalText, QStringLiteral("Всего"));
    return body;
}

// Twenty weeks of day cells, oldest on the left, then the weekday names.
class HabitCalendarView : public QWidget
{
public:
    static constexpr int kCell = 26;

    HabitCalendarView(const HabitValues& completion, const QDate& today, const QColor& colour)
        : m_completion(completion)
        , m_today(today)
        , m_colour(colour)
        , m_mondays(habitCalendarMondays(today))
    {
        setFixedSize(int(m_mondays.size()) * kCell + 8 + kCell, headerHeight() + 7 * kCell);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font = AppTextStyles::baseFont();
        font.setPixelSize(10);
        painter.setFont(font);
        for (int c = 0; c < m_mondays.size(); ++c) {
            const int x = c * kCell;
            painter.setPen(AppColors::textMuted());
            painter.drawText(QRect(x + 1, 0, kCell * 4, headerHeight()), Qt::AlignLeft | Qt::AlignVCenter,
                             habitCalendarHeading(c, m_mondays[c]));
            for (int d = 0; d < 7; ++d) {
                const QDate day = m_mondays[c].addDays(d);
                const QRectF cell(x + 1, headerHeight() + d * kCell + 1, 24, 24);
                const bool done = m_completion.value(dateKeyFor(day), 0.0) > 0;
                painter.setPen(Qt::NoPen);
                painter.setBrush(done ? m_colour : AppColors::surfaceHover());
                painter.drawRoundedRect(cell, 6, 6);
                QColor digits = done ? AppColors::bg() : AppColors::textSecondary();
                if (!done && day > m_today) {
                    digits = AppColors::textMuted();
                    digits.setAlphaF(0.45f);
                }
                painter.setPen(digits);
                painter.drawText(cell, Qt::AlignCenter, QString::number(day.day()));
            }
        }
        const int labelsX = int(m_mondays.size()) * kCell + 8;
        painter.setPen(AppColors::textMuted());
        for (int d = 0; d < 7; ++d)
            painter.drawText(QRect(labelsX, headerHeight() + d * kCell, kCell, kCell), Qt::AlignCenter, habitWeekdayName(d + 1));
    }

private:
    static int headerHeight() { return 18; }

    HabitValues m_completion;
    QDate m_today;
    QColor m_colour;
    QList<QDate> m_mondays;
};

QWidget* calendarBody(const HabitValues& completion, const QDate& today, const QColor& colour)
{
    QScrollArea* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* calendar = new HabitCalendarView(completion, today, colour);
    scroll->setWidget(calendar);
    scroll->setFixedHeight(calendar->height() + 14);
    // Start at the current week, which sits at the right end.
    QTimer::singleShot(0, scroll, [scroll] { scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum()); });
    return scroll;
}

// One best streak: its first day, a pill sized by its share of the longest, its last day.
class StreakRow : public QWidget
{
public:
    StreakRow(const HabitStreak& streak, int longest, const QColor& colour)
        : m_streak(streak)
        , m_longest(std::max(1, longest))
        , m_colour(colour)
    {
        setFixedHeight(24);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QLocale russian(QLocale::Russian);
        painter.setFont(AppTextStyles::caption().font);
        painter.setPen(AppColors::textSecondary());
        painter.drawText(QRect(0, 0, 92, height()), Qt::AlignRight | Qt::AlignVCenter,
                         russian.toString(m_streak.start.date(), QStringLiteral("d MMM y")));
        const int barLeft = 100;
        const int available = width() - barLeft - 8 - 92;
        const double share = std::clamp(double(m_streak.length) / m_longest, 0.18, 1.0);
        const QRectF pill(barLeft, 2, available * share, 20);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawRoundedRect(pill, 10, 10);
        painter.setPen(AppColors::bg());
        painter.drawText(pill, Qt::AlignCenter, QString::number(m_streak.length));
        painter.setPen(AppColors::textSecondary());
        painter.drawText(QRect(int(pill.right()) + 8, 0, 92, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         russian.toString(m_streak.end.date(), QStringLiteral("d MMM y")));
    }

private:
    HabitStreak m_streak;
    int m_longest;
    QColor m_colour;
};

QWidget* streaksBody(const HabitValues& completion, const QColor& colour)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const QList<HabitStreak> streaks = habitBestStreaks(completion);
    if (streaks.isEmpty()) {
        column->addWidget(new AppLabel(QStringLiteral("Серии появятся после первых выполнений подряд"),
                                       AppTextStyles::bodySmall().withColor(AppColorToken::TextMuted), body));
        return body;
    }
    for (const HabitStreak& streak : streaks)
        column->addWidget(new StreakRow(streak, streaks.first().length, colour));
    return body;
}

} // namespace

HabitDetailScreen::HabitDetailScreen(ProviderScope& scope, const QString& habitId, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_controller(*scope.read(habitControllerProvider))
    , m_id(habitId)
{
    setObjectName(QStringLiteral("habitDetailScreen"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_habit = habitByIdProvider.watch(scope, habitId);
    m_marks = habitMarksForProvider.watch(scope, habitId);
    connect(m_habit.get(), &LiveValueBase::changed, this, &HabitDetailScreen::scheduleRebuild);
    connect(m_marks.get(), &LiveValueBase::changed, this, &HabitDetailScreen::scheduleRebuild);
    rebuild();
}

void HabitDetailScreen::setToday(const std::optional<QDate>& today)
{
    m_today = today;
    rebuild();
}

void HabitDetailScreen::setScorePeriod(int days)
{
    m_period = days;
    rebuild();
}

void HabitDetailScreen::setHistoryByMonth(bool byMonth)
{
    m_byMonth = byMonth;
    rebuild();
}

QDate HabitDetailScreen::today() const
{
    return m_today.value_or(QDate::currentDate());
}

void HabitDetailScreen::scheduleRebuild()
{
    // The habit and its marks often change in the same turn: build once for both.
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildPending = false;
        rebuild();
    });
}

void HabitDetailScreen::rebuild()
{
    // Keep the reading position across live updates.
    int scrolled = 0;
    if (m_content) {
        if (auto* scroll = m_content->findChild<QScrollArea*>(QStringLiteral("habitDetailScroll")))
            scrolled = scroll->verticalScrollBar()->value();
        m_content->deleteLater();
        m_content->hide();
    }
    m_content = new QWidget(this);
    // Cards fit any width; never let the screen push the window wider.
    m_content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const std::optional<HabitRow> habit = m_habit->value().hasData() ? m_habit->value().value() : std::nullopt;
    column->addWidget(buildBar(habit));
    if (habit) {
        const HabitValues marks = m_marks->value().hasData() ? m_marks->value().value() : HabitValues{};
        QWidget* cards = buildCards(*habit, marks);
        QScrollArea* scroll = makeCentredScrollPage(cards, kMaxColumnWidth, QMargins(24, 8, 24, 32));
        scroll->setObjectName(QStringLiteral("habitDetailScroll"));
        scroll->setParent(m_content);
        column->addWidget(scroll, 1);
        QTimer::singleShot(0, scroll, [scroll, scrolled] { scroll->verticalScrollBar()->setValue(scrolled); });
    } else {
        column->addStretch(1);
    }
    m_layout->addWidget(m_content);
}

QWidget* HabitDetailScreen::buildBar(const std::optional<HabitRow>& habit)
{
    auto* bar = new QWidget(m_content);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 12, 12, 8);
    row->setSpacing(4);
    auto* back = new AppIconButton(AppIcon::ArrowBack, QStringLiteral("Назад"), bar);
    connect(back, &QAbstractButton::clicked, this, [this] { Q_EMIT navigationRequested(QStringLiteral("/habits")); });
    row->addWidget(back);
    if (!habit) {
        row->addStretch(1);
        return bar;
    }
    auto* title = new AppLabel(habit->name, AppTextStyles::sectionTitle(), bar);
    title->setTextInteractionFlags(Qt::NoTextInteraction);
    row->addWidget(title, 1);
    auto* edit = new AppIconButton(AppIcon::Edit, QStringLiteral("Изменить"), bar);
    connect(edit, &QAbstractButton::clicked, this,
            [this] { Q_EMIT navigationRequested(QStringLiteral("/habits/") + m_id + QStringLiteral("/edit")); });
    row->addWidget(edit);
    auto* more = new AppIconButton(AppIcon::MoreVertical, QStringLiteral("Ещё"), bar);
    const bool archived = habit->isArchived;
    connect(more, &QAbstractButton::clicked, this, [this, more, archived] {
        QMenu menu;
        QAction* archive = menu.addAction(archived ? QStringLiteral("Вернуть из архива") : QStringLiteral("В архив"));
        QAction* remove = menu.addAction(QStringLiteral("Удалить"));
        QAction* chosen = execPopupMenu(menu, this, more->mapToGlobal(QPoint(0, more->height())));
        if (chosen == archive)
            archiveOrRestore();
        else if (chosen == remove)
            confirmDelete();
    });
    row->addWidget(more);
    return bar;
}

QWidget* HabitDetailScreen::buildCards(const HabitRow& habit, const HabitValues& marks)
{
    const QDate day = today();
    const QDateTime now(day, QTime(12, 0));
    const QColor colour = habitColorOf(habit);
    const HabitValues completion = habitCompletionMap(habit, marks);
    const HabitValues series = habitScoreSeries(completion, habitFrequencyOf(habit), now);
    const HabitChartColors colors = chartColors(colour);

    auto* cards = new QWidget;
    auto* column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // Header: question, frequency, reminder, target and notes.
    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(10);
    if (!habit.question.isEmpty())
        headerColumn->addWidget(colouredLabel(habit.question, AppTextStyles::body(), colour, header));
    auto* chips = new QWidget(header);
    auto* wrap = new WrapLayout(chips, 8);
    wrap->setContentsMargins(0, 0, 0, 0);
    wrap->addWidget(metaChip(AppIcon::Repeat, habitFrequencyOf(habit).label(), chips));
    wrap->addWidget(metaChip(AppIcon::Bell, formatHabitReminder(habit.reminderMinutes), chips));
    if (habit.type == 1 && habit.target > 0) {
        const QString target = (habit.targetType == 1 ? QStringLiteral("Не больше") : QStringLiteral("Не меньше")) +
                               QLatin1Char(' ') + formatHabitValue(habit.target) + QLatin1Char(' ') + habit.unit;
        wrap->addWidget(metaChip(AppIcon::Flag, target.trimmed(), chips));
    }
    headerColumn->addWidget(chips);
    if (!habit.notes.isEmpty()) {
        auto* notes = new AppLabel(habit.notes, AppTextStyles::bodySmall().withColor(AppColorToken::TextSecondary), header);
        notes->setWordWrap(true);
        headerColumn->addWidget(notes);
    }
    column->addWidget(card(QString(), colour, nullptr, header, cards));

    column->addWidget(card(QStringLiteral("Обзор"), colour, nullptr, overviewBody(habitOverview(series, completion, day), colour), cards));

    QWidget* scoreBody = nullptr;
    if (series.isEmpty()) {
        scoreBody = mutedCentred(QStringLiteral("Отмечайте привычку - здесь появится график"), nullptr);
        scoreBody->setFixedHeight(190);
    } else {
        const QList<HabitScorePoint> points = habitScorePoints(series, day, m_period);
        const QStringList labels = habitScoreAxisLabels(points, m_period);
        scoreBody = new HabitChartView(190, [points, labels, colors](QPainter& painter, const QSizeF& size) {
            paintHabitScoreChart(painter, size, points, labels, colors);
        }, 6, 18);
    }
    auto* period = dropDown({{QStringLiteral("Неделя"), 7}, {QStringLiteral("Месяц"), 30}, {QStringLiteral("Квартал"), 91},
                             {QStringLiteral("Год"), 365}},
                            m_period, [this](int value) { QTimer::singleShot(0, this, [this, value] { setScorePeriod(value); }); },
                            nullptr);
    period->setObjectName(QStringLiteral("scorePeriod"));
    column->addWidget(card(QStringLiteral("Результат"), colour, period, scoreBody, cards));

    const QList<HabitBar> bars = habitHistoryBars(habit.type == 1 ? marks : completion, m_byMonth);
    QWidget* historyBody = nullptr;
    if (bars.isEmpty()) {
        historyBody = mutedCentred(QStringLiteral("Пока нет выполнений"), nullptr);
        historyBody->setFixedHeight(180);
    } else {
        historyBody = new HabitChartView(180, [bars, colors](QPainter& painter, const QSizeF& size) {
            paintHabitBarChart(painter, size, bars, colors);
        }, 8);
    }
    auto* grouping = dropDown({{QStringLiteral("Неделя"), 0}, {QStringLiteral("Месяц"), 1}}, m_byMonth ? 1 : 0,
                              [this](int value) { QTimer::singleShot(0, this, [this, value] { setHistoryByMonth(value == 1); }); },
                              nullptr);
    grouping->setObjectName(QStringLiteral("historyGrouping"));
    column->addWidget(card(QStringLiteral("История"), colour, grouping, historyBody, cards));

    column->addWidget(card(QStringLiteral("Календарь"), colour, nullptr, calendarBody(completion, day, colour), cards));
    column->addWidget(card(QStringLiteral("Лучшие серии"), colour, nullptr, streaksBody(completion, colour), cards));

    const QList<qint64> months = habitFrequencyMonths(day);
    const QMap<int, QMap<qint64, int>> frequency = habitWeekdayFrequency(completion);
    int largest = 1;
    for (const QMap<qint64, int>& perMonth : frequency) {
        for (int count : perMonth)
            largest = std::max(largest, count);
    }
    auto* frequencyBody = new HabitChartView(204, [months, frequency, largest, colors](QPainter& painter, const QSizeF& size) {
        paintHabitFrequencyChart(painter, size, months, frequency, largest, colors);
    }, 8);
    column->addWidget(card(QStringLiteral("Частота"), colour, nullptr, frequencyBody, cards));
    return cards;
}

void HabitDetailScreen::archiveOrRestore()
{
    if (!m_habit->value().hasData() || !m_habit->value().value())
        return;
    const bool archived = !m_habit->value().value()->isArchived;
    try {
        m_controller.setArchived(m_id, archived);
    } catch (const std::exception& failure) {
        const auto* userFacing = dynamic_cast<const UserFacingError*>(&failure);
        AppSnack::show(this, userFacing ? userFacing->message() : QStringLiteral("Не удалось сохранить изменения"));
        return;
    }
    AppSnack::show(this, archived ? QStringLiteral("Привычка в архиве") : QStringLiteral("Привычка возвращена"));
}

void HabitDetailScreen::confirmDelete()
{
    if (!m_habit->value().hasData() || !m_habit->value().value())
        return;
    confirmHabitDelete(this, *m_habit->value().value())->onFinished(this, [this](const QVariant& result) {
        if (!result.toBool())
            return;
        try {
            m_controller.deleteHabit(m_id);
        } catch (const std::exception& failure) {
            const auto* userFacing = dynamic_cast<const UserFacingError*>(&failure);
            AppSnack::show(this, userFacing ? userFacing->message() : QStringLiteral("Не удалось удалить привычку"));
            return;
        }
        Q_EMIT navigationRequested(QStringLiteral("/habits"));
    });
}

} // namespace korvane
