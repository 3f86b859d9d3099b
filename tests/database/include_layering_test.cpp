#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Storage and the shared layers sit below the features and the window: they may
// use a feature's plain domain types, never its application or presentation code,
// nor the app's wiring.
TEST(IncludeLayeringTest, DatabaseAndSharedCodeIncludeNothingAboveThem)
{
    const QRegularExpression upward(QStringLiteral(R"(#include\s+"(features/[^/]+/(application|presentation)/|app/)[^"]*")"));
    const QString root = QStringLiteral(KORVANE_SOURCE_DIR);
    QStringList offenders;
    for (const char* layer : {"database", "shared/backend", "shared/providers", "shared/util"}) {
        QDirIterator files(root + QLatin1Char('/') + QString::fromLatin1(layer), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = upward.globalMatch(text); match.hasNext();)
                offenders << file.fileName().mid(root.size() + 1) + QStringLiteral(": ") + match.next().captured(0);
        }
    }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace korvane
