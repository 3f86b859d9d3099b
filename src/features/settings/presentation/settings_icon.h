#pragma once

#include "shared/theme/app_colors.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QPainter;

namespace korvane {

// The line icons of the settings pages, drawn on a 24-unit grid.
enum class SettingsIcon
{
    Person,
    Brightness,
    Sync,
    Bell,
    BellActive,
    BellOff,
    BellImportant,
    Keyboard,
    Sliders,
    AddTask,
    Archive,
    Info,
    ChevronRight,
    ChevronDown,
    ArrowBack,
    Palette,
    Picker,
    Check,
    PauseCircle,
    Week,
    Flag,
    FlagCircle,
    Alarm,
    AlarmOff,
    Inbox,
    CheckCircle,
    People,
    Clock,
    AutoDelete,
    Update,
    Restore,
    Pencil,
    MinusCircle,
    PlusCircle,
    DragHandle,
    CalendarDay,
    BatteryAlert,
};

void paintSettingsIcon(QPainter& painter, SettingsIcon icon, const QRectF& box, const QColor& color);

// One icon at a fixed size, in a token colour (follows the theme) or a fixed colour.
class SettingsIconView : public QWidget
{
    Q_OBJECT

public:
    SettingsIconView(SettingsIcon icon, int size, AppColorToken tone, QWidget* parent = nullptr);
    SettingsIconView(SettingsIcon icon, int size, const QColor& color, QWidget* parent = nullptr);

    SettingsIcon icon() const { return m_icon; }
    void setIcon(SettingsIcon icon);
    void setTone(AppColorToken tone);
    QColor color() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SettingsIcon m_icon;
    std::optional<AppColorToken> m_tone;
    QColor m_fixed;
};

} // namespace korvane
