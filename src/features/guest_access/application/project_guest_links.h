#pragma once

#include "features/guest_access/domain/guest_link.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace korvane {

// The guest links of one project as the server lists them: loading, loaded or
// failed (offline, refused, other). It loads on creation and again on reload().
class ProjectGuestLinks : public QObject
{
    Q_OBJECT

public:
    enum class State { Loading, Loaded, Failed };
    enum class Failure { None, Offline, Forbidden, Other };
    using Loader = std::function<QCoro::Task<QList<GuestLink>>(QString projectId)>;

    ProjectGuestLinks(QString projectId, Loader loader, QObject* parent = nullptr);
    ~ProjectGuestLinks() override;

    const QString& projectId() const { return m_projectId; }
    State state() const { return m_state; }
    Failure failure() const { return m_failure; }
    const QList<GuestLink>& links() const { return m_links; }

    // Loads again; an answer to an older load is dropped.
    void reload();

Q_SIGNALS:
    void changed();

private:
    static QCoro::Task<> load(std::weak_ptr<bool> alive, ProjectGuestLinks* self, int generation);

    QString m_projectId;
    Loader m_loader;
    State m_state = State::Loading;
    Failure m_failure = Failure::None;
    QList<GuestLink> m_links;
    int m_generation = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace korvane
