#pragma once

#include "features/members/domain/project_member.h"

#include <QAbstractButton>

namespace korvane {

// The pill with a member's role and a small arrow; its menu offers admin, member and
// viewer (never owner), each with its description, the current one marked.
class RolePicker : public QAbstractButton
{
    Q_OBJECT

public:
    explicit RolePicker(MemberRole role, QWidget* parent = nullptr);

    MemberRole role() const { return m_role; }
    QSize sizeHint() const override;
    // What choosing an entry of the menu does.
    void choose(MemberRole role);

Q_SIGNALS:
    void roleChosen(MemberRole role);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openMenu();

    MemberRole m_role;
};

} // namespace korvane
