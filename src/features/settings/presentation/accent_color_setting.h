#pragma once

#include "shared/util/accent_color.h"
#include "features/settings/domain/accent_preset.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

namespace korvane {

// A round colour swatch; the selected one carries a check (or the picker icon) and a ring.
class AccentSwatch : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kSize = 34;

    // `fill` none: the transparent "own colour" swatch.
    AccentSwatch(std::optional<QColor> fill, bool picker, QWidget* parent = nullptr);

    void setFill(std::optional<QColor> fill);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> m_fill;
    bool m_picker;
    bool m_selected = false;
};

// "Акцентный цвет": the ten presets and the user's own colour. It shows the accent it
// is given and passes a choice to `apply`; the new accent comes back through setAccent().
class AccentColorSetting : public QWidget
{
    Q_OBJECT

public:
    using Apply = std::function<void(const std::optional<AccentColor>&)>;

    explicit AccentColorSetting(Apply apply, QWidget* parent = nullptr);

    void setAccent(const std::optional<AccentColor>& accent);
    QList<AccentSwatch*> presetSwatches() const { return m_presets; }
    AccentSwatch* customSwatch() const { return m_custom; }

    void choosePreset(int index);
    void openCustomPicker();

private:
    Apply m_apply;
    std::optional<AccentColor> m_accent;
    QList<AccentSwatch*> m_presets;
    AccentSwatch* m_custom;
};

} // namespace korvane
