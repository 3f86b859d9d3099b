#pragma once

#include "features/invites/domain/join_result.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace korvane {

// What the join page shows: busy with a status, asking for the password, or an error.
struct JoinState
{
    bool busy = true;
    QString status = QStringLiteral("Присоединяемся к проекту…");
    std::optional<QString> error{};
    bool needsPassword = false;
    std::optional<QString> passwordError{};

    bool operator==(const JoinState&) const = default;
};

// Joins the signed-in user to the project an invite names: a link token wins over
// an older invite code. Once joined it waits for sync to bring the project down.
// The code and token are secrets: they are never logged.
class ProjectJoiner : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        std::function<QCoro::Task<JoinResult>(QString token, std::optional<QString> password)> joinByToken;
        std::function<QCoro::Task<QString>(QString code, std::optional<QString> password)> joinByCode;
        std::function<QCoro::Task<>()> refreshSync;
        std::function<bool(const QString& projectId)> projectArrived;
        std::chrono::milliseconds pollInterval{400};
        std::chrono::milliseconds waitLimit{15000};
    };

    ProjectJoiner(std::optional<QString> token, std::optional<QString> code, Services services);

    const JoinState& state() const { return m_state; }
    // Stops every later change and every later use of the services: the page, and
    // perhaps the account it was made for, is gone.
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }

    // The project to open, or none when the join ended on a face of the page.
    static QCoro::Task<std::optional<QString>> join(std::shared_ptr<ProjectJoiner> self, QString password);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<std::optional<QString>> joinByToken(QString token, std::optional<QString> password);
    QCoro::Task<std::optional<QString>> joinByCode(QString code, std::optional<QString> password);
    QCoro::Task<> waitForProject(QString projectId);
    void update(const std::function<void(JoinState&)>& change);
    void askPassword(bool wrong);
    void fail(const QString& message);

    std::optional<QString> m_token;
    std::optional<QString> m_code;
    Services m_services;
    JoinState m_state;
    bool m_cancelled = false;
};

} // namespace korvane
