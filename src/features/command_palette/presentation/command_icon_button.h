#pragma once

#include "shared/widgets/app_icon.h"

#include <QAbstractButton>

namespace korvane {

// A square icon-only button with one of the command icons; the tooltip is its name.
class CommandIconButton : public QAbstractButton
{
    Q_OBJECT

public:
    CommandIconButton(AppIcon icon, const QString& tooltip, QWidget* parent = nullptr, int size = 32);

    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    AppIcon m_icon;
    int m_size;
    bool m_hovered = false;
};

} // namespace korvane
