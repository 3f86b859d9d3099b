#pragma once

#include "shared/theme/app_colors.h"

#include <QWidget>

#include <functional>

namespace korvane {

// A number card of the statistics: title with a chevron, the value large, a muted
// subtitle. Tapping it opens the tasks behind the number.
class StatCard : public QWidget
{
public:
    StatCard(const QString& name, const QString& title, int value, const QString& subtitle, AppColorToken valueTone,
             std::function<void()> onTap, QWidget* parent);

    // New figures for a kept card.
    void setData(int value, const QString& subtitle, AppColorToken valueTone);

    QString valueText() const { return m_value; }
    QString subtitle() const { return m_subtitle; }
    AppColorToken valueTone() const { return m_tone; }
    void tap() { m_onTap(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_title;
    QString m_value;
    QString m_subtitle;
    AppColorToken m_tone;
    std::function<void()> m_onTap;
};

} // namespace korvane
