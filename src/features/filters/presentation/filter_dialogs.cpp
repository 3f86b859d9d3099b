/*
 * Builds the four modal dialogs for filters and labels on one shared frame. Each dialog adds its
 * own handler to the frame's main button: it reads the field, tries the action and closes the
 * route with a result. When the action throws, the close is skipped, so the dialog stays open with
 * the typed text and an error line. The query dialog stores nothing and only hands its text back,
 * so that the caller can pass it on to the save dialog.
 */
#include "features/filters/presentation/filter_dialogs.h"

#include "features/filters/application/filter_controller.h"
#include "features/filters/application/filter_providers.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/inline_error.h"
#include "shared/widgets/modal_route.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kDialogWidth = 440;

// The shared frame: title, a labelled field, an error line, optional muted text,
// and "Отмена" plus a filled button.
struct DialogParts
{
    // Root of the frame, given to the route by each builder. The pointers below are its
    // descendants and live only as long as it does, so handlers that use them are connected with
    // `content` as context.
    QWidget* content = nullptr;
    QLineEdit* field = nullptr;
    InlineError* error = nullptr;
    AppButton* confirm = nullptr;
};

// Builds the frame and wires Cancel and Enter, but leaves `confirm` without an action: the caller
// has to connect it. `route` is captured by reference, so it must outlive the content. An empty
// `note` adds no label at all.
DialogParts dialogFrame(ModalRoute& route, const QString& title, const QString& fieldLabel, const QString& hint,
                        const QString& confirmLabel, const QString& note = {})
{
    DialogParts parts;
    // Created without a parent because the builder returns it to `showModalDialog`.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("filterDialog"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(8);
    column->addWidget(new AppLabel(title, AppTextStyles::taskTitle(), content));
    column->addSpacing(4);
    column->addWidget(new AppLabel(fieldLabel, AppTextStyles::caption().withColor(AppColorToken::TextSecondary), content));
    parts.field = new QLineEdit(content);
    parts.field->setObjectName(QStringLiteral("dialogField"));
    parts.field->setPlaceholderText(hint);
    column->addWidget(parts.field);
    parts.error = new InlineError(QString(), content);
    parts.error->setObjectName(QStringLiteral("dialogError"));
    // Hidden from the start, so the layout gives it no room until `showError` is called.
    parts.error->hide();
    column->addWidget(parts.error);
    if (!note.isEmpty()) {
        auto* muted = new AppLabel(note, AppTextStyles::caption().withColor(AppColorToken::TextMuted), content);
        muted->setObjectName(QStringLiteral("dialogNote"));
        muted->setWordWrap(true);
        column->addWidget(muted);
    }
    column->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto* cancel = new AppButton(QStringLiteral("Отмена"), AppButtonVariant::Ghost, content);
    cancel->setObjectName(QStringLiteral("dialogCancel"));
    parts.confirm = new AppButton(confirmLabel, AppButtonVariant::Primary, content);
    parts.confirm->setObjectName(QStringLiteral("dialogConfirm"));
    buttons->addWidget(cancel);
    buttons->addWidget(parts.confirm);
    column->addLayout(buttons);
    // Closes without a value, which the `onFinished` callback receives as an invalid QVariant and
    // can tell from a real result.
    QObject::connect(cancel, &AppButton::clicked, content, [&route] { route.close(); });
    // Enter in the field does what the main button does, in every step.
    QObject::connect(parts.field, &QLineEdit::returnPressed, parts.confirm, &AppButton::click);
    parts.content = content;
    // Focus the field once the dialog is shown.
    QTimer::singleShot(0, parts.field, [field = parts.field] { field->setFocus(Qt::PopupFocusReason); });
    return parts;
}

// Sets the text before showing the line. Nothing here hides it again, so a second failure simply
// replaces the first message.
void showError(InlineError* error, const QString& message)
{
    error->setMessage(message);
    error->show();
}

} // namespace

// Also the note under the field of the query dialog, so this text has to stay in step with what
// FilterQueryParser accepts.
QString filterLanguageHelp()
{
    return QStringLiteral("Поддерживаются: п1–п4, выполнено:да/нет, @метка, #Проект, без-даты, дедлайн:сегодня, "
                          "дедлайн:просрочено, исполнитель:я.");
}

ModalRoute* showSaveFilterDialog(QWidget* context, ProviderScope& scope, const QString& query)
{
    // Read once before the dialog opens and copied into the lambdas, so the handlers don't need
    // `scope` later.
    const auto filters = scope.read(filterControllerProvider);
    return showModalDialog(context, [filters, query](ModalRoute& route) {
        // The note repeats the query, since this step asks only for a name and the query can't be
        // edited any more.
        DialogParts parts = dialogFrame(route, QStringLiteral("Новый фильтр"), QStringLiteral("Название"),
                                        QStringLiteral("Например: Просрочено @работа"), QStringLiteral("Сохранить"),
                                        QStringLiteral("Запрос: ") + query);
        auto save = [&route, filters, query, field = parts.field, error = parts.error] {
            try {
                // The name is passed as typed, without trimming or an empty check here; a refusal
                // comes back as an exception from `create`.
                const QString id = filters->create(field->text(), query);
                // Reached only when `create` returned. `FiltersScreen::startNewFilter` takes a
                // non-empty id as the sign that the filter was stored.
                route.close(id);
            } catch (const UserFacingError& failure) {
                // This handler stands before the `std::exception` one, which would otherwise also
                // catch a UserFacingError derived from it and replace its message with the general
                // text.
                showError(error, failure.message());
            } catch (const std::exception& failure) {
                // The technical reason goes to the log only; the user gets a general message and
                // can try again.
                qWarning() << "saving a filter failed:" << failure.what();
                showError(error, QStringLiteral("Не удалось сохранить фильтр. Попробуйте ещё раз."));
            }
        };
        QObject::connect(parts.confirm, &AppButton::clicked, parts.content, save);
        return parts.content;
    }, kDialogWidth);
}

ModalRoute* showRenameFilterDialog(QWidget* context, ProviderScope& scope, const QString& currentName,
                                   const QString& filterId)
{
    // The controller and the id are copied into the handler, so the rename targets this filter
    // even if the list behind the dialog changes meanwhile.
    const auto filters = scope.read(filterControllerProvider);
    return showModalDialog(context, [filters, currentName, filterId](ModalRoute& route) {
        DialogParts parts = dialogFrame(route, QStringLiteral("Переименовать фильтр"), QStringLiteral("Название"),
                                        QString(), QStringLiteral("Сохранить"));
        // `currentName` serves only as the starting text. It isn't compared on saving, so
        // confirming an unchanged name still calls `rename`.
        parts.field->setText(currentName);
        QObject::connect(parts.confirm, &AppButton::clicked, parts.content,
                         [&route, filters, filterId, field = parts.field, error = parts.error] {
                             try {
                                 filters->rename(filterId, field->text());
                                 route.close(true);
                             } catch (const UserFacingError& failure) {
                                 showError(error, failure.message());
                             } catch (const std::exception& failure) {
                                 qWarning() << "renaming a filter failed:" << failure.what();
                                 showError(error, QStringLiteral("Не удалось переименовать. Попробуйте ещё раз."));
                             }
                         });
        return parts.content;
    }, kDialogWidth);
}

// Needs no ProviderScope because it neither reads nor stores anything: the query travels back as
// the route's result.
ModalRoute* showFilterQueryDialog(QWidget* context)
{
    return showModalDialog(context, [](ModalRoute& route) {
        DialogParts parts = dialogFrame(route, QStringLiteral("Запрос фильтра"), QStringLiteral("Запрос"),
                                        QStringLiteral("Например: п1 выполнено:нет @работа"), QStringLiteral("Далее"),
                                        filterLanguageHelp());
        QObject::connect(parts.confirm, &AppButton::clicked, parts.content,
                         [&route, field = parts.field, error = parts.error] {
                             // "  п1 " becomes "п1", and a line of spaces becomes empty and is
                             // refused below. A valid result is therefore never empty.
                             const QString query = field->text().trimmed();
                             if (query.isEmpty()) {
                                 showError(error, QStringLiteral("Введите запрос"));
                                 return;
                             }
                             route.close(query);
                         });
        return parts.content;
    }, kDialogWidth);
}

ModalRoute* showCreateLabelDialog(QWidget* context, ProviderScope& scope)
{
    const auto tasks = scope.read(taskControllerProvider);
    return showModalDialog(context, [tasks](ModalRoute& route) {
        DialogParts parts = dialogFrame(route, QStringLiteral("Новая метка"), QStringLiteral("Название"), QString(),
                                        QStringLiteral("Создать"));
        QObject::connect(parts.confirm, &AppButton::clicked, parts.content,
                         [&route, tasks, field = parts.field, error = parts.error] {
                             // A blank name is ignored without a message, and the dialog stays as
                             // it is.
                             const QString name = field->text().trimmed();
                             if (name.isEmpty())
                                 return;
                             // A refused name leaves the dialog open for another try.
                             try {
                                 // `createLabel` runs before `close`, so an exception from it
                                 // leaves the route open.
                                 route.close(tasks->createLabel(name));
                             } catch (const UserFacingError& failure) {
                                 showError(error, failure.message());
                             } catch (const std::exception& failure) {
                                 qWarning() << "creating a label failed:" << failure.what();
                                 showError(error, QStringLiteral("Не удалось создать метку. Попробуйте ещё раз."));
                             }
                         });
        return parts.content;
    }, kDialogWidth);
}

} // namespace korvane
