#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

namespace korvane {

struct GallerySwatch
{
    QString name;
    QColor color;
};

// The gallery's colour swatches in a wrapping grid. The list is taken the first time a
// grid is made and kept for the run, so it shows the palette of that moment.
class PaletteGrid : public QWidget
{
    Q_OBJECT

public:
    explicit PaletteGrid(QWidget* parent = nullptr);

    static const QList<GallerySwatch>& swatches();
};

} // namespace korvane
