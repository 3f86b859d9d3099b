/*
 * Loads a project's pinned note into a text field, previews it and saves it together with the
 * revision it was read at. m_loaded, m_saving and m_previewShown hold the state, and refresh()
 * turns them into labels, enabled buttons and the visible page, so code that changes a flag calls
 * refresh() next. A save that throws PinnedInfoConflict leaves the text in the field and opens the
 * conflict dialog, whose answer goes to answerConflict(): copy, reload or save again with force. A
 * refused text joins the same path through showRefusedText(), once the current note has been
 * loaded.
 */
#include "features/project_info/presentation/pinned_info_editor.h"

#include "database/daos/pinned_info_conflict.h"
#include "database/daos/pinned_info_dao.h"
#include "features/project_info/application/pinned_info_providers.h"
#include "features/project_info/presentation/markdown_view.h"
#include "database/database_providers.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/error_state.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

PinnedInfoEditor::PinnedInfoEditor(ProviderScope& scope, QString projectId, ModalRoute* route, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_projectId(std::move(projectId))
    , m_route(route)
    , m_field(new QPlainTextEdit(this))
    , m_preview(new MarkdownPreviewBox(this))
    , m_body(new QStackedWidget(this))
    , m_counter(new AppLabel(QString(), AppTextStyles::caption(), this))
    , m_previewToggle(new AppButton(QStringLiteral("Предпросмотр"), AppButtonVariant::Ghost, this))
    , m_cancel(new AppButton(QStringLiteral("Отмена"), AppButtonVariant::Ghost, this))
    , m_save(new AppButton(QStringLiteral("Сохранить"), AppButtonVariant::Primary, this))
    , m_previewTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("pinnedInfoEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 20);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->addWidget(new AppLabel(QStringLiteral("Информация о проекте"), AppTextStyles::sectionTitle(), this), 1);
    m_previewToggle->setObjectName(QStringLiteral("previewToggle"));
    m_previewToggle->setCompact(true);
    header->addWidget(m_previewToggle);
    column->addLayout(header);

    auto* loading = new QProgressBar(this);
    // Equal limits of 0 make the bar a busy indicator without a percentage.
    loading->setRange(0, 0);
    loading->setMaximumHeight(4);
    loading->setTextVisible(false);
    m_field->setObjectName(QStringLiteral("pinnedInfoField"));
    m_field->setPlaceholderText(QStringLiteral("Что важно знать участникам проекта.\n\nПоддерживается: # Заголовок, **жирный**, "
                                               "*курсив*, списки, [ссылка](https://…)"));
    // The field takes between 6 and 16 lines of body text plus 20 pixels; at a line spacing of 20
    // that is 140 to 340 pixels.
    const int line = QFontMetrics(AppTextStyles::body().font).lineSpacing();
    m_field->setMinimumHeight(line * 6 + 20);
    m_field->setMaximumHeight(line * 16 + 20);
    // The first page added becomes the current one, so the busy bar shows until load() ends.
    m_body->addWidget(loading);
    m_body->addWidget(m_field);
    m_body->addWidget(m_preview);
    m_loadError = new ErrorState(QStringLiteral("Не удалось загрузить информацию проекта"), this);
    m_loadError->setObjectName(QStringLiteral("pinnedInfoLoadError"));
    m_body->addWidget(m_loadError);
    column->addWidget(m_body, 1);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    m_counter->setObjectName(QStringLiteral("pinnedInfoCounter"));
    footer->addWidget(m_counter, 1);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_save->setObjectName(QStringLiteral("saveButton"));
    footer->addWidget(m_cancel);
    footer->addWidget(m_save);
    column->addLayout(footer);

    m_previewTimer->setSingleShot(true);
    m_previewTimer->setInterval(kPreviewDelayMs);
    connect(m_previewTimer, &QTimer::timeout, this, [this] {
        m_previewText = m_field->toPlainText();
        m_preview->setText(m_previewText);
    });
    connect(m_field, &QPlainTextEdit::textChanged, this, [this] {
        // Starting a running timer restarts it, so the preview is rendered once typing has paused
        // for kPreviewDelayMs. The counter and the save button follow each change at once.
        m_previewTimer->start();
        refresh();
    });
    connect(m_previewToggle, &AppButton::clicked, this, &PinnedInfoEditor::togglePreview);
    connect(m_cancel, &AppButton::clicked, this, [this] {
        if (m_route)
            m_route->close();
    });
    connect(m_save, &AppButton::clicked, this, [this] { save(false); });
    // With m_loaded still false this turns off saving and the preview toggle and leaves the busy
    // bar in place.
    refresh();
    // Read after the first frame so the dialog opens at once.
    QTimer::singleShot(0, this, [this] {
        // A refused text may have been shown over the note already.
        if (!m_loaded)
            load();
    });
}

QString PinnedInfoEditor::counterText() const
{
    // size() counts UTF-16 units, so most emoji count as two. The text "abc" gives "3 / 20000".
    return QString::number(m_field->toPlainText().size()) + QStringLiteral(" / ") + QString::number(kMaxLength);
}

void PinnedInfoEditor::refresh()
{
    // The limit itself is allowed: 20000 units can be saved, 20001 turn the counter red and
    // disable saving.
    const bool over = m_field->toPlainText().size() > kMaxLength;
    m_counter->setText(counterText());
    m_counter->setTone(over ? AppColorToken::Danger : AppColorToken::TextMuted);
    m_save->setEnabled(m_loaded && !m_saving && !over);
    m_save->setText(m_saving ? QStringLiteral("Сохраняем…") : QStringLiteral("Сохранить"));
    m_cancel->setEnabled(!m_saving);
    m_previewToggle->setText(m_previewShown ? QStringLiteral("Текст") : QStringLiteral("Предпросмотр"));
    m_previewToggle->setEnabled(m_loaded);
    // Before a successful load the page is left alone, so neither the busy bar nor the load error
    // is replaced by an empty field.
    if (m_loaded)
        m_body->setCurrentWidget(m_previewShown ? static_cast<QWidget*>(m_preview) : m_field);
}

void PinnedInfoEditor::togglePreview()
{
    m_previewShown = !m_previewShown;
    refresh();
}

void PinnedInfoEditor::load()
{
    try {
        const auto note = m_scope.read(pinnedInfoDaoProvider)->findForProject(m_projectId);
        // Emits textChanged, which also starts the preview timer; the preview is filled directly
        // below so that it does not wait for it.
        m_field->setPlainText(note ? note->body : QString());
        m_previewText = m_field->toPlainText();
        m_preview->setText(m_previewText);
        // Text and revision come from the same read and must change together, because save() hands
        // this number over as the base of the edit. A project without a note gives 0.
        m_revision = note ? note->revision : 0;
        // Set after everything that may throw, so a failed first load leaves the editor unloaded.
        m_loaded = true;
    } catch (const std::exception& error) {
        // Saving stays off: an empty field would overwrite a note that is there.
        qWarning() << "reading the pinned note failed:" << error.what();
        m_body->setCurrentWidget(m_loadError);
        refresh();
        return;
    }
    refresh();
    m_field->setFocus();
}

void PinnedInfoEditor::save(bool force)
{
    // The button's state is not enough: a forced save comes from the conflict dialog, and a
    // refused text may be over the limit.
    if (m_field->toPlainText().size() > kMaxLength || m_saving)
        return;
    m_saving = true;
    refresh();
    QPointer<PinnedInfoEditor> guard(this);
    try {
        const ProjectPinnedInfoEntry saved =
            m_scope.read(pinnedInfoControllerProvider)->save(m_projectId, m_field->toPlainText(), m_revision, force);
        m_revision = saved.revision;
        // Looked up before the route closes, because the message is shown after that.
        QWidget* host = window();
        if (m_route)
            m_route->close(true);
        AppSnack::show(host, QStringLiteral("Информация проекта сохранена"));
    } catch (const PinnedInfoConflict&) {
        // Has to be cleared before the question: the "overwrite" answer calls save(true), which
        // returns at once while m_saving is set.
        m_saving = false;
        refresh();
        askAboutConflict();
    } catch (const std::exception& error) {
        qWarning() << "saving the pinned note failed:" << error.what();
        m_saving = false;
        refresh();
        AppSnack::show(this, QStringLiteral("Не удалось сохранить. Попробуйте ещё раз."));
    }
}

void PinnedInfoEditor::askAboutConflict()
{
    // A slot connected to conflicted() may delete the editor, and the answer arrives later still,
    // so both places check the guard. Closing the dialog without a choice leaves text and revision
    // as they are.
    QPointer<PinnedInfoEditor> guard(this);
    Q_EMIT conflicted();
    if (!guard)
        return;
    showPinnedConflictDialog(this, [guard](std::optional<PinnedConflictChoice> choice) {
        if (guard && choice)
            guard->answerConflict(*choice);
    });
}

void PinnedInfoEditor::showRefusedText(const QString& text)
{
    if (!m_loaded)
        load();
    // Without the current note there is no revision to save against, so the refused text is not
    // shown and no question follows.
    if (!m_loaded)
        return;
    // Comes after load(), which would replace it. m_revision stays that of the current note while
    // the field holds the refused text.
    m_field->setPlainText(text);
    refresh();
    askAboutConflict();
}

void PinnedInfoEditor::answerConflict(PinnedConflictChoice choice)
{
    // Emitted before the choice is carried out, so listeners run ahead of the reload or the forced
    // save.
    Q_EMIT conflictAnswered();
    switch (choice) {
    case PinnedConflictChoice::Copy:
        // Only the clipboard changes; a later plain save sends the same revision again.
        QGuiApplication::clipboard()->setText(m_field->toPlainText());
        AppSnack::show(this, QStringLiteral("Текст скопирован в буфер обмена"));
        break;
    case PinnedConflictChoice::Reload:
        // Replaces the typed text and takes over the stored revision, so the next save is checked
        // against that.
        load();
        AppSnack::show(this, QStringLiteral("Загружена актуальная версия"));
        break;
    case PinnedConflictChoice::Overwrite:
        save(true);
        break;
    }
}

void showPinnedConflictDialog(QWidget* context, std::function<void(std::optional<PinnedConflictChoice>)> done)
{
    ModalRoute* route = showModalDialog(context, [](ModalRoute& opened) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("pinnedConflictDialog"));
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(24, 16, 24, 20);
        column->setSpacing(12);
        column->addWidget(new AppLabel(QStringLiteral("Информация была изменена"), AppTextStyles::sectionTitle(), content));
        auto* text = new AppLabel(QStringLiteral("Информация была изменена другим участником. Ваш текст сохранён в поле - "
                                                 "выберите, что делать."),
                                  AppTextStyles::bodySmall(), content);
        text->setTone(AppColorToken::TextSecondary);
        text->setWordWrap(true);
        column->addWidget(text);
        const QList<std::tuple<QString, PinnedConflictChoice, AppButtonVariant>> choices{
            {QStringLiteral("Скопировать свой текст"), PinnedConflictChoice::Copy, AppButtonVariant::Ghost},
            {QStringLiteral("Загрузить новую версию"), PinnedConflictChoice::Reload, AppButtonVariant::Secondary},
            {QStringLiteral("Сохранить свою"), PinnedConflictChoice::Overwrite, AppButtonVariant::Primary}};
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        buttons->addStretch(1);
        for (const auto& [label, choice, variant] : choices) {
            auto* button = new AppButton(label, variant, content);
            button->setObjectName(label);
            // The choice is copied into the handler because the loop variable is gone by the time
            // of a click. It travels as an int: Copy is 0, Reload 1, Overwrite 2.
            QObject::connect(button, &AppButton::clicked, content,
                             [&opened, choice = choice] { opened.close(int(choice)); });
            buttons->addWidget(button);
        }
        column->addLayout(buttons);
        return content;
    }, 560);
    // Without a route `done` is never called.
    if (!route)
        return;
    route->onFinished(context, [done = std::move(done)](const QVariant& value) {
        // Validity is tested first because an invalid variant converts to 0, which would read as
        // Copy.
        done(value.isValid() ? std::optional<PinnedConflictChoice>(PinnedConflictChoice(value.toInt())) : std::nullopt);
    });
}

void showPinnedInfoEditor(QWidget* context, ProviderScope& scope, const QString& projectId)
{
    AdaptiveModalOptions options;
    options.isScrollControlled = true;
    options.maxWidth = 620;
    // The scope is captured by reference and must outlive the dialog.
    showAdaptiveModal(
        context, [&scope, projectId](ModalRoute& route) { return new PinnedInfoEditor(scope, projectId, &route); },
        options);
}

ModalRoute* showRefusedPinnedNote(QWidget* context, ProviderScope& scope, const QString& projectId,
                                  const QString& text, std::function<void()> answered)
{
    AdaptiveModalOptions options;
    options.isScrollControlled = true;
    options.maxWidth = 620;
    return showAdaptiveModal(
        context,
        [&scope, projectId, text, answered = std::move(answered)](ModalRoute& route) {
            auto* editor = new PinnedInfoEditor(scope, projectId, &route);
            // The connection lasts as long as the editor, so `answered` runs again if a later save
            // conflicts and is answered too.
            QObject::connect(editor, &PinnedInfoEditor::conflictAnswered, editor, answered);
            // Deferred until the builder has returned and the event loop runs, so the conflict
            // dialog is not opened while this one is still being built. The timer is dropped if
            // the editor is gone by then.
            QTimer::singleShot(0, editor, [editor, text] { editor->showRefusedText(text); });
            return editor;
        },
        options);
}

} // namespace korvane
