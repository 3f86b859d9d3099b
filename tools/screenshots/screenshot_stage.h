#pragma once

#include <QImage>
#include <QWidget>

class QVBoxLayout;

namespace korvane {

// A window of a fixed size holding one screen; overlays open inside it.
class ScreenshotStage
{
public:
    explicit ScreenshotStage(QSize size);
    ~ScreenshotStage();

    QWidget* window() const { return m_window; }
    // Puts `screen` into the window, filling it.
    void setScreen(QWidget* screen);
    // Makes the window as tall as the content of its first scroll area, to show a
    // whole page in one picture.
    void growToContent();
    // Lets layouts, animations at zero length and deferred deletes settle, then paints.
    QImage render();

private:
    void settle();

    QWidget* m_window;
    QVBoxLayout* m_layout;
    int m_width;
};

} // namespace korvane
