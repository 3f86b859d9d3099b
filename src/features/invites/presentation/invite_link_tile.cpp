/*
 * Lays out one invite link as a row with its name, marks, buttons and detail lines. The
 * constructor builds the content once from the link and the given time, so a changed link needs a
 * new tile. Actions leave through the hooks: the copy button gets the store and the reissue hook,
 * and openMenu() passes the chosen action to act.
 */
#include "features/invites/presentation/invite_link_tile.h"

#include "features/invites/domain/invite_link_wording.h"
#include "shared/widgets/app_icon_button.h"
#include "features/link_sharing/presentation/link_copy_button.h"
#include "shared/widgets/clamped_text_label.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/popup_menu.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace korvane {

namespace {

// The lock beside the name of a link under a password.
class LockMark : public QWidget
{
public:
    explicit LockMark(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(16, 16);
        // The lock is painted without text, so the accessible name and the tooltip carry its
        // meaning.
        setAccessibleName(QStringLiteral("Под паролем"));
        setToolTip(QStringLiteral("Под паролем"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintAppIcon(painter, AppIcon::Lock, QRectF(rect()), AppColors::accent());
    }
};

} // namespace

InviteLinkTile::InviteLinkTile(const ProjectInviteLink& link, const QDateTime& now, Hooks hooks, QWidget* parent)
    : QWidget(parent)
    , m_link(link)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("inviteLinkTile"));
    setAttribute(Qt::WA_StyledBackground, false);
    // Judged once against the given time; the name's tone, the copy button and the reason line
    // below all follow this one answer.
    const bool usable = link.isUsable(now);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 6, 4, 10);
    column->setSpacing(2);

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto* name = new ClampedTextLabel(link.displayName(), AppTextStyles::taskTitle(), 1, this);
    name->setObjectName(QStringLiteral("inviteLinkName"));
    name->setTone(usable ? AppColorToken::TextPrimary : AppColorToken::TextMuted);
    // The label is clamped to one line, so the tooltip keeps a long name readable.
    name->setToolTip(link.displayName());
    row->addWidget(name, 1);
    if (link.hasPassword)
        row->addWidget(new LockMark(this), 0, Qt::AlignVCenter);
    // Read from m_hooks, since the hooks parameter was moved from above. For a legacy link, or
    // without a store, m_copy stays null and copyButton() returns null.
    if (!link.legacy && m_hooks.store) {
        m_copy = new LinkCopyButton(m_hooks.store, link.id, m_hooks.reissue, usable, this);
        m_copy->setContext(m_hooks.context);
        row->addWidget(m_copy);
    }
    m_menu = new AppIconButton(AppIcon::More, QStringLiteral("Действия со ссылкой"), this, 32);
    m_menu->setObjectName(QStringLiteral("inviteLinkMenu"));
    m_menu->setTone(AppColorToken::TextMuted);
    connect(m_menu, &QAbstractButton::clicked, this, &InviteLinkTile::openMenu);
    row->addWidget(m_menu);
    column->addLayout(row);

    auto* subtitle = new AppLabel(inviteLinkSubtitle(link), AppTextStyles::caption(), this);
    subtitle->setObjectName(QStringLiteral("inviteLinkSubtitle"));
    subtitle->setTone(AppColorToken::TextMuted);
    subtitle->setWordWrap(true);
    column->addWidget(subtitle);
    if (!usable) {
        auto* reason = new AppLabel(inviteLinkInactiveReason(link, now), AppTextStyles::caption(), this);
        reason->setObjectName(QStringLiteral("inviteLinkInactive"));
        reason->setTone(AppColorToken::Danger);
        column->addWidget(reason);
    }
}

void InviteLinkTile::openMenu()
{
    // On the stack and without a parent, so a tile deleted while the menu is open does not delete
    // the menu too.
    QMenu menu;
    menu.setObjectName(QStringLiteral("inviteLinkActions"));
    const QList<InviteLinkMenuItem> items = inviteLinkMenuItems(m_link);
    for (const InviteLinkMenuItem& item : items) {
        QAction* entry = menu.addAction(item.label);
        // The action travels as an int in the entry's data and is cast back after the choice.
        entry->setData(int(item.action));
    }
    // The popup runs an event loop, in which a refresh of the list can delete this tile. self must
    // be tested before m_hooks is touched again.
    QPointer<InviteLinkTile> self(this);
    QAction* chosen = execPopupMenu(menu, m_menu, m_menu->mapToGlobal(QPoint(0, m_menu->height())));
    // No entry is returned when the menu is closed without a choice.
    if (!chosen || !self || !m_hooks.act)
        return;
    m_hooks.act(InviteLinkAction(chosen->data().toInt()));
}

void InviteLinkTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::bg());
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}

} // namespace korvane
