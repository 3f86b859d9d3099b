/*
 * Runs the copy of one link as a single coroutine. It reads the text kept under the link's id and,
 * when there is one, puts it on the clipboard and stops. Otherwise it asks in a dialog, and on a
 * yes calls the reissue callback and copies what that yields. The widget can be destroyed during a
 * wait, so a QPointer holds it and is tested after each one.
 */
#include "features/link_sharing/presentation/link_copy_action.h"

#include "features/invites/application/link_secret_store.h"
#include "shared/widgets/await_modal.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/confirm_dialog.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QPointer>

namespace korvane {

namespace {

const QString kNoLinkTitle = QStringLiteral("Ссылки нет на этом устройстве");

QString noLinkText()
{
    return QStringLiteral("Секретная часть ссылки хранится только на том устройстве, где ссылку создали - на сервере "
                          "лежит лишь её отпечаток, поэтому восстановить прежнюю ссылку невозможно.")
        + QStringLiteral("\n\n")
        + QStringLiteral("Можно выпустить новую ссылку взамен. Прежняя сразу перестанет работать - тем, кому вы её уже "
                         "отправили, придётся прислать новую.");
}

} // namespace

QCoro::Task<> copyLinkOrOfferRotate(QWidget* context, std::shared_ptr<LinkSecretStore> store, QString linkId,
                                    LinkReissue reissue)
{
    QPointer<QWidget> view(context);
    std::optional<QString> stored;
    bool readFailed = false;
    try {
        stored = co_await store->read(linkId);
    } catch (const std::exception& error) {
        qWarning() << "reading a link text failed:" << error.what();
        readFailed = true;
    }
    if (!view)
        co_return;
    // An unreadable store is not a missing text: offering a new link would stop one
    // that still works.
    if (readFailed) {
        AppSnack::show(view, QStringLiteral("Не удалось прочитать ссылку на этом устройстве"));
        co_return;
    }
    // An empty text counts as no text, so it leads to the offer below instead of blanking the
    // clipboard.
    if (stored && !stored->isEmpty()) {
        QGuiApplication::clipboard()->setText(*stored);
        AppSnack::show(view, QStringLiteral("Ссылка скопирована"));
        co_return;
    }
    const QVariant answer =
        co_await awaitModal(showConfirmDialog(view, kNoLinkTitle, noLinkText(), QStringLiteral("Выпустить новую")));
    // An invalid QVariant converts to false, so only an explicit yes reaches the reissue, which
    // ends the old link.
    if (!answer.toBool() || !view)
        co_return;
    const std::optional<QString> fresh = co_await reissue();
    if (!fresh || fresh->isEmpty() || !view)
        co_return;
    QGuiApplication::clipboard()->setText(*fresh);
    AppSnack::show(view, QStringLiteral("Новая ссылка скопирована - прежняя отключена"));
}

} // namespace korvane
