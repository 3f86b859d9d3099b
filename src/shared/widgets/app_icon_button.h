#pragma once

#include "shared/widgets/app_icon.h"

#include <QAbstractButton>

namespace korvane {

// A square 36 × 36 icon-only button; the tooltip doubles as its accessible name.
class AppIconButton : public QAbstractButton
{
    Q_OBJECT

public:
    AppIconButton(AppIcon icon, const QString& tooltip, QWidget* parent = nullptr);

    AppIcon appIcon() const { return m_icon; }
    QSize sizeHint() const override { return {36, 36}; }

    QColor fillColor() const;
    QColor iconColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppIcon m_icon;
};

} // namespace korvane
