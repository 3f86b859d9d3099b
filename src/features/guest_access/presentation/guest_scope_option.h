#pragma once

#include "features/guest_access/domain/guest_scope.h"

#include <QWidget>

class QRadioButton;

namespace korvane {

// One choice of what a guest sees: a radio with the scope's title and a muted line
// that explains it. A click anywhere on the row chooses it.
class GuestScopeOption : public QWidget
{
    Q_OBJECT

public:
    explicit GuestScopeOption(GuestScope scope, QWidget* parent = nullptr);

    GuestScope scope() const { return m_scope; }
    QRadioButton* radio() const { return m_radio; }
    void setChecked(bool checked);

Q_SIGNALS:
    void chosen(GuestScope scope);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    GuestScope m_scope;
    QRadioButton* m_radio;
};

} // namespace korvane
