/*
 * Builds one row of the members panel once, from a copy of the member, with no later updates. The
 * editable flag chooses between live role controls and a plain label. Clicks change nothing here:
 * they leave as signals that do not name the member, so the receiver has to remember which tile it
 * connected.
 */
#include "features/members/presentation/member_tile.h"

#include "shared/widgets/app_icon_button.h"
#include "features/members/presentation/role_picker.h"
#include "shared/widgets/clamped_text_label.h"
#include "features/tasks/presentation/avatar_view.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace korvane {

MemberTile::MemberTile(const ProjectMember& member, bool isMe, bool editable, QWidget* parent)
    : QWidget(parent)
    , m_member(member)
{
    setObjectName(QStringLiteral("memberTile"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(12);
    const QString shown = member.shownName();
    // The name can be empty only when the user id is empty too, and the avatar then gets a
    // question mark.
    row->addWidget(new AvatarView(shown.isEmpty() ? QStringLiteral("?") : shown, member.userId, 36, this,
                                        member.avatarUrl.value_or(QString())));

    auto* text = new QVBoxLayout;
    text->setSpacing(1);
    auto* title = new ClampedTextLabel(shown + (isMe ? QStringLiteral(" (вы)") : QString()), AppTextStyles::body(), 1, this);
    title->setObjectName(QStringLiteral("memberName"));
    // The title is limited to one line, so the tooltip carries the full name.
    title->setToolTip(shown);
    text->addWidget(title);
    // An editable tile says what the role allows, since the picker beside it is given the role
    // itself.
    auto* subtitle = new ClampedTextLabel(editable ? memberRoleDescription(member.role) : memberRoleLabel(member.role),
                                          AppTextStyles::caption(), 1, this);
    subtitle->setObjectName(QStringLiteral("memberSubtitle"));
    subtitle->setTone(AppColorToken::TextMuted);
    text->addWidget(subtitle);
    row->addLayout(text, 1);

    // Both pointers are set only here. They stay null on a read-only tile, which is how isEditable
    // tells the two kinds apart.
    if (editable) {
        m_rolePicker = new RolePicker(member.role, this);
        connect(m_rolePicker, &RolePicker::roleChosen, this, &MemberTile::roleChangeRequested);
        row->addWidget(m_rolePicker);
        m_remove = new AppIconButton(AppIcon::MinusCircle, QStringLiteral("Убрать из проекта"), this, 32);
        m_remove->setObjectName(QStringLiteral("removeMember"));
        m_remove->setTone(AppColorToken::Danger);
        connect(m_remove, &QAbstractButton::clicked, this, &MemberTile::removeRequested);
        row->addWidget(m_remove);
    } else {
        auto* role = new AppLabel(memberRoleLabel(member.role), AppTextStyles::caption(), this);
        role->setObjectName(QStringLiteral("memberRoleLabel"));
        role->setTone(AppColorToken::TextSecondary);
        row->addWidget(role);
    }
}

} // namespace korvane
