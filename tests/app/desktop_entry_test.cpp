/*
 * Installs the build into a temporary directory, parses the desktop entry found there and checks
 * it against the installed files and the program's own argument reader. The fixture repeats the
 * installation for each of its tests, which then work from the parsed groups. Commands taken from
 * the entry are stripped of field codes and passed to StartArguments, tying what the desktop
 * launches to what the program understands. The last test needs no installation and checks that
 * reader alone.
 */
#include "app/start_arguments.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using Groups = QHash<QString, QHash<QString, QString>>;

// The groups of a desktop entry with their keys ("[Desktop Entry]", "[Desktop Action x]").
Groups readDesktopEntry(const QString& path)
{
    // A file that cannot be opened gives no groups, which SetUp turns into a failure by requiring
    // the main group.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    Groups groups;
    QString group;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Dropping both brackets leaves the group's name: "[Desktop Action quick-add]" has 26
        // characters, and the 24 from index 1 are kept.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        // Only the first equals sign separates, so "Exec=korvane --route=/today" keeps "korvane
        // --route=/today" as its value. A line with no equals sign (-1) or with an empty key (0)
        // is dropped.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            groups[group].insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return groups;
}

// Lists in a desktop entry may end with a semicolon; skipping empty parts makes "quick-add;" one
// item, not two.
QStringList listOf(const QString& value)
{
    return value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// The build installed into a directory of the test's own, as a package would lay it out.
class DesktopEntryTest : public testing::Test
{
protected:
    // A failed assertion here is fatal, so the test body does not run on a missing or
    // half-finished installation.
    void SetUp() override
    {
        ASSERT_TRUE(prefix.isValid());
        QProcess install;
        // Error output is merged into standard output so that the readAll in the exit code check
        // below shows why an installation failed.
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(KORVANE_CMAKE_COMMAND),
                      {QStringLiteral("--install"), QStringLiteral(KORVANE_BUILD_DIR), QStringLiteral("--prefix"),
                       prefix.path()});
        // The exit code is meaningful only once the process has ended; this also fails if CMake
        // could not be started.
        ASSERT_TRUE(install.waitForFinished(60000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
        entry = readDesktopEntry(installed(QStringLiteral("share/applications/korvane.desktop")));
        ASSERT_TRUE(entry.contains(QStringLiteral("Desktop Entry")));
    }

    QString installed(const QString& path) const { return QDir(prefix.path()).filePath(path); }
    // Looking up an absent key gives an empty string, so a missing entry shows up as a failed
    // expectation.
    QHash<QString, QString> main() const { return entry.value(QStringLiteral("Desktop Entry")); }

    // The program and its arguments of an Exec line, without field codes such as %u.
    QStringList commandOf(const QString& exec) const
    {
        // Splitting respects double quotes, so a quoted path with spaces stays one word. Only
        // words that begin with a percent sign are removed: "korvane %u" becomes just "korvane".
        QStringList words = QProcess::splitCommand(exec);
        words.removeIf([](const QString& word) { return word.startsWith(QLatin1Char('%')); });
        return words;
    }

    // The directory and everything installed in it are removed when the fixture is destroyed at
    // the end of each test.
    QTemporaryDir prefix;
    Groups entry;
};

TEST_F(DesktopEntryTest, TheEntryStartsTheInstalledProgramAndHandlesKorvaneLinks)
{
    EXPECT_EQ(main().value(QStringLiteral("Type")), QStringLiteral("Application"));
    EXPECT_EQ(main().value(QStringLiteral("Name")), QStringLiteral("Korvane"));
    const QStringList command = commandOf(main().value(QStringLiteral("Exec")));
    ASSERT_FALSE(command.isEmpty());
    // The first word is joined to bin/, so Exec has to name the program without a path.
    EXPECT_TRUE(QFile::exists(installed(QStringLiteral("bin/") + command.first())));
    // A link the desktop opens arrives as the argument.
    EXPECT_TRUE(main().value(QStringLiteral("Exec")).contains(QStringLiteral("%u")));
    EXPECT_TRUE(listOf(main().value(QStringLiteral("MimeType"))).contains(QStringLiteral("x-scheme-handler/korvane")));
    // The list starts with the program, as a real command line does, and the link stands where the
    // desktop would put it in place of %u.
    EXPECT_EQ(StartArguments::read({command.first(), QStringLiteral("korvane://today")}).message,
              QStringLiteral("korvane://today"));
}

TEST_F(DesktopEntryTest, TheIconNameResolvesInTheInstalledHicolorTheme)
{
    const QString name = main().value(QStringLiteral("Icon"));
    ASSERT_FALSE(name.isEmpty());
    EXPECT_TRUE(QFile::exists(installed(QStringLiteral("share/icons/hicolor/scalable/apps/") + name + QStringLiteral(".svg"))));
    // Both %1 markers take the same number, so 16 gives the directory 16x16.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(QFile::exists(installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/").arg(size) + name
                                            + QStringLiteral(".png"))));
    }

    // Looked up by name the way a desktop does: the hicolor theme's index comes
    // from the system, its icons from every data directory.
    const QString systemIcons = QStringLiteral("/usr/share/icons");
    // The skip comes after the file checks, which need no system theme, and before the
    // process-wide icon settings are changed, so leaving here has nothing to restore.
    if (!QFile::exists(systemIcons + QStringLiteral("/hicolor/index.theme")))
        GTEST_SKIP() << "the hicolor icon theme is not installed";
    // Search paths and theme name belong to the whole process, so they are saved for the tests
    // that run later. The checks before the restore are non-fatal, because a fatal one would
    // return early and leave the test's theme in place.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QIcon::setThemeSearchPaths({installed(QStringLiteral("share/icons")), systemIcons});
    QIcon::setThemeName(QStringLiteral("hicolor"));
    const QIcon icon = QIcon::fromTheme(name);
    EXPECT_FALSE(icon.isNull());
    EXPECT_FALSE(icon.pixmap(48).isNull());
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);
}

TEST_F(DesktopEntryTest, TheQuickTaskActionAsksTheAppForQuickAdd)
{
    ASSERT_TRUE(listOf(main().value(QStringLiteral("Actions"))).contains(QStringLiteral("quick-add")));
    const QHash<QString, QString> action = entry.value(QStringLiteral("Desktop Action quick-add"));
    EXPECT_EQ(action.value(QStringLiteral("Name")), QStringLiteral("Быстрая задача"));
    const QStringList command = commandOf(action.value(QStringLiteral("Exec")));
    ASSERT_FALSE(command.isEmpty());
    // The action must launch the same program as the main entry, differing only in its arguments.
    EXPECT_EQ(command.first(), commandOf(main().value(QStringLiteral("Exec"))).first());
    // The same program, asked for quick add: the message a running window takes
    // over the single-instance channel, or the window this start opens.
    const StartArguments start = StartArguments::read(command);
    // Quick add travels as a message and leaves the route empty.
    EXPECT_TRUE(start.route.isEmpty());
    EXPECT_EQ(start.message, StartArguments::kQuickAddOption);
}

TEST(StartArgumentsTest, ReadsTheRouteAndOneMessageTheQuickAddOptionOrTheFirstLink)
{
    struct Case
    {
        QStringList arguments;
        QString route;
        QString message;
    };
    const QString program = QStringLiteral("korvane");
    const Case cases[] = {
        {{program}, {}, {}},
        {{program, QStringLiteral("--route=/overlay/quick-add?due=today")}, QStringLiteral("/overlay/quick-add?due=today"), {}},
        {{program, QStringLiteral("--quick-add")}, {}, StartArguments::kQuickAddOption},
        {{program, QStringLiteral("--quick-add"), QStringLiteral("korvane://today")}, {}, StartArguments::kQuickAddOption},
        {{program, QStringLiteral("korvane://task/t1"), QStringLiteral("korvane://today")}, {}, QStringLiteral("korvane://task/t1")},
        {{program, QStringLiteral("korvane://task/t1"), QStringLiteral("--quick-add")}, {}, QStringLiteral("korvane://task/t1")},
        {{program, QStringLiteral("--unknown"), QStringLiteral("https://korvane.app/t/x")}, {}, QStringLiteral("https://korvane.app/t/x")},
    };
    for (const Case& c : cases) {
        // The joined arguments identify the failing row in the output.
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const StartArguments start = StartArguments::read(c.arguments);
        EXPECT_EQ(start.route, c.route);
        EXPECT_EQ(start.message, c.message);
    }
}

} // namespace
} // namespace korvane
