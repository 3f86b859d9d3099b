#pragma once

#include <QObject>

namespace korvane {

class AppWindow;

// For the start benchmark, which runs the real app and times it from exec: where
// KORVANE_REPORT_START is set, prints "korvane: data painted" on standard output
// once the window has painted a frame with the sidebar's counts and the rows of
// the screen it opened on. Does nothing otherwise.
class StartReport : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* kVariable = "KORVANE_REPORT_START";
    static constexpr const char* kLine = "korvane: data painted";

    static void followWhenAsked(AppWindow& window);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit StartReport(AppWindow& window);
    bool showsScreenRows(QObject* painted) const;
    void reportOnceBothPainted();

    AppWindow& m_window;
    bool m_countsPainted = false;
    bool m_rowsPainted = false;
    bool m_reported = false;
};

} // namespace korvane
