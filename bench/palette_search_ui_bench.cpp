// One keystroke of the command palette and one of the search page, each typed as a
// key event up to its painted result, over 10,000 tasks, 200 projects and 300 labels.
#include "app/auth_gateway.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "database/uuid.h"
#include "features/command_palette/presentation/command_palette.h"
#include "app/command_palette_launcher.h"
#include "features/search/presentation/search_screen.h"
#include "features/sync/domain/power_sync_schema.h"
#include "database/database_providers.h"
#include "shared/providers/provider_scope.h"
#include "shared/theme/app_theme.h"

#include "support/bench_database_file.h"
#include "support/bench_keys.h"
#include "support/bench_settle.h"

#include <QApplication>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace korvane;

namespace {

constexpr int kTasks = 10'000;
constexpr int kProjects = 200;
constexpr int kLabels = 300;

const char* const kWords[] = {"Подготовить", "отчёт", "Позвонить", "клиенту", "Купить", "продукты", "Оплатить",
                              "счёт",        "Написать", "письмо", "Проверить", "договор", "Записаться", "к врачу"};

// A workspace of the stated size in a file, filled once.
class Workspace
{
public:
    Workspace()
    {
        QRandomGenerator random(11);
        QStringList projects;
        m_db.transaction([&] {
            for (int p = 0; p < kProjects; ++p) {
                projects << newUuid();
                m_db.insert(m_db.projects(), ProjectsCompanion::insert(projects.last(), QStringLiteral("Проект %1 %2")
                                                                                           .arg(p)
                                                                                           .arg(QString::fromUtf8(kWords[p % 14]))));
            }
            for (int l = 0; l < kLabels; ++l)
                m_db.insert(m_db.labels(), LabelsCompanion::insert(newUuid(), QStringLiteral("метка-%1").arg(l)));
            for (int i = 0; i < kTasks; ++i) {
                TasksCompanion task = TasksCompanion::insert(
                    newUuid(), QStringLiteral("%1 %2 %3")
                                   .arg(QString::fromUtf8(kWords[random.bounded(14)]),
                                        QString::fromUtf8(kWords[random.bounded(14)]))
                                   .arg(i));
                task.priority = qint64(1 + random.bounded(4));
                if (i % 10 != 0)
                    task.projectId = projects.at(i % kProjects);
                task.isCompleted = random.bounded(3) == 0;
                m_db.insert(m_db.tasks(), task);
            }
        });
        m_scope.overrideWithValue(databaseProvider, &m_db);
    }

    ProviderScope& scope() { return m_scope; }

private:
    bench::BenchDatabaseFile m_file;
    KorvaneDatabase& m_db = m_file.db();
    ProviderScope m_scope;
};

Workspace& workspace()
{
    static Workspace instance;
    return instance;
}

using bench::typeKey;

// Lays out and paints the window now, as the next frame would.
void paintNow(QWidget& window)
{
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window.repaint();
}

void BM_PaletteKeystroke(benchmark::State& state)
{
    applyAppTheme(AppBrightness::Dark, std::nullopt);
    QWidget window;
    window.resize(1280, 800);
    window.show();
    PaletteLaunchHooks hooks;
    hooks.navigate = [](const QString&) {};
    CommandPalette* palette = showCommandPalette(workspace().scope(), &window, hooks);
    // Wait for the index of tasks, so each keystroke finds tasks as in the app.
    palette->field()->setText(QStringLiteral("под"));
    const auto foundTasks = [palette] {
        for (const PaletteCommand& command : palette->currentList()) {
            if (command.id.startsWith(QStringLiteral("task:")))
                return true;
        }
        return false;
    };
    palette->field()->setText(QStringLiteral("пров"));
    bench::settle(foundTasks);
    paintNow(window);
    // Typing one more letter, then taking it back: every step is a new query.
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        if (typed)
            typeKey(palette->field(), Qt::Key_unknown, QStringLiteral("е"));
        else
            typeKey(palette->field(), Qt::Key_Backspace);
        bench::settle(foundTasks);
        paintNow(window);
    }
    if (palette->field()->text() != QStringLiteral("пров") && palette->field()->text() != QStringLiteral("прове"))
        state.SkipWithError("the keys did not reach the field");
    palette->closePalette();
    QApplication::processEvents();
}
BENCHMARK(BM_PaletteKeystroke)->Unit(benchmark::kMillisecond);

void BM_SearchKeystrokeToPaint(benchmark::State& state)
{
    applyAppTheme(AppBrightness::Dark, std::nullopt);
    QWidget window;
    window.resize(1280, 800);
    auto* screen = new SearchScreen(workspace().scope(), {}, &window);
    screen->setGeometry(window.rect());
    window.show();
    screen->input()->setText(QStringLiteral("Поз"));
    const auto results = screen->findChild<QWidget*>(QStringLiteral("taskResults"));
    bench::settle([&] { return results->isVisible(); });
    paintNow(window);
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        if (typed)
            typeKey(screen->input(), Qt::Key_unknown, QStringLiteral("в"));
        else
            typeKey(screen->input(), Qt::Key_Backspace);
        QApplication::processEvents();
        paintNow(window);
    }
}
BENCHMARK(BM_SearchKeystrokeToPaint)->Unit(benchmark::kMillisecond);

} // namespace
