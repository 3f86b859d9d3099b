/*
 * Runs the update check in the background and publishes its outcome as a loading, data or error
 * value. start() launches a coroutine that reports back through setValue(), which stores the value
 * and signals the change.
 */
#include "features/update/application/pending_update.h"

#include "features/update/application/update_repository.h"

#include <QDebug>
#include <QPointer>

namespace korvane {

namespace {

QCoro::Task<> runCheck(QPointer<PendingUpdate> target, UpdateRepository& repository)
{
    AsyncValue<std::optional<AppRelease>> value = AsyncValue<std::optional<AppRelease>>::loading();
    try {
        value = AsyncValue<std::optional<AppRelease>>::data(co_await repository.checkForUpdate());
    } catch (const std::exception& error) {
        qDebug() << "update check failed:" << error.what();
        value = AsyncValue<std::optional<AppRelease>>::error(QString::fromUtf8(error.what()));
    }
    // The object may be destroyed while the request waits; the guarded pointer then drops the
    // result.
    if (target)
        target->setValue(std::move(value));
}

} // namespace

PendingUpdate::PendingUpdate(UpdateRepository& repository, QObject* parent)
    : QObject(parent)
    , m_repository(repository)
{
}

std::optional<AppRelease> PendingUpdate::release() const
{
    if (!m_value.hasData())
        return std::nullopt;
    return m_value.value();
}

void PendingUpdate::start()
{
    if (m_started)
        return;
    // Set before the launch and never reset, so a failed check is not repeated by another start().
    m_started = true;
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    runCheck(QPointer<PendingUpdate>(this), m_repository);
}

void PendingUpdate::setValue(AsyncValue<std::optional<AppRelease>> value)
{
    m_value = std::move(value);
    Q_EMIT changed();
}

} // namespace korvane
