#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The app's layers, bottom to top (docs/architecture.md). A file may include files of
// its own layer and of the layers below it.
enum class Layer { Kit, KitWidgets, Storage, Domain, Services, TaskUi, Screens, Top, Unknown };

// The features whose widgets every screen may use: the task widgets, quick add, the
// display panel, navigation, the copy button of shared links and a task's attachments.
bool isTaskUiFeature(const QString& feature)
{
    static const QStringList features{QStringLiteral("tasks"), QStringLiteral("quick_add"), QStringLiteral("display"),
                                      QStringLiteral("navigation"), QStringLiteral("link_sharing"),
                                      QStringLiteral("attachments")};
    return features.contains(feature);
}

Layer layerOf(const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    const QString& top = parts.first();
    if (top == QLatin1String("shared")) {
        const bool widgets = parts.value(1) == QLatin1String("theme") || parts.value(1) == QLatin1String("widgets");
        return widgets ? Layer::KitWidgets : Layer::Kit;
    }
    if (top == QLatin1String("database"))
        return Layer::Storage;
    if (top == QLatin1String("app") || top == QLatin1String("main.cpp"))
        return Layer::Top;
    if (top == QLatin1String("features")) {
        const QString kind = parts.value(2);
        if (kind == QLatin1String("domain"))
            return Layer::Domain;
        if (kind == QLatin1String("application"))
            return Layer::Services;
        if (kind == QLatin1String("presentation"))
            return isTaskUiFeature(parts.value(1)) ? Layer::TaskUi : Layer::Screens;
    }
    return Layer::Unknown;
}

// The kit's widgets sit beside the kit, above it only in that the rest of the kit
// and everything up to the services never include them (they need a display).
bool mayInclude(Layer from, Layer to)
{
    if (to == Layer::KitWidgets)
        return from == Layer::KitWidgets || from >= Layer::TaskUi;
    return to <= from;
}

struct Include
{
    QString from; // path under src
    QString to;   // path under src
};

// Every include of one of our own files, as paths under src.
const QList<Include>& ownIncludes()
{
    static const QList<Include> includes = [] {
        const QString root = QStringLiteral(KORVANE_SOURCE_DIR);
        const QRegularExpression include(QStringLiteral(R"re(^\s*#include\s+"([^"]+)")re"),
                                         QRegularExpression::MultilineOption);
        QList<Include> found;
        QDirIterator files(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString from = file.fileName().mid(root.size() + 1);
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = include.globalMatch(text); match.hasNext();) {
                const QString to = match.next().captured(1);
                if (QFile::exists(root + QLatin1Char('/') + to))
                    found.append({from, to});
            }
        }
        return found;
    }();
    return includes;
}

QString featureOf(const QString& path)
{
    return path.startsWith(QLatin1String("features/")) ? path.section(QLatin1Char('/'), 1, 1) : QString();
}

TEST(IncludeLayeringTest, EveryFileSitsInALayer)
{
    QStringList unplaced;
    for (const Include& include : ownIncludes()) {
        if (layerOf(include.from) == Layer::Unknown)
            unplaced << include.from;
    }
    unplaced.removeDuplicates();
    EXPECT_TRUE(unplaced.isEmpty()) << unplaced.join(QLatin1Char('\n')).toStdString();
}

TEST(IncludeLayeringTest, EveryIncludePointsDown)
{
    QStringList offenders;
    for (const Include& include : ownIncludes()) {
        if (!mayInclude(layerOf(include.from), layerOf(include.to)))
            offenders << include.from + QStringLiteral(" -> ") + include.to;
    }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}

// The features of one layer that include each other, directly or around a loop, as
// "a -> b" edges that lie on a loop.
QStringList featureLoops(Layer layer)
{
    QHash<QString, QSet<QString>> edges;
    for (const Include& include : ownIncludes()) {
        const QString from = featureOf(include.from);
        const QString to = featureOf(include.to);
        if (!from.isEmpty() && !to.isEmpty() && from != to && layerOf(include.from) == layer && layerOf(include.to) == layer)
            edges[from].insert(to);
    }
    // An edge a -> b lies on a loop when a can be reached back from b.
    const auto reaches = [&edges](const QString& start, const QString& goal) {
        QSet<QString> seen{start};
        QStringList pending{start};
        while (!pending.isEmpty()) {
            const QString next = pending.takeLast();
            if (next == goal)
                return true;
            for (const QString& to : edges.value(next)) {
                if (!seen.contains(to)) {
                    seen.insert(to);
                    pending << to;
                }
            }
        }
        return false;
    };
    QStringList loops;
    for (auto it = edges.cbegin(); it != edges.cend(); ++it) {
        for (const QString& to : it.value()) {
            if (reaches(to, it.key()))
                loops << it.key() + QStringLiteral(" -> ") + to;
        }
    }
    loops.sort();
    return loops;
}

TEST(IncludeLayeringTest, FeaturesOfOneLayerIncludeEachOtherWithoutLoops)
{
    for (const Layer layer : {Layer::Domain, Layer::Services}) {
        SCOPED_TRACE(static_cast<int>(layer));
        const QStringList loops = featureLoops(layer);
        EXPECT_TRUE(loops.isEmpty()) << loops.join(QLatin1Char('\n')).toStdString();
    }
}

// A screen opens another feature's screen through navigation; it never includes it.
TEST(IncludeLayeringTest, AScreenNeverIncludesAnotherFeaturesScreen)
{
    QStringList offenders;
    for (const Include& include : ownIncludes()) {
        const bool bothScreens = layerOf(include.from) == Layer::Screens && layerOf(include.to) == Layer::Screens;
        if (bothScreens && featureOf(include.from) != featureOf(include.to))
            offenders << include.from + QStringLiteral(" -> ") + include.to;
    }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace korvane
