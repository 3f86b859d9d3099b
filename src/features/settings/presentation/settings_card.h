#pragma once

#include "shared/widgets/app_surface.h"

namespace korvane {

// The card of a settings page: raised, rounded, its children 8 px apart from a thin
// divider between each two.
class SettingsCard : public AppSurface
{
    Q_OBJECT

public:
    explicit SettingsCard(QWidget* parent = nullptr);

    void addChild(QWidget* child);
    // A gap of its own between two children, without a divider.
    void addGap(int height);

private:
    bool m_empty = true;
    bool m_afterGap = false;
};

// A 1 px line in the faint border colour.
QWidget* settingsDivider(QWidget* parent);

} // namespace korvane
