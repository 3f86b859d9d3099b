#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace korvane {

class ScreenshotStage;

// One picture: a name (the file name's first part) and how to build it on a stage.
struct ScreenshotScene
{
    QString name;
    std::function<void(ScreenshotStage& stage)> build;
};

// The scenes the screenshot tool renders, each in both themes and both window sizes.
// Screens join with one line in screenshot_scenes.cpp:
//     registry.add("today", [](ScreenshotStage& stage) { stage.setScreen(new TodayScreen(...)); });
// build() runs with the theme already applied; it may open sheets, dialogs or snacks on
// top of the stage's screen (see stage.window()). The stage grabs the window once the
// event loop is idle.
class ScreenshotRegistry
{
public:
    void add(const QString& name, std::function<void(ScreenshotStage& stage)> build);
    const QList<ScreenshotScene>& scenes() const { return m_scenes; }

private:
    QList<ScreenshotScene> m_scenes;
};

// Fills the registry with every scene (screenshot_scenes.cpp).
void registerScreenshotScenes(ScreenshotRegistry& registry);

} // namespace korvane
