#pragma once

#include <QWidget>

namespace korvane {

// The gallery's picture of the "Добавить задачу" row at the end of a list.
class GalleryInlineAddRow : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryInlineAddRow(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace korvane
