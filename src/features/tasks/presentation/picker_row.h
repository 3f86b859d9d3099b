#pragma once

#include "shared/widgets/app_icon_view.h"

#include <QAbstractButton>

#include <optional>

namespace korvane {

// One tappable choice of the editor's pickers: an icon, a title, an optional subtitle
// and trailing text, and a check mark on the chosen row.
class PickerRow : public QAbstractButton
{
    Q_OBJECT

public:
    PickerRow(std::optional<AppIcon> icon, const QString& title, QWidget* parent = nullptr);

    void setSubtitle(const QString& subtitle);
    void setTrailing(const QString& trailing);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setIconColour(const std::optional<QColor>& colour) { m_iconColour = colour; update(); }
    void setTitleColour(const std::optional<QColor>& colour) { m_titleColour = colour; update(); }
    // The member's avatar instead of the icon (member rows); `seed` picks its colour,
    // the picture at `avatarUrl` replaces the initials once loaded.
    void setAvatar(const QString& name, const QString& seed, const QString& avatarUrl = {});
    QString title() const { return text(); }
    QString subtitle() const { return m_subtitle; }
    QString trailing() const { return m_trailing; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<AppIcon> m_icon;
    QString m_subtitle;
    QString m_trailing;
    std::optional<QString> m_avatarName;
    QString m_avatarSeed;
    QString m_avatarUrl;
    std::optional<QColor> m_iconColour;
    std::optional<QColor> m_titleColour;
    bool m_selected = false;
};

} // namespace korvane
