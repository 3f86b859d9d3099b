/*
 * Loads one project's guest links through the given loader and publishes the outcome as a state, a
 * failure and a list. reload() starts a coroutine that may outlive the object or be overtaken by a
 * later load, so an answer is applied only while the object lives and its generation is still the
 * newest.
 */
#include "features/guest_access/application/project_guest_links.h"

#include "features/guest_access/application/guest_link_errors.h"

#include <QDebug>

namespace korvane {

ProjectGuestLinks::ProjectGuestLinks(QString projectId, Loader loader, QObject* parent)
    : QObject(parent)
    , m_projectId(std::move(projectId))
    , m_loader(std::move(loader))
{
    reload();
}

ProjectGuestLinks::~ProjectGuestLinks() = default;

void ProjectGuestLinks::reload()
{
    // A reload while load 1 is pending makes this 2; the answer to load 1 then fails the
    // comparison in load() and is dropped.
    ++m_generation;
    // changed() is emitted on entering Loading only: a reload during a load stays silent, and so
    // does the constructor's, where the state is Loading from the start.
    if (m_state != State::Loading) {
        m_state = State::Loading;
        Q_EMIT changed();
    }
    load(m_alive, this, m_generation);
}

// Static, with the weak pointer in the coroutine's own frame, so it can still be asked after the
// object is gone.
QCoro::Task<> ProjectGuestLinks::load(std::weak_ptr<bool> alive, ProjectGuestLinks* self, int generation)
{
    QList<GuestLink> links;
    Failure failure = Failure::None;
    try {
        links = co_await self->m_loader(self->m_projectId);
    } catch (const GuestAdminOfflineError&) {
        failure = Failure::Offline;
    } catch (const GuestAdminForbiddenError&) {
        failure = Failure::Forbidden;
    } catch (const std::exception& error) {
        qWarning() << "guest links: the list could not be loaded:" << error.what();
        failure = Failure::Other;
    }
    // The list may be gone, or a newer load under way, by the time the answer comes.
    if (alive.expired() || generation != self->m_generation)
        co_return;
    self->m_failure = failure;
    self->m_state = failure == Failure::None ? State::Loaded : State::Failed;
    // A failed reload also empties the list, so links from an earlier load never stand beside a
    // failure.
    self->m_links = failure == Failure::None ? links : QList<GuestLink>{};
    Q_EMIT self->changed();
}

} // namespace korvane
