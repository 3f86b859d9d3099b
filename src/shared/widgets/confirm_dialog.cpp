/*
 * Asks a yes-or-no question in a modal dialog. showConfirmDialog builds the content and returns
 * the route, whose result is true or false from the two buttons; askToConfirm builds on it, waits
 * in a nested event loop and returns a plain bool.
 */
#include "shared/widgets/confirm_dialog.h"

#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/modal_route.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace korvane {

ModalRoute* showConfirmDialog(QWidget* context, const QString& title, const QString& text,
                              const QString& confirmLabel, AppButtonVariant confirmVariant, const QString& cancelLabel)
{
    return showModalDialog(context, [=](ModalRoute& route) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("confirmDialog"));
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(24, 12, 24, 24);
        column->setSpacing(0);
        column->addWidget(new AppLabel(title, AppTextStyles::taskTitle(), content));
        column->addSpacing(12);
        auto* body = new AppLabel(text, AppTextStyles::body(), content);
        body->setWordWrap(true);
        column->addWidget(body);
        column->addSpacing(20);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        buttons->addStretch(1);
        auto* cancel = new AppButton(cancelLabel, AppButtonVariant::Ghost, content);
        cancel->setObjectName(QStringLiteral("cancelButton"));
        auto* confirm = new AppButton(confirmLabel, confirmVariant, content);
        confirm->setObjectName(QStringLiteral("confirmButton"));
        buttons->addWidget(cancel);
        buttons->addWidget(confirm);
        column->addLayout(buttons);
        QObject::connect(cancel, &AppButton::clicked, content, [&route] { route.close(false); });
        QObject::connect(confirm, &AppButton::clicked, content, [&route] { route.close(true); });
        // Focus given to the content lands on the cancel button, so a stray Space declines rather
        // than confirms.
        content->setFocusProxy(cancel);
        content->setFocusPolicy(Qt::StrongFocus);
        return content;
    });
}

// Other events keep running while this waits, so a caller must not assume that its own widgets
// still exist when it returns.
bool askToConfirm(QWidget* context, const QString& title, const QString& text, const QString& confirmLabel,
                  AppButtonVariant confirmVariant)
{
    ModalRoute* route = showConfirmDialog(context, title, text, confirmLabel, confirmVariant);
    if (!route)
        return false;
    // Stays false unless the dialog finishes with a result that converts to true, so a route
    // destroyed without an answer counts as a no.
    bool confirmed = false;
    QEventLoop loop;
    route->onFinished(&loop, [&](const QVariant& result) {
        confirmed = result.toBool();
        loop.quit();
    });
    // A window that closes takes its dialog along without an answer.
    QObject::connect(route, &QObject::destroyed, &loop, &QEventLoop::quit);
    // A quit() sent before exec() has no effect, so the loop must not be entered for a route that
    // has already closed.
    if (!route->isClosed())
        loop.exec();
    return confirmed;
}

} // namespace korvane
