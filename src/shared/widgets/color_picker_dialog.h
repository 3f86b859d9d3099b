#pragma once

#include "shared/widgets/hsv_color.h"
#include "shared/widgets/modal_route.h"

#include <QWidget>

class QLineEdit;

namespace korvane {

class HueSlider;
class SaturationValueSquare;

// Opens the colour dialog; the route's result is the chosen QColor, or invalid when
// cancelled or dismissed.
ModalRoute* showColorPickerDialog(QWidget* context, const QColor& start, const QString& title);

// The content of the colour dialog: square, hue slider, round preview and a six-digit
// hex field kept in step. "Применить" closes the route with the colour shown.
class ColorPickerDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kColumnWidth = 300;

    ColorPickerDialog(const QColor& start, const QString& title, ModalRoute& route, QWidget* parent = nullptr);

    QColor currentColor() const { return m_hsv.toColor(); }
    const HsvColor& hsv() const { return m_hsv; }
    QLineEdit* hexField() const { return m_hexField; }
    SaturationValueSquare* square() const { return m_square; }
    HueSlider* hueSlider() const { return m_hueSlider; }

    QSize sizeHint() const override;

private:
    void setHsv(const HsvColor& color);
    void onHexEdited(const QString& text);

    ModalRoute& m_route;
    HsvColor m_hsv;
    SaturationValueSquare* m_square;
    HueSlider* m_hueSlider;
    QWidget* m_preview;
    QLineEdit* m_hexField;
};

} // namespace korvane
