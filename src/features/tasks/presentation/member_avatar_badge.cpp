/*
 * Paints a fixed-size circle in a colour derived from name and seed, with the name's initials in
 * white centred over it.
 */
#include "features/tasks/presentation/member_avatar_badge.h"

#include "features/tasks/domain/member_avatar_style.h"

#include <QPainter>

namespace korvane {

MemberAvatarBadge::MemberAvatarBadge(const QString& name, const QString& seed, int size, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_seed(seed)
    , m_size(size)
{
    setFixedSize(size, size);
}

void MemberAvatarBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(memberAvatarArgb(m_name, m_seed)));
    painter.drawEllipse(rect());
    QFont font = painter.font();
    // Two fifths of the diameter, but never under 9 pixels: size 40 gives 16, while size 20 would
    // give 8 and gets 9.
    font.setPixelSize(qMax(9, m_size * 2 / 5));
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, memberInitials(m_name));
}

} // namespace korvane
