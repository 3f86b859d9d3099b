#include "features/tasks/presentation/kept_task_text_dialog.h"

#include "shared/theme/app_text_styles.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/modal_route.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace korvane {

ModalRoute* showKeptTaskText(QWidget* context, const QString& taskTitle, const QString& text,
                             std::function<void()> answered)
{
    ModalRoute* shown = showModalDialog(
        context,
        [taskTitle, text](ModalRoute& route) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("keptTaskTextDialog"));
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(24, 12, 24, 24);
            column->setSpacing(12);
            column->addWidget(new AppLabel(QStringLiteral("Несохранённый текст задачи"), AppTextStyles::taskTitle(), content));
            auto* about = new AppLabel(QStringLiteral("Этот текст из задачи «") + taskTitle
                                           + QStringLiteral("» не удалось сохранить. Скопируйте его, если он нужен."),
                                       AppTextStyles::body(), content);
            about->setWordWrap(true);
            column->addWidget(about);
            auto* body = new QPlainTextEdit(text, content);
            body->setObjectName(QStringLiteral("keptTaskText"));
            body->setReadOnly(true);
            column->addWidget(body, 1);
            auto* buttons = new QHBoxLayout;
            buttons->addStretch(1);
            auto* close = new AppButton(QStringLiteral("Закрыть"), AppButtonVariant::Ghost, content);
            close->setObjectName(QStringLiteral("keptTaskTextClose"));
            auto* copy = new AppButton(QStringLiteral("Скопировать"), AppButtonVariant::Primary, content);
            copy->setObjectName(QStringLiteral("keptTaskTextCopy"));
            buttons->addWidget(close);
            buttons->addWidget(copy);
            column->addLayout(buttons);
            QObject::connect(close, &AppButton::clicked, content, [&route] { route.close(true); });
            QObject::connect(copy, &AppButton::clicked, content, [&route, content, text] {
                QGuiApplication::clipboard()->setText(text);
                AppSnack::show(content->window(), QStringLiteral("Текст скопирован"));
                route.close(true);
            });
            return content;
        },
        520);
    if (shown) {
        shown->onFinished(shown, [answered = std::move(answered)](const QVariant& result) {
            if (result.toBool() && answered)
                answered();
        });
    }
    return shown;
}

} // namespace korvane
