#pragma once

#include "shared/widgets/app_icon.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace korvane {

class AppIconButton;

// One meta pill of the mobile detail: tinted in its colour while set, outlined while
// not, with a clear button when asked for.
class MetaPill : public QWidget
{
public:
    MetaPill(AppIcon icon, const QString& label, bool clearable, bool set, const QColor& colour, QWidget* parent);

    std::function<void()> onTap;
    AppIconButton* clearButton() const { return m_clear; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_set;
    QColor m_colour;
    AppIconButton* m_clear = nullptr;
};

} // namespace korvane
