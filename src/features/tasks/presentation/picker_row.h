#pragma once

#include "features/tasks/presentation/task_editor_icon.h"

#include <QAbstractButton>

#include <optional>

namespace korvane {

// One tappable choice of the editor's pickers: an icon, a title, an optional subtitle
// and trailing text, and a check mark on the chosen row.
class PickerRow : public QAbstractButton
{
    Q_OBJECT

public:
    PickerRow(std::optional<EditorIcon> icon, const QString& title, QWidget* parent = nullptr);

    void setSubtitle(const QString& subtitle);
    void setTrailing(const QString& trailing);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setIconColour(const std::optional<QColor>& colour) { m_iconColour = colour; update(); }
    void setTitleColour(const std::optional<QColor>& colour) { m_titleColour = colour; update(); }
    // Initials in a coloured circle instead of the icon (member rows).
    void setInitials(const QString& initials, const QColor& colour);
    QString title() const { return text(); }
    QString subtitle() const { return m_subtitle; }
    QString trailing() const { return m_trailing; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<EditorIcon> m_icon;
    QString m_subtitle;
    QString m_trailing;
    QString m_initials;
    QColor m_initialsColour;
    std::optional<QColor> m_iconColour;
    std::optional<QColor> m_titleColour;
    bool m_selected = false;
};

// Two letters for an avatar and a colour chosen from the seed (a user id or a name).
QString initialsOf(const QString& label);
QColor avatarColourOf(const QString& seed);

} // namespace korvane
