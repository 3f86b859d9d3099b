#include "shared/widgets/await_modal.h"

#include "shared/widgets/modal_route.h"

#include <QPointer>

#include <qcoro/qcorosignal.h>

namespace korvane {

QCoro::Task<QVariant> awaitModal(ModalRoute* route)
{
    if (!route || route->isClosed())
        co_return QVariant();
    // A route always emits finished() before it goes, also when its window closes.
    const QVariant result = co_await qCoro(route, &ModalRoute::finished);
    co_return result;
}

} // namespace korvane
