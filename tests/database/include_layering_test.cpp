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

// The kit (everything under shared/) includes nothing of storage, the features or
// the app; storage includes nothing of the features or the app.
TEST(IncludeLayeringTest, KitAndStorageIncludeNothingAboveThem)
{
    struct Case
    {
        const char* layer;
        const char* forbidden;
    };
    const Case cases[] = {
        {"shared", R"(#include\s+"(database|features|app)/[^"]*")"},
        {"database", R"(#include\s+"(features|app)/[^"]*")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        const QStringList offenders = includesMatching(QRegularExpression(QString::fromLatin1(c.forbidden)), {c.layer});
        EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
} // namespace korvane
