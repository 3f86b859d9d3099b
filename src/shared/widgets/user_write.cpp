/*
 * Runs a write and turns a thrown std::exception into a message and a false result; both runners
 * share reportWriteFailure(). Exceptions of other types pass through.
 */
#include "shared/widgets/user_write.h"

#include "shared/util/user_facing_error.h"
#include "shared/widgets/app_snack.h"

#include <QDebug>
#include <QPointer>

namespace korvane {

QString saveFailedText()
{
    return QStringLiteral("Не удалось сохранить изменения");
}

void reportWriteFailure(QWidget* context, const std::exception& error, const QString& failureText)
{
    // A refusal is an expected answer, so it is shown without a log entry; other failures are
    // logged even when no context is left to show them on.
    if (const auto* refusal = dynamic_cast<const UserFacingError*>(&error)) {
        if (context)
            AppSnack::show(context, refusal->message());
        return;
    }
    qWarning() << "a write failed:" << error.what();
    if (context)
        AppSnack::show(context, failureText);
}

bool runUserWrite(QWidget* context, const std::function<void()>& write, const QString& failureText)
{
    QPointer<QWidget> guard(context);
    try {
        write();
        return true;
    } catch (const std::exception& error) {
        reportWriteFailure(guard, error, failureText);
    }
    return false;
}

QCoro::Task<bool> runUserWriteAsync(QWidget* context, std::function<QCoro::Task<>()> write, QString failureText)
{
    // The widget may be destroyed while the write is awaited; the guard then reads null and no
    // message is attempted.
    QPointer<QWidget> guard(context);
    try {
        co_await write();
        co_return true;
    } catch (const std::exception& error) {
        reportWriteFailure(guard, error, failureText);
    }
    co_return false;
}

} // namespace korvane
