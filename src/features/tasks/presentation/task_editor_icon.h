#pragma once

#include "shared/theme/app_colors.h"

#include <QColor>
#include <QIcon>
#include <QWidget>

#include <optional>

class QPainter;

namespace korvane {

// The line icons of the task editor that the kit and the shell do not draw.
enum class EditorIcon
{
    Calendar,
    Flag,
    FlagCircle,
    Alarm,
    Repeat,
    Tag,
    Inbox,
    Person,
    PersonOff,
    PersonAdd,
    MoreHorizontal,
    MoreVertical,
    Close,
    Chat,
    Checklist,
    Plus,
    Send,
    Merge,
    Help,
    Sun,
    Weekend,
    NextWeek,
    Block,
    Timer,
    Hourglass,
    Moon,
    Work,
    Check,
    Edit,
    Delete,
    Copy,
    Link,
    Archive,
    CalendarRepeat,
};

void paintEditorIcon(QPainter& painter, EditorIcon icon, const QRectF& box, const QColor& colour);
QIcon editorIcon(EditorIcon icon, const QColor& colour, int size = 18);

// One icon at a fixed size, in a colour token (following the theme) or a fixed colour.
class EditorIconView : public QWidget
{
    Q_OBJECT

public:
    EditorIconView(EditorIcon icon, int size, AppColorToken token, QWidget* parent = nullptr);
    EditorIconView(EditorIcon icon, int size, const QColor& colour, QWidget* parent = nullptr);

    void setIcon(EditorIcon icon);
    void setToken(AppColorToken token);
    void setColour(const QColor& colour);
    EditorIcon icon() const { return m_icon; }
    QColor colour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EditorIcon m_icon;
    std::optional<AppColorToken> m_token;
    QColor m_fixed;
};

} // namespace korvane
