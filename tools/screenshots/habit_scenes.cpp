/*
 * Builds the habit scenes from a small table of sample habits and a year of generated marks. Each
 * scene creates its own preview at a route through habitPreview, which attaches seedHabits unless
 * an empty database is wanted. The sheet, menu and dialog scenes first set the habits page as the
 * screen and then open their window over it. Routes to a single habit rely on the ids in the
 * sample table.
 */
#include "habit_scenes.h"

#include "app/shell_preview.h"
#include "database/daos/habit_dao.h"
#include "database/korvane_database.h"
#include "features/habits/domain/date_key.h"
#include "features/habits/presentation/habit_dialogs.h"
#include "screenshot_registry.h"
#include "screenshot_stage.h"

#include <QTimer>

#include <random>

namespace korvane {

namespace {

// One row of sample data, filled by position, so the field order must match the initialisers in
// sampleHabits. Text is kept as UTF-8 and converted during seeding.
struct SampleHabit
{
    const char* id;
    const char* name;
    const char* question;
    const char* color;
    // Type 1 gets a varying amount per marked day; type 0 gets exactly 1.0.
    int type;
    const char* unit;
    double target;
    int numerator;
    int denominator;
    // An empty value is passed on as it is and leaves the habit without a reminder.
    std::optional<qint64> reminder;
    double doneShare;  // how often a day is marked
    double amount;     // the usual amount of a measurable habit
};

// The list is built on first use and kept for the whole run, so the returned reference stays
// valid. The ids also appear in the scene routes below and must change together with them.
const QList<SampleHabit>& sampleHabits()
{
    static const QList<SampleHabit> habits{
        {"habit-run", "Бег", "Сколько км вы пробежали сегодня?", "#4D8DFF", 1, "км", 5, 3, 7, 420, 0.45, 5.5},
        {"habit-exercise", "Зарядка", "Вы сделали зарядку?", "#2BB673", 0, "", 0, 1, 1, 480, 0.8, 1},
        {"habit-reading", "Чтение перед сном", "Сколько страниц прочитали?", "#A978FF", 1, "стр.", 20, 1, 1, 1290, 0.6, 24},
        {"habit-water", "Вода", "", "#14B8A6", 1, "стак.", 8, 1, 1, std::nullopt, 0.7, 7},
        {"habit-sugar", "Без сладкого", "Обошлись без сладкого?", "#FF8A4D", 0, "", 0, 5, 7, std::nullopt, 0.55, 1},
    };
    return habits;
}

// A year of marks, drawn from a fixed seed so every picture shows the same data.
void seedHabits(KorvaneDatabase& db)
{
    // One generator serves all habits in turn. Adding a habit, reordering the list or changing the
    // number of days shifts the draws, and so the marks, of every habit that follows.
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    // Marks are counted back from the current day, so the pattern moves along with the calendar.
    const QDate today = QDate::currentDate();
    qint64 order = 0;
    for (const SampleHabit& sample : sampleHabits()) {
        HabitsCompanion habit = HabitsCompanion::insert(QString::fromUtf8(sample.id), QString::fromUtf8(sample.name));
        habit.question = QString::fromUtf8(sample.question);
        habit.color = QString::fromUtf8(sample.color);
        habit.type = sample.type;
        habit.unit = QString::fromUtf8(sample.unit);
        habit.target = sample.target;
        habit.freqNumerator = sample.numerator;
        habit.freqDenominator = sample.denominator;
        habit.reminderMinutes = sample.reminder;
        habit.sortOrder = order++;
        // The habit row goes in before its marks, which refer to it by id.
        db.insert(db.habits(), habit);
        // Day 0 is today and day 364 the oldest.
        for (int back = 0; back < 365; ++back) {
            // Recent weeks are steadier than the start of the year.
            const double share = std::min(0.95, sample.doneShare + (back < 60 ? 0.15 : 0.0));
            // A draw above the share leaves the day unmarked. For the run the share is 0.45 + 0.15
            // = 0.60 in the latest 60 days and 0.45 before; the cap of 0.95 keeps room for a
            // missed day.
            if (draw(generator) > share)
                continue;
            // Kilometres in halves, everything else in whole units.
            const double step = QString::fromUtf8(sample.unit) == QLatin1String("км") ? 2 : 1;
            // The second draw scales the usual amount by 0.5 up to 1.5. For the run, a draw of 0.3
            // gives 5.5 * 0.8 * 2 = 8.8, rounded to 9 and halved to 4.5 km. Other units use step
            // 1, so water gives 7 * 0.8 = 5.6, rounded to 6.
            const double value = sample.type == 1 ? std::round(sample.amount * (0.5 + draw(generator)) * step) / step : 1.0;
            db.habitDao().setMark(QString::fromUtf8(sample.id), dateKeyFor(today.addDays(-back)), value);
        }
    }
}

// Without habits the seed option keeps its default, which is how the empty table scene gets its
// state.
ShellPreview* habitPreview(const QString& location, bool withHabits = true)
{
    ShellPreviewOptions options;
    if (withHabits)
        options.seed = &seedHabits;
    return new ShellPreview(location, options);
}

} // namespace

void registerHabitScreenshotScenes(ScreenshotRegistry& registry)
{
    registry.add("habits_table", [](ScreenshotStage& stage) { stage.setScreen(habitPreview(QStringLiteral("/habits"))); });
    registry.add("habits_empty", [](ScreenshotStage& stage) { stage.setScreen(habitPreview(QStringLiteral("/habits"), false)); });
    registry.add("habit_detail", [](ScreenshotStage& stage) {
        stage.setScreen(habitPreview(QStringLiteral("/habits/habit-run")));
    });
    registry.add("habit_detail_full", [](ScreenshotStage& stage) {
        stage.setScreen(habitPreview(QStringLiteral("/habits/habit-exercise")));
        // Comes after setScreen, since there has to be a screen whose content can set the height.
        stage.growToContent();
    });
    registry.add("habit_form_new", [](ScreenshotStage& stage) {
        stage.setScreen(habitPreview(QStringLiteral("/habits/new?type=measurable")));
    });
    registry.add("habit_form_edit", [](ScreenshotStage& stage) {
        stage.setScreen(habitPreview(QStringLiteral("/habits/habit-exercise/edit")));
    });
    registry.add("habit_type_sheet", [](ScreenshotStage& stage) {
        stage.setScreen(habitPreview(QStringLiteral("/habits")));
        showHabitTypeSheet(stage.window());
    });
    registry.add("habit_menu", [](ScreenshotStage& stage) {
        stage.setScreen(habitPreview(QStringLiteral("/habits")));
        // The row is filled by hand and not read from the database, so only the fields set here
        // carry sample values.
        HabitRow habit;
        habit.name = QStringLiteral("Бег");
        showHabitMenu(stage.window(), habit);
    });
    registry.add("habit_value_dialog", [](ScreenshotStage& stage) {
        stage.setScreen(habitPreview(QStringLiteral("/habits")));
        HabitRow habit;
        habit.name = QStringLiteral("Бег");
        habit.unit = QStringLiteral("км");
        // The value 4.5 matches the half-kilometre steps of the seeded marks.
        showHabitValueDialog(stage.window(), habit, 4.5);
    });
}

} // namespace korvane
