/*
 * Stacks the children of a settings page in a padded surface and separates them with thin lines. A
 * divider is added ahead of a child, never after one, so none trails the last. Two flags carry the
 * needed state between calls.
 */
#include "features/settings/presentation/settings_card.h"

#include "shared/theme/app_colors.h"

#include <QPainter>
#include <QVBoxLayout>

namespace korvane {

namespace {

class Divider : public QWidget
{
public:
    explicit Divider(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppColors::borderMuted());
    }
};

} // namespace

QWidget* settingsDivider(QWidget* parent)
{
    return new Divider(parent);
}

SettingsCard::SettingsCard(QWidget* parent)
    : AppSurface(parent, QMargins(16, 8, 16, 8), 16, AppColorToken::BgElevated)
{
    setObjectName(QStringLiteral("settingsCard"));
    contentLayout()->setSpacing(0);
}

void SettingsCard::addChild(QWidget* child)
{
    if (!m_empty && !m_afterGap)
        contentLayout()->addWidget(settingsDivider(this));
    m_empty = false;
    m_afterGap = false;
    child->setParent(this);
    contentLayout()->addSpacing(8);
    contentLayout()->addWidget(child);
    contentLayout()->addSpacing(8);
}

// The flag lasts until the next addChild, which skips its divider and clears it: A, gap, B, C gets
// one divider, between B and C.
void SettingsCard::addGap(int height)
{
    contentLayout()->addSpacing(height);
    m_afterGap = true;
}

} // namespace korvane
