/*
 * Shows one person's avatar at a fixed size and repaints it when the shared cache announces a
 * picture for its address. The trimmed address ties the two together: painting, hasImage() and
 * onImageReady() all go by it. The constructor and setAddress() both subscribe through
 * followCache().
 */
#include "features/tasks/presentation/avatar_view.h"

#include "features/tasks/presentation/avatar_image_cache.h"
#include "features/tasks/presentation/task_card_painter.h"

#include <QPainter>

#include <cmath>

namespace korvane {

AvatarView::AvatarView(const QString& name, const QString& seed, int size, QWidget* parent, const QString& address)
    : QWidget(parent)
    , m_name(name)
    , m_seed(seed)
    , m_address(address.trimmed())
{
    setFixedSize(size, size);
    followCache();
}

void AvatarView::followCache()
{
    // Initials alone need no cache: a list of them never starts one.
    if (m_followsCache || m_address.isEmpty())
        return;
    // Set once and never cleared: a second connection would run onImageReady() twice for each
    // picture.
    m_followsCache = true;
    connect(&AvatarImageCache::shared(), &AvatarImageCache::imageReady, this, &AvatarView::onImageReady);
}

void AvatarView::setPerson(const QString& name, const QString& seed)
{
    if (name == m_name && seed == m_seed)
        return;
    m_name = name;
    m_seed = seed;
    update();
}

void AvatarView::setAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed == m_address)
        return;
    m_address = trimmed;
    followCache();
    update();
}

bool AvatarView::hasImage() const
{
    // Rounded up to whole device pixels: 33 px at 1.25× is 41.25, so 42.
    const int pixels = int(std::ceil(width() * devicePixelRatioF()));
    return !m_address.isEmpty() && !AvatarImageCache::shared().circle(m_address, pixels).isNull();
}

void AvatarView::onImageReady(const QString& address)
{
    // The cache's signal is shared, so pictures for other addresses arrive here too.
    if (address != m_address)
        return;
    update();
    Q_EMIT imageChanged();
}

void AvatarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TaskCardPainter::paintAvatar(painter, QRectF(rect()), m_name, m_seed, m_address);
}

} // namespace korvane
