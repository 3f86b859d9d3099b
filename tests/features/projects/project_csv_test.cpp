/*
 * Checks the way a project becomes a CSV file: escaping a field, formatting a date, building the
 * table from the database and saving it to disk. Fields are separated by semicolons and lines by
 * CRLF, with no line break after the last one. Saving is tested on its own with plain text,
 * including saves that fail, where the result must be false and an earlier file must survive. The
 * resource limit calls need a POSIX system.
 */
#include "features/projects/application/project_csv_exporter.h"
#include "features/projects/application/project_csv_file.h"
#include "features/projects/domain/project_csv.h"
#include "features/projects/projects_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace korvane {
namespace {

TEST(ProjectCsv, FieldsAreQuotedAndFormulasDefused)
{
    struct Case
    {
        QString field;
        QString expected;
    };
    // A field that starts with =, +, -, @, a tab or a carriage return gets an apostrophe, so that
    // a spreadsheet reads it as text and not as a formula. Quoting is a separate step for
    // semicolons, quotes and line breaks, and the apostrophe ends up inside the quotes. "\rx"
    // needs both, "\tx" only the apostrophe, and "a=b" neither, since only the first character
    // matters.
    const QList<Case> cases{
        {QStringLiteral("  просто  "), QStringLiteral("  просто  ")},
        {QStringLiteral("a;b"), QStringLiteral("\"a;b\"")},
        {QStringLiteral("он сказал \"да\""), QStringLiteral("\"он сказал \"\"да\"\"\"")},
        {QStringLiteral("две\nстроки"), QStringLiteral("\"две\nстроки\"")},
        {QStringLiteral("=SUM(A1:A3)"), QStringLiteral("'=SUM(A1:A3)")},
        {QStringLiteral("+7 999"), QStringLiteral("'+7 999")},
        {QStringLiteral("-1"), QStringLiteral("'-1")},
        {QStringLiteral("@cmd"), QStringLiteral("'@cmd")},
        {QStringLiteral("\tx"), QStringLiteral("'\tx")},
        {QStringLiteral("\rx"), QStringLiteral("\"'\rx\"")},
        {QStringLiteral("=HYPERLINK(\"a;b\")"), QStringLiteral("\"'=HYPERLINK(\"\"a;b\"\")\"")},
        {QStringLiteral("a=b"), QStringLiteral("a=b")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        EXPECT_EQ(escapeCsvField(c.field), c.expected);
    }
}

TEST(ProjectCsv, DatesShowTheTimeOnlyWhenItIsNotMidnight)
{
    // Both hour and minute must be zero for the time to be dropped: 00:05 is shown. Seconds are
    // cut off, so 12:00:30 becomes 12:00.
    const QDate day(2026, 3, 5);
    EXPECT_EQ(formatCsvDate(std::nullopt), QString());
    EXPECT_EQ(formatCsvDate(QDateTime(day, QTime(0, 0))), QStringLiteral("05.03.2026"));
    EXPECT_EQ(formatCsvDate(QDateTime(day, QTime(0, 5))), QStringLiteral("05.03.2026 00:05"));
    EXPECT_EQ(formatCsvDate(QDateTime(day, QTime(12, 0, 30))), QStringLiteral("05.03.2026 12:00"));
}

class ProjectCsvExportTest : public test::ProjectsFixture
{
};

TEST_F(ProjectCsvExportTest, ExportsLiveTasksWithSectionsAndLabels)
{
    addProject(QStringLiteral("p"), QStringLiteral("Ремонт"));
    ProjectCsvExporter exporter(db());
    const QString header = QStringLiteral("Название;Описание;Раздел;Приоритет;Срок;Дедлайн;Метки;Выполнена");
    // A project without tasks gives the header alone, with no line break after it.
    EXPECT_EQ(exporter.buildCsv(QStringLiteral("p")), header);

    addSection(QStringLiteral("s"), QStringLiteral("p"), QStringLiteral("Кухня"));
    const QString project = QStringLiteral("p");
    addTask(QStringLiteral("a"), [&](TasksCompanion& t) {
        t.title = QStringLiteral("Купить плитку; клей");
        t.projectId = project;
        t.sectionId = QStringLiteral("s");
        t.priority = qint64(1);
        t.dueDate = QDateTime(QDate(2026, 3, 5), QTime(9, 30));
    });
    // The section id points to no section, so its column stays empty and the task is still
    // exported. The note checks that fields really pass through the formula escaping.
    addTask(QStringLiteral("b"), [&](TasksCompanion& t) {
        t.projectId = project;
        t.sectionId = QStringLiteral("gone");
        t.isCompleted = true;
        t.note = QStringLiteral("=1+1");
    });
    // This archived task and the deleted one after it must both be missing from the expected
    // table.
    addTask(QStringLiteral("c"), [&](TasksCompanion& t) {
        t.projectId = project;
        t.isArchived = true;
    });
    addTask(QStringLiteral("d"), [&](TasksCompanion& t) {
        t.projectId = project;
        t.deletedAt = QDateTime::currentDateTime();
    });
    // The labels are linked as "срочно", then "дом", but expected as "дом, срочно", so the order
    // of linking does not decide the output.
    link(QStringLiteral("a"), addLabel(QStringLiteral("срочно")));
    link(QStringLiteral("a"), addLabel(QStringLiteral("дом")));

    EXPECT_EQ(exporter.buildCsv(QStringLiteral("p")),
              header + QStringLiteral("\r\n\"Купить плитку; клей\";;Кухня;P1;05.03.2026 09:30;;дом, срочно;нет")
                  + QStringLiteral("\r\nЗадача b;'=1+1;;P4;;;;да"));
}

} // namespace
} // namespace korvane

namespace korvane {
namespace {

TEST(ProjectCsvFileTest, ASaveSaysWhetherEveryByteReachedTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        const char* name;
        QString path;
        bool saved;
    };
    // On Linux /dev/full can be opened, but writing to it fails as if the disk were full. A save
    // that looked only at whether the file opened would wrongly report success.
    const QList<Case> cases{
        {"a new file", dir.filePath(QStringLiteral("new.csv")), true},
        {"no such folder", dir.filePath(QStringLiteral("missing/out.csv")), false},
        {"a device, not a file", QStringLiteral("/dev/full"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(saveCsvFile(c.path, QStringLiteral("Название;Раздел")), c.saved);
    }
    QFile written(dir.filePath(QStringLiteral("new.csv")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The text must follow the three bytes of the UTF-8 byte order mark, by which spreadsheets
    // recognise the encoding.
    EXPECT_EQ(written.readAll(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("Название;Раздел").toUtf8());
}

// The disk fills up halfway through the new table (a file size limit stands in for
// it): the save says so and the table saved before is still there, whole.
TEST(ProjectCsvFileTest, AFailedSaveLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("project.csv"));
    ASSERT_TRUE(saveCsvFile(path, QStringLiteral("Старая;таблица")));
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write fail with an error that saveCsvFile can report.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; with the hard limit left alone, the old value can be set
    // again without privileges. Eight bytes are far fewer than the 4096 characters about to be
    // saved.
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = saveCsvFile(path, QString(4096, QLatin1Char('x')));
    // The limit and the signal handler hold for the whole process, so both are put back before any
    // check can leave the test early.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_FALSE(ok);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);
    // The failed attempt must not leave a partial file beside the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("project.csv")}) << "no leftovers";
}

} // namespace
} // namespace korvane
