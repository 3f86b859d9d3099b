// The reference the real start is measured against: a bare Qt window with a list
// view over the titles of every task of FILE, read with one query. Prints the line
// the app prints once its rows are painted, after its own first painted frame, and
// runs until it is ended, so that its memory can be read as the app's is.
#include "app/start_report.h"
#include "database/sqlite/connection.h"
#include "database/sqlite/statement.h"

#include <QApplication>
#include <QListView>
#include <QStringListModel>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

// Prints the line once the frame being painted has been flushed.
class PaintReport : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_reported) {
            m_reported = true;
            QTimer::singleShot(0, this, [] {
                std::printf("%s\n", korvane::StartReport::kLine);
                std::fflush(stdout);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_reported = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", ":/etc/localtime");
        tzset();
    }
    QApplication app(argc, argv);
    korvane::Connection connection(QApplication::arguments().value(1));
    QStringList titles;
    korvane::Statement query(connection, QStringLiteral("SELECT title FROM sync_data__tasks ORDER BY priority, due_date, sort_order"));
    while (query.step())
        titles << query.text(0);
    QStringListModel model(titles);
    QListView window;
    window.setUniformItemSizes(true);
    window.setModel(&model);
    window.resize(1280, 800);
    PaintReport report;
    window.viewport()->installEventFilter(&report);
    window.show();
    return QApplication::exec();
}
