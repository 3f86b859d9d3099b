/*
 * Sets up scenes for the command palette, filters, search, the syntax sheet and the display panel
 * on top of a ShellPreview. paletteStage is the common entry: it creates the shell at a route,
 * adds sample data, puts it on the stage and lets events run, and each scene then drives the real
 * widgets from there. Input goes through key events, shortcuts or widget calls, with events
 * processed in between so the interface can react before the next step.
 */
#include "palette_scenes.h"

#include "screenshot_registry.h"
#include "screenshot_stage.h"

#include "app/korvane_app.h"
#include "app/shell_preview.h"
#include "database/daos/filter_dao.h"
#include "database/daos/label_dao.h"
#include "database/daos/project_dao.h"
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "features/command_palette/presentation/command_palette.h"
#include "features/filters/domain/system_filter.h"
#include "features/filters/presentation/filter_dialogs.h"
#include "features/filters/presentation/filters_screen.h"
#include "features/quick_add/presentation/quick_add_syntax_sheet.h"
#include "features/search/domain/recent_views.h"
#include "features/settings/application/settings_repository.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/domain/task_priority.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace korvane {

namespace {

// More of a real workspace than the shell's sample: labels, saved filters, recent
// places and recently touched tasks.
void addPaletteSampleData(ShellPreview& preview)
{
    KorvaneDatabase& db = preview.database();
    // The labels come before the filters because two of the saved queries name them, @работа and
    // @покупки.
    for (const char* name : {"работа", "дом", "срочно", "покупки"})
        db.labelDao().upsertByName(QString::fromUtf8(name));
    db.filterDao().createFilter(QStringLiteral("Срочное по работе"), QStringLiteral("п1 @работа"));
    db.filterDao().createFilter(QStringLiteral("Без срока"), QStringLiteral("без-даты"));
    db.filterDao().createFilter(QStringLiteral("Покупки на неделе"), QStringLiteral("@покупки"));
    QStringList places = {QStringLiteral("/today"), QStringLiteral("/inbox"), QStringLiteral("/filters"),
                          QStringLiteral("/upcoming")};
    // Puts the project second, giving /today, /projects/<id>, /inbox, /filters, /upcoming. If no
    // project has that name, the list keeps its four fixed places.
    if (const auto work = db.projectDao().findIdByName(QStringLiteral("Работа")))
        places.insert(1, QStringLiteral("/projects/") + *work);
    SettingsRepository(db).writeValue(kRecentViewsKey, encodeRecentViews(places));
    // Touching tasks writes the activity log the recent tasks come from.
    const auto tasks = preview.scope().read(taskControllerProvider);
    const QList<TaskEntry> open = db.taskDao().allOpen();
    // The list is read once before any change, so raising priorities doesn't alter what is walked.
    // With fewer than three open tasks the loop stops early; otherwise the first gets P1 and the
    // next two P2.
    for (int i = 0; i < std::min<int>(3, open.size()); ++i)
        tasks->setPriority(open.at(i).id, i == 0 ? TaskPriority::P1 : TaskPriority::P2);
}

// The sample data is written before the shell goes on the stage, so its first appearance already
// has it. The event pass afterwards lets the page settle before a scene searches it for widgets.
ShellPreview* paletteStage(ScreenshotStage& stage, const QString& location)
{
    auto* preview = new ShellPreview(location);
    addPaletteSampleData(*preview);
    stage.setScreen(preview);
    QApplication::processEvents();
    return preview;
}

// Sends one key press per character straight to the field, so it needs no focus. "раб" makes three
// presses; the key code is unknown, and the text of the event is what gets inserted.
void typeInto(QWidget* field, const QString& text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
    }
    // Repeated so that work started in one pass, such as a search set off by typing, has another
    // chance to finish in the next.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Opens the palette through the app's shortcut instead of creating it. The result is null if none
// is open in the stage's window, so callers must check before using it.
CommandPalette* openPalette(ScreenshotStage& stage)
{
    auto* preview = paletteStage(stage, QStringLiteral("/today"));
    preview->app().triggerShortcut(ShellIntent::CommandPalette);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    return CommandPalette::current(stage.window());
}

} // namespace

void registerPaletteScreenshotScenes(ScreenshotRegistry& registry)
{
    registry.add("palette_root", [](ScreenshotStage& stage) { openPalette(stage); });
    registry.add("palette_query", [](ScreenshotStage& stage) {
        if (CommandPalette* palette = openPalette(stage))
            typeInto(palette->field(), QStringLiteral("раб"));
    });
    registry.add("palette_task", [](ScreenshotStage& stage) {
        CommandPalette* palette = openPalette(stage);
        if (!palette)
            return;
        typeInto(palette->field(), QStringLiteral("Подготовить"));
        // Runs the first task among the results for the typed word. Leaving the loop right after
        // invoke() means the list isn't walked once the command has acted on the palette. Without
        // a match the picture shows the plain results.
        for (const PaletteCommand& command : palette->currentList()) {
            if (command.id.startsWith(QStringLiteral("task:"))) {
                palette->invoke(command);
                break;
            }
        }
        QApplication::processEvents();
    });
    registry.add("filters", [](ScreenshotStage& stage) { paletteStage(stage, QStringLiteral("/filters")); });
    registry.add("filters_results", [](ScreenshotStage& stage) {
        paletteStage(stage, QStringLiteral("/filters"));
        if (auto* screen = stage.window()->findChild<FiltersScreen*>()) {
            const SystemFilter& filter = systemFilters().first();
            screen->showFilter(filter.name, filter.query);
        }
    });
    // The new filter's first step, its query typed: Enter goes on as the button does.
    registry.add("filter_query_dialog", [](ScreenshotStage& stage) {
        paletteStage(stage, QStringLiteral("/filters"));
        showFilterQueryDialog(stage.window());
        QApplication::processEvents();
        for (QLineEdit* field : stage.window()->findChildren<QLineEdit*>()) {
            // Other line edits may exist in the window, so the dialog's is recognised as the
            // visible, empty one that has focus. If none qualifies, nothing is typed.
            if (field->isVisible() && field->window() == stage.window() && field->text().isEmpty()
                && field->hasFocus()) {
                typeInto(field, QStringLiteral("p1 & сегодня"));
                break;
            }
        }
    });
    registry.add("search_idle", [](ScreenshotStage& stage) { paletteStage(stage, QStringLiteral("/search")); });
    registry.add("search_results", [](ScreenshotStage& stage) {
        paletteStage(stage, QStringLiteral("/search"));
        if (auto* input = stage.window()->findChild<QLineEdit*>(QStringLiteral("searchInput")))
            input->setText(QStringLiteral("по"));
        QApplication::processEvents();
    });
    registry.add("syntax_sheet", [](ScreenshotStage& stage) {
        paletteStage(stage, QStringLiteral("/today"));
        showQuickAddSyntaxSheet(stage.window());
    });
    registry.add("display_panel", [](ScreenshotStage& stage) {
        // The Today page's own "Отображение" button.
        auto* preview = paletteStage(stage, QStringLiteral("/today"));
        // click() acts as a press and release would, so the button's own handler opens the panel.
        if (auto* button = preview->findChild<QAbstractButton*>(QStringLiteral("displayButton")))
            button->click();
    });
}

} // namespace korvane
