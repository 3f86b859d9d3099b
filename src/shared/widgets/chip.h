#pragma once

#include "shared/widgets/app_icon.h"

#include <QAbstractButton>
#include <QTime>

#include <optional>

namespace korvane {

class ClockPill;

// How a chip looks while it is not selected.
enum class ChipTone
{
    Outline, // no fill, a muted border: the options of a form
    Surface, // the surface fill: filters and labels
    Accent,  // accent text on a faint accent fill: samples and the palette's page
};

// The application's chip: a 30-pixel pill with an optional icon, a label elided to
// its width, an optional clock time and an optional remove cross. A selected chip
// (setSelected, or checked when checkable) wears the accent, whatever its tone.
// clicked() on a click or Space; a checkable chip toggles like any button.
class Chip : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 30;

    explicit Chip(const QString& text = {}, QWidget* parent = nullptr);
    Chip(AppIcon icon, const QString& text, QWidget* parent = nullptr);

    void setAppIcon(AppIcon icon);
    AppIcon appIcon() const { return m_icon; }
    // A fixed icon colour (a priority's); none: the label's colour.
    void setIconColour(const std::optional<QColor>& colour);
    void setTone(ChipTone tone);
    ChipTone tone() const { return m_tone; }
    // The owner's choice of the selected look, for chips that do not toggle.
    void setSelected(bool selected);
    bool isSelected() const { return m_selected || isChecked(); }
    // The clock time after the label (none: no time).
    void setTime(const std::optional<QTime>& time);
    QString timeText() const;
    void setRemovable(bool removable, const QString& tooltip = QStringLiteral("Удалить"));
    bool isRemovable() const;
    QAbstractButton* removeButton() const { return m_remove; }
    // A chip that only shows something takes no click, hover or focus.
    void setInteractive(bool interactive);
    bool isInteractive() const { return m_interactive; }
    // The label as painted at the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // Asks the owner to remove the chip (its cross, or Delete while it has the
    // focus). Emitted once the click that asked has returned, so the owner may
    // delete the chip (or rebuild its row) right away.
    void removeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    void requestRemove();
    void placeChildren();
    QColor labelColour() const;
    QRect textBox() const;
    int leadingWidth() const;
    int trailingWidth() const;

    AppIcon m_icon = AppIcon::None;
    std::optional<QColor> m_iconColour;
    ChipTone m_tone = ChipTone::Outline;
    bool m_selected = false;
    bool m_interactive = true;
    ClockPill* m_time;
    QAbstractButton* m_remove;
};

} // namespace korvane
