/*
 * Builds the stack of cards on a habit's page once and refills it for each new state. The
 * constructor creates the widgets and keeps pointers to those that change; showHabit derives the
 * completion values and the score series once and hands them to one helper per card, which sets
 * texts, switches between hint and chart, and installs paint callbacks. The drop-downs do not
 * apply a choice themselves: they emit a signal, and the choice comes back as `period` or
 * `byMonth` in a later showHabit call.
 */
#include "features/habits/presentation/habit_detail_cards.h"

#include "features/habits/presentation/habit_calendar_view.h"
#include "features/habits/presentation/habit_card.h"
#include "features/habits/presentation/habit_charts.h"
#include "features/habits/presentation/habit_detail_rules.h"
#include "features/habits/presentation/habit_format.h"
#include "features/habits/presentation/habit_streak_list.h"
#include "features/habits/presentation/score_ring.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/choice_combo.h"
#include "shared/widgets/keyed_widgets.h"
#include "shared/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kScoreHeight = 190;
constexpr int kHistoryHeight = 180;
constexpr int kRingSide = 56;

// Each option's number is stored as item data, so selectValue and the signal handlers work with
// numbers and do not depend on the label's wording.
QComboBox* dropDown(const QList<std::pair<QString, int>>& options)
{
    // The application's drop-down, as in the habit form: the field look and its chevron.
    auto* box = new ChoiceCombo;
    for (const auto& [label, value] : options)
        box->addItem(label, value);
    return box;
}

void selectValue(QComboBox* box, int value)
{
    // findData gives −1 for a value that is not among the options, and the first entry is then
    // selected. Setting the index from code does not emit `activated`, so a refresh cannot trigger
    // another choice.
    box->setCurrentIndex(std::max(0, box->findData(value)));
}

QWidget* metaChip(AppIcon icon, const QString& text)
{
    auto* chip = new QWidget;
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(0, 0, 12, 0);
    row->setSpacing(6);
    row->addWidget(new AppIconView(icon, 16, AppColorToken::TextSecondary, chip));
    auto* label = new AppLabel(text, AppTextStyles::bodySmall().withColor(AppColorToken::TextSecondary), chip);
    // chipEntry finds the label by this name and uses the result without a null check, so the two
    // strings must stay the same.
    label->setObjectName(QStringLiteral("chipText"));
    row->addWidget(label);
    return chip;
}

// The first callable builds a chip, the second rewrites the text of an existing one. The second
// leaves the icon alone, so a key should always come with the same icon.
KeyedWidget chipEntry(const QString& key, AppIcon icon, const QString& text)
{
    return {key, text, [icon, text] { return metaChip(icon, text); },
            [text](QWidget* chip) { chip->findChild<QLabel*>(QStringLiteral("chipText"))->setText(text); }};
}

QLabel* mutedCentred(const QString& text, int height)
{
    auto* label = new AppLabel(text, AppTextStyles::bodySmall().withColor(AppColorToken::TextMuted));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Callers pass the same constant to the chart that takes the hint's place, so that switching
    // between them does not change the card's height.
    label->setFixedHeight(height);
    return label;
}

// Two bodies of a card of which one shows at a time: a hint without data, else the chart.
QWidget* eitherBody(QWidget* hint, QWidget* chart)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(hint);
    column->addWidget(chart);
    // A new card starts with the hint. showScore and showHistory later set both visibilities from
    // one condition, which keeps exactly one of the two shown.
    chart->hide();
    return body;
}

// The theme colours are read at the time of the call and then captured by the paint callback, so a
// chart keeps them until the next showHabit.
HabitChartColors chartColors(const QColor& habitColour)
{
    return {habitColour, AppColors::borderMuted(), AppColors::textMuted(), AppColors::textSecondary()};
}

} // namespace

HabitDetailCards::HabitDetailCards(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Cards appear from top to bottom in the order of these calls. Each is also kept in m_cards,
    // through which showHabit recolours them all.
    const auto addCard = [this, column](const QString& title, QWidget* body, QWidget* trailing = nullptr) {
        auto* card = new HabitCard(title, body, trailing, this);
        m_cards.append(card);
        column->addWidget(card);
    };

    // Header: question, frequency, reminder, target and notes.
    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(10);
    m_question = makeHabitColouredLabel(QString(), AppTextStyles::body(), header);
    headerColumn->addWidget(m_question);
    auto* chips = new QWidget(header);
    auto* wrap = new WrapLayout(chips, 8);
    wrap->setContentsMargins(0, 0, 0, 0);
    m_chips = std::make_unique<KeyedWidgets>(wrap);
    headerColumn->addWidget(chips);
    m_notes = new AppLabel(QString(), AppTextStyles::bodySmall().withColor(AppColorToken::TextSecondary), header);
    m_notes->setWordWrap(true);
    headerColumn->addWidget(m_notes);
    addCard(QString(), header);

    // Overview: the current score's ring beside its four figures.
    auto* overview = new QWidget;
    auto* overviewRow = new QHBoxLayout(overview);
    overviewRow->setContentsMargins(0, 0, 0, 0);
    overviewRow->setSpacing(16);
    m_ring = new HabitChartView(kRingSide, {}, 0, 0, overview);
    m_ring->setFixedWidth(kRingSide);
    overviewRow->addWidget(m_ring);
    // The order of the captions fixes the order of m_stats, and showOverview fills the labels by
    // index. Changing one list means changing the other.
    for (const QString& caption :
         {QStringLiteral("Результат"), QStringLiteral("Месяц"), QStringLiteral("Год"), QStringLiteral("Всего")}) {
        auto* block = new QWidget(overview);
        auto* blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(0, 0, 0, 0);
        blockColumn->setSpacing(2);
        AppTextStyle big = AppTextStyles::sectionTitle();
        big.font.setWeight(QFont::ExtraBold);
        QLabel* value = makeHabitColouredLabel(QString(), big, block);
        value->setAlignment(Qt::AlignCenter);
        blockColumn->addWidget(value);
        auto* label = new AppLabel(caption, AppTextStyles::caption().withColor(AppColorToken::TextMuted), block);
        label->setAlignment(Qt::AlignCenter);
        blockColumn->addWidget(label);
        overviewRow->addWidget(block, 1);
        m_stats.append(value);
    }
    // The last label is the total only because its caption comes last in the loop above.
    m_stats.last()->setObjectName(QStringLiteral("habitTotal"));
    addCard(QStringLiteral("Обзор"), overview);

    m_noScore = mutedCentred(QStringLiteral("Отмечайте привычку - здесь появится график"), kScoreHeight);
    m_scoreChart = new HabitChartView(kScoreHeight, {}, 6, 18);
    // The item data are the days between two points of the chart. habitScoreAxisLabels compares
    // against 7 and 365 and treats the other values alike.
    m_period = dropDown({{QStringLiteral("Неделя"), 7}, {QStringLiteral("Месяц"), 30}, {QStringLiteral("Квартал"), 91},
                         {QStringLiteral("Год"), 365}});
    m_period->setObjectName(QStringLiteral("scorePeriod"));
    // `activated` reports only the user's own choice, unlike currentIndexChanged, which would also
    // fire when selectValue sets the index during a refresh.
    connect(m_period, &QComboBox::activated, this,
            [this](int index) { Q_EMIT scorePeriodChosen(m_period->itemData(index).toInt()); });
    addCard(QStringLiteral("Результат"), eitherBody(m_noScore, m_scoreChart), m_period);

    m_noHistory = mutedCentred(QStringLiteral("Пока нет выполнений"), kHistoryHeight);
    m_historyChart = new HabitChartView(kHistoryHeight, {}, 8);
    // The values 0 and 1 stand for false and true of `byMonth`; showHistory selects by the same
    // numbers.
    m_grouping = dropDown({{QStringLiteral("Неделя"), 0}, {QStringLiteral("Месяц"), 1}});
    m_grouping->setObjectName(QStringLiteral("historyGrouping"));
    connect(m_grouping, &QComboBox::activated, this,
            [this](int index) { Q_EMIT historyByMonthChosen(m_grouping->itemData(index).toInt() == 1); });
    addCard(QStringLiteral("История"), eitherBody(m_noHistory, m_historyChart), m_grouping);

    m_calendar = new HabitCalendarView;
    addCard(QStringLiteral("Календарь"), makeHabitCalendarScroll(m_calendar));
    m_streaks = new HabitStreakList;
    addCard(QStringLiteral("Лучшие серии"), m_streaks);
    m_frequencyChart = new HabitChartView(204, {}, 8);
    addCard(QStringLiteral("Частота"), m_frequencyChart);
}

// Defined here because the header only forward-declares KeyedWidgets, and unique_ptr needs the
// complete type to delete it. Members go before the base class deletes the child widgets, so the
// wrap layout still exists when m_chips is destroyed.
HabitDetailCards::~HabitDetailCards() = default;

void HabitDetailCards::showHabit(const HabitRow& habit, const HabitValues& marks, const QDate& today, int period,
                                 bool byMonth)
{
    const QColor colour = habitColorOf(habit);
    const HabitValues completion = habitCompletionMap(habit, marks);
    // The series is built from the completion values, not from the raw marks, so it has to follow
    // them. Today is passed as noon, which keeps the result independent of the hour at which the
    // page is refreshed.
    const HabitValues series = habitScoreSeries(completion, habitFrequencyOf(habit), QDateTime(today, QTime(12, 0)));
    for (HabitCard* card : std::as_const(m_cards))
        card->setColour(colour);
    showHeader(habit, colour);
    showOverview(series, completion, today, colour);
    showScore(series, today, period, colour);
    showHistory(habit, marks, completion, byMonth, colour);
    m_calendar->setData(completion, today, colour);
    m_streaks->setStreaks(habitBestStreaks(completion), colour);
    showFrequency(completion, today, colour);
}

void HabitDetailCards::showHeader(const HabitRow& habit, const QColor& colour)
{
    m_question->setText(habit.question);
    m_question->setVisible(!habit.question.isEmpty());
    setHabitLabelColour(m_question, colour);
    QList<KeyedWidget> chips{chipEntry(QStringLiteral("frequency"), AppIcon::Repeat, habitFrequencyOf(habit).label()),
                             chipEntry(QStringLiteral("reminder"), AppIcon::Bell, formatHabitReminder(habit.reminderMinutes))};
    // Other types, and a target of zero or less, get no target chip.
    if (habit.type == 1 && habit.target > 0) {
        const QString target = (habit.targetType == 1 ? QStringLiteral("Не больше") : QStringLiteral("Не меньше")) +
                               QLatin1Char(' ') + formatHabitValue(habit.target) + QLatin1Char(' ') + habit.unit;
        // Without a unit the text ends in the space that was put before it; trimming removes that.
        chips.append(chipEntry(QStringLiteral("target"), AppIcon::Flag, target.trimmed()));
    }
    m_chips->show(chips);
    m_notes->setText(habit.notes);
    m_notes->setVisible(!habit.notes.isEmpty());
}

void HabitDetailCards::showOverview(const HabitValues& series, const HabitValues& completion, const QDate& today,
                                    const QColor& colour)
{
    const HabitOverview overview = habitOverview(series, completion, today);
    const double score = overview.score;
    const QColor track = AppColors::borderMuted();
    // The callback runs later, whenever the view is painted, so it captures its values by copy;
    // references to these locals would dangle by then.
    m_ring->setPaint([score, colour, track](QPainter& painter, const QSizeF& size) {
        paintScoreRing(painter, QRectF(QPointF(0, 0), QSizeF(kRingSide, size.height())), score, colour, track, 7, 4);
    });
    const QStringList texts{overview.scoreText, overview.monthText, overview.yearText, overview.totalText};
    // The loop runs over the labels, so `texts` must have at least as many entries as the
    // constructor made captions, four at present.
    for (int at = 0; at < m_stats.size(); ++at) {
        m_stats[at]->setText(texts.at(at));
        setHabitLabelColour(m_stats[at], colour);
    }
}

void HabitDetailCards::showScore(const HabitValues& series, const QDate& today, int period, const QColor& colour)
{
    selectValue(m_period, period);
    m_noScore->setVisible(series.isEmpty());
    m_scoreChart->setVisible(!series.isEmpty());
    // The chart is hidden at this point, so the callback from an earlier state may stay installed;
    // it is replaced before the chart is shown with data again.
    if (series.isEmpty())
        return;
    // Points and labels are computed once per state and captured, so a repaint, for example on
    // resize, only draws.
    const QList<HabitScorePoint> points = habitScorePoints(series, today, period);
    const QStringList labels = habitScoreAxisLabels(points, period);
    m_scoreChart->setPaint([points, labels, colors = chartColors(colour)](QPainter& painter, const QSizeF& size) {
        paintHabitScoreChart(painter, size, points, labels, colors);
    });
}

void HabitDetailCards::showHistory(const HabitRow& habit, const HabitValues& marks, const HabitValues& completion,
                                   bool byMonth, const QColor& colour)
{
    selectValue(m_grouping, byMonth ? 1 : 0);
    // Habits of type 1 sum the marks themselves, so marks of 3 and 5 in one week make a bar of 8;
    // others sum their completion values.
    const QList<HabitBar> bars = habitHistoryBars(habit.type == 1 ? marks : completion, byMonth);
    m_noHistory->setVisible(bars.isEmpty());
    m_historyChart->setVisible(!bars.isEmpty());
    if (bars.isEmpty())
        return;
    m_historyChart->setPaint([bars, colors = chartColors(colour)](QPainter& painter, const QSizeF& size) {
        paintHabitBarChart(painter, size, bars, colors);
    });
}

void HabitDetailCards::showFrequency(const HabitValues& completion, const QDate& today, const QColor& colour)
{
    const QList<qint64> months = habitFrequencyMonths(today);
    const QMap<int, QMap<qint64, int>> frequency = habitWeekdayFrequency(completion);
    // Starting at 1 keeps the scale handed to the painter above zero when there are no
    // completions.
    int largest = 1;
    // The maximum covers every month in the map, not just the ten in `months`, so an older, busier
    // month also sets the scale.
    for (const QMap<qint64, int>& perMonth : frequency) {
        for (int count : perMonth)
            largest = std::max(largest, count);
    }
    m_frequencyChart->setPaint([months, frequency, largest, colors = chartColors(colour)](QPainter& painter, const QSizeF& size) {
        paintHabitFrequencyChart(painter, size, months, frequency, largest, colors);
    });
}

} // namespace korvane
