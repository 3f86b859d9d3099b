/*
 * Fetches, decodes and paints one round image. setAddress starts a request, onFinished checks the
 * reply and passes its bytes to a worker, and the watcher's handler stores the scaled result and
 * announces it. Both asynchronous steps can end after the address has changed, so the reply is
 * compared with m_reply, and the address the decode was started for with m_address, before a
 * result is used.
 */
#include "features/profile/presentation/avatar_view.h"

#include "shared/widgets/app_icon_view.h"
#include "features/tasks/presentation/avatar_image_decoder.h"
#include "shared/theme/app_colors.h"

#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QtConcurrent/QtConcurrentRun>

namespace korvane {

AvatarView::AvatarView(AvatarSourcePolicy policy, QWidget* parent)
    : QWidget(parent)
    , m_policy(std::move(policy))
{
    setFixedSize(64, 64);
}

void AvatarView::setAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed == m_address)
        return;
    m_address = trimmed;
    m_image = QImage();
    // abort() emits finished at once; onFinished then sees an error and drops that reply.
    if (m_reply)
        m_reply->abort();
    update();
    const QUrl url(trimmed, QUrl::StrictMode);
    if (trimmed.isEmpty() || !m_policy.allows(url))
        return;
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // The policy has checked just this address, so a redirect may not leave its scheme, host and
    // port.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(15000);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // total is -1 when the length is not known, so the received count is tested as well.
        if (received > AvatarSourcePolicy::kMaxAvatarBytes || total > AvatarSourcePolicy::kMaxAvatarBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
}

void AvatarView::onFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply != m_reply || reply->error() != QNetworkReply::NoError)
        return;
    // One byte past the cap tells an oversized body from one that fits exactly.
    const QByteArray bytes = reply->read(AvatarSourcePolicy::kMaxAvatarBytes + 1);
    if (bytes.size() > AvatarSourcePolicy::kMaxAvatarBytes)
        return;
    // Decoded on a worker: a large photo must not stall the screen.
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, address = m_address] {
        watcher->deleteLater();
        const QImage image = watcher->result();
        if (image.isNull() || address != m_address)
            return;
        // Covers twice the widget's size: 512x256 becomes 256x128, and paintEvent then shows the
        // middle 128x128, starting at x = (256 - 128) / 2 = 64.
        m_image = image.scaled(size() * 2, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        update();
        Q_EMIT imageChanged();
    });
    // Set after connecting, so a quick decode cannot finish unheard.
    watcher->setFuture(QtConcurrent::run(&AvatarImageDecoder::decode, bytes));
}

void AvatarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    painter.fillPath(circle, AppColors::surface());
    if (!m_image.isNull()) {
        painter.setClipPath(circle);
        const QRectF source((m_image.width() - width() * 2) / 2.0, (m_image.height() - height() * 2) / 2.0,
                            width() * 2, height() * 2);
        painter.drawImage(QRectF(rect()), m_image, source);
        return;
    }
    if (m_address.isEmpty())
        paintAppIcon(painter, AppIcon::Person, QRectF(16, 16, 32, 32), AppColors::textMuted());
}

} // namespace korvane
