#pragma once

#include "shared/widgets/app_icon.h"

#include <QWidget>

namespace korvane {

// The gallery's picture of a sidebar row: icon, name and count, optionally selected.
class GallerySidebarRow : public QWidget
{
    Q_OBJECT

public:
    GallerySidebarRow(AppIcon icon, const QString& label, int count, bool selected, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected;
};

} // namespace korvane
