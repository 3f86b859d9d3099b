/*
 * Shows a member's avatar by handing its own rectangle, name, seed and picture address to the
 * painter on each paint.
 */
#include "features/tasks/presentation/member_avatar_view.h"

#include "features/tasks/presentation/avatar_image_cache.h"
#include "features/tasks/presentation/task_card_painter.h"

#include <QPainter>

namespace korvane {

MemberAvatarView::MemberAvatarView(const QString& name, const QString& seed, int size, QWidget* parent,
                                   const QString& avatarUrl)
    : QWidget(parent)
    , m_name(name)
    , m_seed(seed)
    , m_avatarUrl(avatarUrl.trimmed())
{
    setFixedSize(size, size);
    if (!m_avatarUrl.isEmpty()) {
        // The cache is shared and its signal carries an address, so only a match repaints; a blank
        // address needs no connection.
        connect(&AvatarImageCache::shared(), &AvatarImageCache::imageReady, this, [this](const QString& address) {
            if (address == m_avatarUrl)
                update();
        });
    }
}

void MemberAvatarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TaskCardPainter::paintAvatar(painter, QRectF(rect()), m_name, m_seed, m_avatarUrl);
}

} // namespace korvane
