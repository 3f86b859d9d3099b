/*
 * Sets up a hint widget that takes no height and stays hidden, since isInstallCandidate() returns
 * false.
 */
#include "features/update/presentation/install_hint_banner.h"

namespace korvane {

InstallHintBanner::InstallHintBanner(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("installHintBanner"));
    setFixedHeight(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setVisible(isInstallCandidate());
}

} // namespace korvane
