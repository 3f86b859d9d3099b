#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>

namespace korvane {
namespace {

// Every include in `layers` (folders under src) that `forbidden` matches, as
// "file: include line".
QStringList includesMatching(const QRegularExpression& forbidden, std::initializer_list<const char*> layers)
{
    const QString root = QStringLiteral(KORVANE_SOURCE_DIR);
    QStringList offenders;
    for (const char* layer : layers) {
        QDirIterator files(root + QLatin1Char('/') + QString::fromLatin1(layer), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly)) {
                offenders << file.fileName() + QStringLiteral(": unreadable");
                continue;
            }
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = forbidden.globalMatch(text); match.hasNext();)
                offenders << file.fileName().mid(root.size() + 1) + QStringLiteral(": ") + match.next().captured(0);
        }
    }
    return offenders;
}

// Storage and the shared layers sit below the features and the window: they may
// use a feature's plain domain types, never its application or presentation code,
// nor the app's wiring.
TEST(IncludeLayeringTest, DatabaseAndSharedCodeIncludeNothingAboveThem)
{
    const QRegularExpression upward(QStringLiteral(R"(#include\s+"(features/[^/]+/(application|presentation)/|app/)[^"]*")"));
    const QStringList offenders = includesMatching(upward, {"database", "shared/backend", "shared/providers", "shared/util"});
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}

// The kit under everything: its utilities, providers, backend client and widgets
// include neither storage nor any feature nor the app.
TEST(IncludeLayeringTest, KitIncludesNothingAboveIt)
{
    const QRegularExpression upward(QStringLiteral(R"(#include\s+"(database|features|app)/[^"]*")"));
    const QStringList offenders = includesMatching(upward, {"shared/util", "shared/providers", "shared/backend", "shared/widgets"});
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace korvane
