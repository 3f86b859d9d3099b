#pragma once

#include <QWidget>

namespace korvane {

// A titled block of the design gallery: the title, 12 of space, the content and 24
// of space below.
class GallerySection : public QWidget
{
    Q_OBJECT

public:
    GallerySection(const QString& title, QWidget* content, QWidget* parent = nullptr);
};

} // namespace korvane
