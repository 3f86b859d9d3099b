// One keystroke of the quick-add form up to its painted frame: the key typed into the
// title line, the line parsed again, its words painted, the chips brought up to date,
// and the form laid out and painted. Beside it, the parse alone of the same line
// (quick_add_parse_bench measures it apart too). Over 20 projects in a database file.
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "database/uuid.h"
#include "database/database_providers.h"
#include "features/quick_add/domain/quick_add_parser.h"
#include "features/quick_add/presentation/quick_add_dialog.h"
#include "features/quick_add/presentation/quick_add_title_field.h"
#include "features/sync/domain/power_sync_schema.h"
#include "shared/providers/provider_scope.h"
#include "shared/theme/app_theme.h"
#include "support/bench_database_file.h"
#include "support/bench_keys.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace korvane;

namespace {

const QString kLine = QStringLiteral("Позвонить врачу завтра в 10:30 #Здоровье @звонки p1");

class QuickAddData
{
public:
    QuickAddData()
    {
        m_db.transaction([&] {
            for (int p = 0; p < 20; ++p)
                m_db.insert(m_db.projects(), ProjectsCompanion::insert(newUuid(), QStringLiteral("Проект %1").arg(p)));
            // A twenty-first project bears the name that follows # in kLine, so the tag in the
            // typed line has a project of that name in the file.
            m_db.insert(m_db.projects(), ProjectsCompanion::insert(newUuid(), QStringLiteral("Здоровье")));
        });
        m_scope.overrideWithValue(databaseProvider, &m_db);
    }

    ProviderScope& scope() { return m_scope; }

private:
    bench::BenchDatabaseFile m_file;
    // Refers to the database inside m_file, so m_file has to stay declared above it. m_scope is
    // given this database's address, comes last and is therefore destroyed first.
    KorvaneDatabase& m_db = m_file.db();
    ProviderScope m_scope;
};

void typeCharacter(QWidget* field, const QChar character)
{
    // Only the space gets its own key code. Any other character travels as Key_unknown with its
    // text, so the field has to take it from the text.
    bench::typeKey(field, character == QLatin1Char(' ') ? int(Qt::Key_Space) : int(Qt::Key_unknown), QString(character));
}

void BM_QuickAddKeystrokeToPaint(benchmark::State& state)
{
    applyAppTheme(AppBrightness::Dark, std::nullopt);
    QuickAddData data;
    QWidget window;
    window.resize(1280, 800);
    auto* form = new QuickAddDialogContent(data.scope(), {}, [] {}, &window);
    form->setGeometry(QRect(QPoint(100, 100), QSize(620, 320)));
    window.show();
    QApplication::processEvents();
    QuickAddTitleField* field = form->titleField();
    qsizetype at = 0;
    for (auto _ : state) {
        // After the 51 characters of kLine the field is emptied with the clock stopped, so that
        // each timed pass holds one inserted character and not the clearing.
        if (at == kLine.size()) {
            state.PauseTiming();
            field->setText(QString());
            QApplication::processEvents();
            at = 0;
            state.ResumeTiming();
        }
        typeCharacter(field, kLine.at(at++));
        QApplication::processEvents();
        // Layout requests still queued for any widget are delivered now, and repaint() paints at
        // once where update() would only schedule it. This keeps the frame inside the iteration
        // that typed its key.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.repaint();
    }
    // The field is emptied only right before another key is typed, so at the end it must hold a
    // non-empty beginning of kLine.
    if (!kLine.startsWith(field->text()) || field->text().isEmpty())
        state.SkipWithError("the keys did not reach the title line");
}
BENCHMARK(BM_QuickAddKeystrokeToPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_QuickAddParseOnly(benchmark::State& state)
{
    const QuickAddParser parser;
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.parse(kLine, now));
}
BENCHMARK(BM_QuickAddParseOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
