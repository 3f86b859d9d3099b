#include "features/tasks/presentation/member_avatar_view.h"

#include "features/tasks/presentation/task_card_painter.h"

#include <QPainter>

namespace korvane {

MemberAvatarView::MemberAvatarView(const QString& name, const QString& seed, int size, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_seed(seed)
{
    setFixedSize(size, size);
}

void MemberAvatarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TaskCardPainter::paintAvatar(painter, QRectF(rect()), m_name, m_seed);
}

} // namespace korvane
