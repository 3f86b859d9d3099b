/*
 * Lays out a message, a read-only text and two buttons in a column. Copying uses the string given
 * at construction, not the editor's content, and then reports through a snack and a signal.
 * Closing merely emits a signal: the box does not hide or delete itself, so its owner must react.
 */
#include "features/tasks/presentation/unsaved_text_box.h"

#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace korvane {

UnsavedTextBox::UnsavedTextBox(const QString& names, const QString& about, const QString& text, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* message = new AppLabel(about, AppTextStyles::body(), this);
    message->setWordWrap(true);
    column->addWidget(message);
    auto* body = new QPlainTextEdit(text, this);
    body->setObjectName(names + QStringLiteral("Text"));
    body->setReadOnly(true);
    // The stretch of 1 gives spare height to the text, not to the message or the buttons.
    column->addWidget(body, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new AppButton(QStringLiteral("Закрыть"), AppButtonVariant::Ghost, this);
    close->setObjectName(names + QStringLiteral("Close"));
    auto* copy = new AppButton(QStringLiteral("Скопировать"), AppButtonVariant::Primary, this);
    copy->setObjectName(names + QStringLiteral("Copy"));
    buttons->addWidget(close);
    buttons->addWidget(copy);
    column->addLayout(buttons);
    connect(close, &AppButton::clicked, this, &UnsavedTextBox::closeRequested);
    // `text` is captured by value because the constructor's reference is gone by the time of a
    // click. window() is asked at the click, so the snack follows the box if it was moved to
    // another window.
    connect(copy, &AppButton::clicked, this, [this, text] {
        QGuiApplication::clipboard()->setText(text);
        AppSnack::show(window(), QStringLiteral("Текст скопирован"));
        Q_EMIT copied();
    });
}

} // namespace korvane
