/*
 * Draws a role pill and runs its popup menu. A click opens the menu, whose entries are custom
 * widgets that trigger their own actions; the picked role comes back through the action's data and
 * leaves as the roleChosen signal. The pill keeps the role it was constructed with, so a new
 * choice shows only once the owner of the widget builds a picker for it.
 */
#include "features/members/presentation/role_picker.h"

#include "shared/widgets/app_icon.h"
#include "features/members/domain/members_sheet_rules.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/focus_ring.h"
#include "shared/widgets/popup_menu.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace korvane {

namespace {

constexpr int kChipHeight = 28;

// One entry of the role menu: a radio mark, the role's label and its description.
class RoleMenuEntry : public QWidget
{
public:
    RoleMenuEntry(MemberRole role, bool current, QWidgetAction* action)
        : m_current(current)
        , m_action(action)
    {
        setObjectName(QStringLiteral("roleEntry:") + memberRoleName(role));
        // Hover tracking repaints the entry as the pointer enters or leaves, which the
        // underMouse() test in paintEvent relies on.
        setAttribute(Qt::WA_Hover);
        setMouseTracking(true);
        auto* row = new QHBoxLayout(this);
        // The left margin of 40 keeps the text clear of the painted radio mark, which is centred
        // at x = 22 with radius 7.5 and so ends near 30.
        row->setContentsMargins(40, 8, 16, 8);
        auto* column = new QVBoxLayout;
        column->setSpacing(1);
        column->addWidget(new AppLabel(memberRoleLabel(role), AppTextStyles::body(), this));
        auto* description = new AppLabel(memberRoleDescription(role), AppTextStyles::caption(), this);
        description->setTone(AppColorToken::TextMuted);
        column->addWidget(description);
        row->addLayout(column);
        setMinimumWidth(260);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse())
            painter.fillRect(rect(), AppColors::surfaceHover());
        const QPointF centre(22, height() / 2.0);
        const QColor mark = m_current ? AppColors::accent() : AppColors::textMuted();
        painter.setPen(QPen(mark, 1.8));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, 7.5, 7.5);
        if (m_current) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(mark);
            painter.drawEllipse(centre, 4, 4);
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A release outside the entry triggers nothing, so dragging off before letting go cancels
        // the pick.
        if (rect().contains(event->pos()))
            m_action->trigger();
    }

private:
    bool m_current;
    QWidgetAction* m_action;
};

} // namespace

RolePicker::RolePicker(MemberRole role, QWidget* parent)
    : QAbstractButton(parent)
    , m_role(role)
{
    setObjectName(QStringLiteral("rolePicker"));
    setToolTip(QStringLiteral("Изменить роль"));
    setAccessibleName(QStringLiteral("Изменить роль: ") + memberRoleLabel(role));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setFont(AppTextStyles::caption().font);
    FocusRing::attach(this);
    connect(this, &QAbstractButton::clicked, this, &RolePicker::openMenu);
}

QSize RolePicker::sizeHint() const
{
    // Label width plus 40: a label 50 wide gives a pill of 90, where the text ends at 62 and the
    // arrow runs from 68 to 84. Keep these numbers in step with paintEvent.
    return {fontMetrics().horizontalAdvance(memberRoleLabel(m_role)) + 12 + 6 + 14 + 8, kChipHeight};
}

void RolePicker::choose(MemberRole role)
{
    // This method is public, so the owner role is refused here too, whatever the menu offers.
    // Picking the current role again is still emitted.
    if (role == MemberRole::Owner)
        return;
    Q_EMIT roleChosen(role);
}

void RolePicker::openMenu()
{
    QMenu menu;
    menu.setObjectName(QStringLiteral("roleMenu"));
    for (const MemberRole role : assignableRoles()) {
        auto* action = new QWidgetAction(&menu);
        action->setDefaultWidget(new RoleMenuEntry(role, role == m_role, action));
        action->setData(int(role));
        menu.addAction(action);
        // Triggering an action from a widget's own mouse handler does not close the menu, so it is
        // closed explicitly.
        connect(action, &QAction::triggered, &menu, &QMenu::close);
    }
    // The picker may be destroyed while the menu is open; the guard then turns null and no member
    // is touched afterwards.
    QPointer<RolePicker> self(this);
    QAction* chosen = execPopupMenu(menu, this, mapToGlobal(QPoint(0, height() + 4)));
    if (chosen && self)
        choose(MemberRole(chosen->data().toInt()));
}

void RolePicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1 wide border inside the widget instead of clipping it at the
    // edges.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(AppColors::border(), 1));
    painter.setBrush(underMouse() ? AppColors::surfaceHover() : AppColors::surface());
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setPen(AppColors::textPrimary());
    const QString label = memberRoleLabel(m_role);
    const QRect text(12, 0, width() - 12 - 6 - 14, height());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, fontMetrics().elidedText(label, Qt::ElideRight, text.width()));
    paintAppIcon(painter, AppIcon::ChevronDown, QRectF(width() - 6 - 16, (height() - 16) / 2.0, 16, 16),
                    AppColors::textSecondary());
}

} // namespace korvane
