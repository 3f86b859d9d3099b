/*
 * Builds one palette tile: a fixed-width surface holding a painted colour bar above the colour's
 * name.
 */
#include "features/design/presentation/palette_swatch.h"

#include "shared/widgets/app_label.h"

#include <QPainter>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Paints the sample colour itself, with a border so that colours close to the surface behind it
// still have a visible edge.
class ColorBar : public QWidget
{
public:
    ColorBar(const QColor& color, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
    {
        setFixedHeight(38);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppColors::border(), 1));
        painter.setBrush(m_color);
        // Inset by half the pen width so the 1 px border isn't clipped; the outer corner radius
        // comes to 7.5 + 0.5 = 8.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
    }

private:
    QColor m_color;
};

} // namespace

PaletteSwatch::PaletteSwatch(const QString& name, const QColor& color, QWidget* parent)
    : AppSurface(parent, QMargins(12, 12, 12, 12), 12)
    , m_color(color)
{
    setFixedWidth(kWidth);
    contentLayout()->addWidget(new ColorBar(color, this));
    contentLayout()->addSpacing(8);
    contentLayout()->addWidget(new AppLabel(name, AppTextStyles::caption(), this));
}

} // namespace korvane
