/*
 * Carries one result from a modal's content to its listeners: each way of closing here ends in
 * close(), which emits finished() before closeRequested().
 */
#include "shared/widgets/modal_route.h"

#include <QWidget>

namespace korvane {

ModalRoute::ModalRoute(QObject* parent)
    : QObject(parent)
{
}

void ModalRoute::close(const QVariant& result)
{
    if (m_closed)
        return;
    // Set before the signals, so a slot that calls close() again returns at once.
    m_closed = true;
    Q_EMIT finished(result);
    Q_EMIT closeRequested();
}

QWidget* ModalRoute::contentHost() const
{
    return m_contentHost;
}

void ModalRoute::setContentHost(QWidget* host)
{
    m_contentHost = host;
}

void ModalRoute::requestDismiss()
{
    if (m_closed || (m_dismissGuard && !m_dismissGuard()))
        return;
    dismiss();
}

void ModalRoute::onFinished(QObject* receiver, std::function<void(const QVariant&)> onResult)
{
    connect(this, &ModalRoute::finished, receiver, [onResult = std::move(onResult)](const QVariant& result) {
        onResult(result);
    });
}

} // namespace korvane
