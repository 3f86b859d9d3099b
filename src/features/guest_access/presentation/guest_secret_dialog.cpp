/*
 * Builds the content of a modal that shows a link's text, a note on whether it was kept, and
 * buttons to close or copy. The caller supplies both the text and the copy function, so nothing
 * here touches the clipboard or storage itself. Copying runs that function, closes the route and
 * then confirms on the widget that opened the dialog.
 */
#include "features/guest_access/presentation/guest_secret_dialog.h"

#include "shared/theme/app_text_styles.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/modal_route.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace korvane {

ModalRoute* showGuestSecretDialog(QWidget* context, const QString& title, const QString& linkText, bool stored,
                                  std::function<void(const QString&)> copy)
{
    // The opener may be destroyed while the dialog is open; this pointer then turns null and the
    // confirmation is skipped.
    QPointer<QWidget> opener(context);
    // Captures by copy, because the button handlers built inside still need the text and the copy
    // function after this function has returned.
    return showModalDialog(context, [=](ModalRoute& route) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("guestSecretDialog"));
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(24, 12, 24, 24);
        column->setSpacing(12);
        column->addWidget(new AppLabel(title, AppTextStyles::taskTitle(), content));
        auto* link = new AppLabel(linkText, AppTextStyles::caption(), content);
        link->setObjectName(QStringLiteral("guestSecretText"));
        link->setTone(AppColorToken::TextSecondary);
        link->setWordWrap(true);
        // Lets the user select the text by hand as well, without the copy button.
        link->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(link);
        auto* noteRow = new QHBoxLayout;
        noteRow->setSpacing(6);
        // Icon, colour and wording all follow `stored` and have to change together: false gives
        // the error icon, the danger tone and the warning to copy now.
        noteRow->addWidget(new AppIconView(stored ? AppIcon::CheckCircle : AppIcon::ErrorOutline, 14,
                                           stored ? AppColorToken::TextMuted : AppColorToken::Danger, content),
                           0, Qt::AlignTop);
        auto* note = new AppLabel(
            stored ? QStringLiteral("Ссылка сохранена на этом устройстве - её можно скопировать из списка в любой момент. "
                                    "На других устройствах она не появится.")
                   : QStringLiteral("Ссылку не удалось сохранить на этом устройстве - скопируйте её сейчас, "
                                    "позже её уже не получить."),
            AppTextStyles::caption(), content);
        note->setObjectName(QStringLiteral("guestSecretNote"));
        note->setTone(stored ? AppColorToken::TextMuted : AppColorToken::Danger);
        note->setWordWrap(true);
        noteRow->addWidget(note, 1);
        column->addLayout(noteRow);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        buttons->addStretch(1);
        auto* close = new AppButton(QStringLiteral("Закрыть"), AppButtonVariant::Ghost, content);
        auto* copyButton = new AppButton(QStringLiteral("Скопировать"), AppButtonVariant::Primary, content);
        copyButton->setObjectName(QStringLiteral("copySecretButton"));
        buttons->addWidget(close);
        buttons->addWidget(copyButton);
        column->addLayout(buttons);
        // With `content` as the context object, the connection ends when the content is destroyed,
        // so the captured route reference is not used after that.
        QObject::connect(close, &AppButton::clicked, content, [&route] { route.close(); });
        QObject::connect(copyButton, &AppButton::clicked, content, [&route, copy, linkText, opener] {
            copy(linkText);
            route.close(true);
            if (opener)
                AppSnack::show(opener, QStringLiteral("Ссылка скопирована"));
        });
        // Focus given to the content lands on the copy button, which puts the main action under
        // the keyboard.
        content->setFocusProxy(copyButton);
        return content;
    });
}

} // namespace korvane
