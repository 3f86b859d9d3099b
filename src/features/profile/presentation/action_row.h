#pragma once

#include "shared/widgets/app_icon_view.h"

#include <QAbstractButton>

namespace korvane {

// A security action of the profile: icon, title over subtitle and a chevron; the
// whole row is one button.
class ActionRow : public QAbstractButton
{
    Q_OBJECT

public:
    ActionRow(AppIcon icon, const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    AppIcon m_icon;
    QString m_subtitle;
};

} // namespace korvane
