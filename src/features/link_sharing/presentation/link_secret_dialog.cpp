/*
 * Builds the dialog that shows a link's text for copying and returns the route opened for it. The
 * LinkTextKeeping argument decides three things together: whether a click outside closes the
 * dialog, which note is shown, and whether the note and its icon are muted or in the warning
 * colour. Both buttons close the route, with false from the close button and true from the copy
 * button.
 */
#include "features/link_sharing/presentation/link_secret_dialog.h"

#include "shared/widgets/app_icon.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/app_surface.h"
#include "shared/widgets/modal_route.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace korvane {

namespace {

// A small muted glyph beside the note.
class NoteIcon : public QWidget
{
public:
    NoteIcon(AppIcon icon, QColor color, QWidget* parent)
        : QWidget(parent)
        , m_icon(icon)
        , m_color(color)
    {
        // The glyph is painted over the widget's whole rect, so this size is the glyph's size too.
        setFixedSize(14, 14);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintAppIcon(painter, m_icon, QRectF(rect()), m_color);
    }

private:
    AppIcon m_icon;
    QColor m_color;
};

QString noteFor(LinkTextKeeping keeping)
{
    // Any value other than Stored falls through to the text that urges copying now.
    if (keeping == LinkTextKeeping::Stored)
        return QStringLiteral("Ссылка сохранена на этом устройстве - её можно скопировать из списка в любой момент. "
                              "На других устройствах она не появится.");
    return QStringLiteral("Сохранить ссылку на этом устройстве не удалось. Скопируйте её сейчас - потом её можно "
                          "будет только выпустить заново.");
}

} // namespace

ModalRoute* showLinkSecretDialog(QWidget* context, const QString& title, const QString& linkText,
                                 LinkTextKeeping keeping)
{
    // Without a widget no modal is opened, so callers must be ready for a null route.
    if (!context)
        return nullptr;
    // The widget may be destroyed while the dialog is open, and the copy handler outlasts this
    // call, so it gets a pointer that turns null by itself.
    QPointer<QWidget> caller(context);
    AdaptiveModalOptions options;
    options.barrierDismissible = keeping == LinkTextKeeping::Stored;
    // Capturing by value copies the strings behind the reference parameters, so the builder does
    // not depend on the caller's variables, whenever it runs.
    return showAdaptiveModal(context, [=](ModalRoute& route) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("linkSecretDialog"));
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(24, 12, 24, 24);
        column->setSpacing(0);
        column->addWidget(new AppLabel(title, AppTextStyles::taskTitle(), content));
        column->addSpacing(14);

        auto* text = new AppLabel(linkText, AppTextStyles::caption(), content);
        text->setObjectName(QStringLiteral("linkSecretText"));
        text->setTone(AppColorToken::TextSecondary);
        text->setWordWrap(true);
        // A long token has no spaces: let it break anywhere rather than widen the dialog.
        text->setTextFormat(Qt::PlainText);
        // Ignored takes the label's own width hint and minimum out of the layout, so the column
        // sets the width and the text has to fit it.
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Lets the link be selected and copied by hand as well, with the mouse or the keyboard.
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // The link in a box of its own, so it reads as the thing to copy.
        auto* box = new AppSurface(content, QMargins(12, 10, 12, 10), 8);
        box->setObjectName(QStringLiteral("linkSecretBox"));
        box->addContent(text);
        column->addWidget(box);
        column->addSpacing(12);

        auto* noteRow = new QHBoxLayout;
        noteRow->setSpacing(8);
        const bool stored = keeping == LinkTextKeeping::Stored;
        // Aligned to the top so the icon stays beside the first line when the note wraps.
        noteRow->addWidget(new NoteIcon(AppIcon::Info, stored ? AppColors::textMuted() : AppColors::warning(), content),
                           0, Qt::AlignTop);
        auto* note = new AppLabel(noteFor(keeping), AppTextStyles::caption(), content);
        note->setObjectName(QStringLiteral("linkSecretNote"));
        note->setTone(stored ? AppColorToken::TextMuted : AppColorToken::Warning);
        note->setWordWrap(true);
        noteRow->addWidget(note, 1);
        column->addLayout(noteRow);
        column->addSpacing(20);

        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        buttons->addStretch(1);
        auto* close = new AppButton(QStringLiteral("Закрыть"), AppButtonVariant::Ghost, content);
        close->setObjectName(QStringLiteral("closeButton"));
        auto* copy = new AppButton(QStringLiteral("Скопировать"), AppButtonVariant::Primary, content);
        copy->setObjectName(QStringLiteral("copyButton"));
        copy->setAppIcon(AppIcon::Copy);
        buttons->addWidget(close);
        buttons->addWidget(copy);
        column->addLayout(buttons);
        // Content is the context object of the connection, so the handler, which holds the route
        // by reference, is dropped when content is destroyed.
        QObject::connect(close, &AppButton::clicked, content, [&route] { route.close(false); });
        QObject::connect(copy, &AppButton::clicked, content, [&route, caller, linkText] {
            QGuiApplication::clipboard()->setText(linkText);
            route.close(true);
            // The message belongs to the calling widget because the dialog is closing. If that
            // widget is gone, the text is still on the clipboard and only the message is skipped.
            if (caller)
                AppSnack::show(caller, QStringLiteral("Ссылка скопирована"));
        });
        // Focus given to the content passes on to the copy button, so the keyboard can press it at
        // once.
        content->setFocusProxy(copy);
        content->setFocusPolicy(Qt::StrongFocus);
        return content;
    }, options);
}

} // namespace korvane
