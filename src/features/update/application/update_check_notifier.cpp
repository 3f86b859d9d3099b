/*
 * Wraps the manual check for views: check() publishes the checking state, awaits the result, then
 * publishes that and returns it as well.
 */
#include "features/update/application/update_check_notifier.h"

#include "features/update/application/update_check.h"

#include <QPointer>

namespace korvane {

UpdateCheckNotifier::UpdateCheckNotifier(UpdateRepository& repository, QObject* parent)
    : QObject(parent)
    , m_repository(repository)
{
}

QCoro::Task<UpdateCheckResult> UpdateCheckNotifier::check()
{
    const QPointer<UpdateCheckNotifier> self(this);
    set({UpdateCheckStatus::Checking, std::nullopt, std::nullopt, std::nullopt});
    UpdateCheckResult result = co_await checkForUpdatesManually(m_repository);
    // The notifier may be gone after the wait; the caller still gets the result from the local
    // copy.
    if (self)
        set(result);
    co_return result;
}

void UpdateCheckNotifier::set(UpdateCheckResult value)
{
    m_value = std::move(value);
    Q_EMIT changed();
}

} // namespace korvane
