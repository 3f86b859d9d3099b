#pragma once

#include "shared/widgets/app_icon_view.h"

#include <QWidget>

#include <optional>

class QHBoxLayout;

namespace korvane {

class AppLabel;
class AppIconView;
class SettingsToggle;

// A row of a settings card: icon, title over a subtitle, and something at its end.
// The whole row answers a click (and Enter or Space while it has the focus).
class SettingsRow : public QWidget
{
    Q_OBJECT

public:
    // No icon when `icon` is none.
    SettingsRow(std::optional<AppIcon> icon, const QString& title, const QString& subtitle = {},
                QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;
    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    void setIcon(AppIcon icon, AppColorToken tone = AppColorToken::TextSecondary);
    // Takes ownership; replaces the earlier one.
    void setTrailing(QWidget* widget);
    QWidget* trailing() const { return m_trailing; }
    AppLabel* titleLabel() const { return m_title; }

    // Runs what a click runs.
    void activate();

Q_SIGNALS:
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    AppIconView* m_icon = nullptr;
    AppLabel* m_title;
    AppLabel* m_subtitle;
    QHBoxLayout* m_row;
    QWidget* m_trailing = nullptr;
    bool m_hovered = false;
    bool m_pressed = false;
};

// A row whose end is a switch; a click anywhere asks for the other value.
class SettingsSwitchRow : public SettingsRow
{
    Q_OBJECT

public:
    SettingsSwitchRow(std::optional<AppIcon> icon, const QString& title, const QString& subtitle = {},
                      QWidget* parent = nullptr);

    bool isOn() const;
    void setOn(bool on);
    SettingsToggle* toggle() const { return m_toggle; }

Q_SIGNALS:
    void toggleRequested(bool on);

private:
    SettingsToggle* m_toggle;
};

// A dense switch row of a small title only.
SettingsSwitchRow* denseSwitchRow(const QString& title, QWidget* parent);

} // namespace korvane
