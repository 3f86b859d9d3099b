#pragma once

#include "features/reports/presentation/activity_badge_icon.h"
#include "shared/theme/app_colors.h"

#include <QAbstractButton>

namespace korvane {

// A round 36 × 36 icon button of the reports screens; the tooltip names it.
class ReportsIconButton : public QAbstractButton
{
    Q_OBJECT

public:
    ReportsIconButton(AppIcon icon, const QString& tooltip, QWidget* parent = nullptr);

    void setTone(AppColorToken tone);
    AppColorToken tone() const { return m_tone; }
    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppIcon m_icon;
    AppColorToken m_tone = AppColorToken::TextSecondary;
};

} // namespace korvane
