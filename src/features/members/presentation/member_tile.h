#pragma once

#include "features/members/domain/project_member.h"

#include <QWidget>

namespace korvane {

class AppIconButton;
class RolePicker;

// One member in the members panel: avatar, name (" (вы)" for the signed-in user),
// and either the role controls (editable members) or the role's label.
class MemberTile : public QWidget
{
    Q_OBJECT

public:
    MemberTile(const ProjectMember& member, bool isMe, bool editable, QWidget* parent = nullptr);

    const ProjectMember& member() const { return m_member; }
    bool isEditable() const { return m_rolePicker != nullptr; }
    RolePicker* rolePicker() const { return m_rolePicker; }
    AppIconButton* removeButton() const { return m_remove; }

Q_SIGNALS:
    void roleChangeRequested(MemberRole role);
    void removeRequested();

private:
    ProjectMember m_member;
    RolePicker* m_rolePicker = nullptr;
    AppIconButton* m_remove = nullptr;
};

} // namespace korvane
