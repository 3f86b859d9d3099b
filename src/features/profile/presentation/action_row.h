#pragma once

#include "features/auth/presentation/account_icon.h"

#include <QAbstractButton>

namespace korvane {

// A security action of the profile: icon, title over subtitle and a chevron; the
// whole row is one button.
class ActionRow : public QAbstractButton
{
    Q_OBJECT

public:
    ActionRow(AccountIcon icon, const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    AccountIcon m_icon;
    QString m_subtitle;
};

} // namespace korvane
