#pragma once

#include <QWidget>

namespace korvane {

// The "add to the home screen" hint of a phone browser. The desktop build is never
// such a platform, so the banner is an empty box of no height.
class InstallHintBanner : public QWidget
{
    Q_OBJECT

public:
    explicit InstallHintBanner(QWidget* parent = nullptr);

    // Whether this platform needs the manual install steps: never on the desktop.
    static bool isInstallCandidate() { return false; }

    QSize sizeHint() const override { return {0, 0}; }
};

} // namespace korvane
