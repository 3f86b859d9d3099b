/*
 * Builds the form for a new guest link and hands the finished draft to the caller. Scope, switches
 * and expiry go into m_draft as the user changes them; the name, the password and the picked ids
 * stay in their fields and lists until submit() joins them in a copy, validates it and emits it.
 * The section and task pickers follow live sources, and their ticks survive a refresh because the
 * form keeps the chosen ids. showGuestLinkForm() opens the form in a modal and reports the draft
 * when that modal finishes.
 */
#include "features/guest_access/presentation/guest_link_form.h"

#include "features/guest_access/presentation/guest_expiry_picker.h"
#include "features/guest_access/presentation/guest_id_picker.h"
#include "features/guest_access/presentation/guest_scope_option.h"
#include "features/projects/application/project_providers.h"
#include "shared/widgets/settings_toggle.h"
#include "features/tasks/application/task_detail_providers.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/inline_error.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/dialog_buttons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

namespace {

AppLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new AppLabel(text, AppTextStyles::caption(), parent);
    label->setTone(AppColorToken::TextSecondary);
    return label;
}

QLineEdit* field(const QString& hint, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(hint);
    edit->setProperty("dense", true);
    return edit;
}

// Radios in the theme's colours (the platform's own vanish on the dark theme): a ring
// that fills with the accent. Check boxes wear the application's own look.
QString choiceStyleSheet()
{
    const QString muted = AppColors::textMuted().name();
    const QString accent = AppColors::accent().name();
    const QString surface = AppColors::bgElevated().name();
    // The ring keeps its outer size when checked, because the thicker border replaces content: 14
    // + 2 * 2 = 18 and 8 + 2 * 5 = 18. The radius of 9 is half of that, which makes it a circle in
    // both states.
    return QStringLiteral(
               "QRadioButton, QCheckBox { spacing: 8px; color: %4; }"
               "QRadioButton::indicator { width: 14px; height: 14px; border-radius: 9px; border: 2px solid %1; background: %3; }"
               "QRadioButton::indicator:checked { border: 5px solid %2; width: 8px; height: 8px; }")
        .arg(muted, accent, surface, AppColors::textPrimary().name());
}

// Blank input counts as not filled in: three spaces give none, " Для заказчика " gives "Для
// заказчика".
std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

GuestLinkForm::GuestLinkForm(Sources sources, ModalRoute* route, QWidget* parent)
    : QWidget(parent)
    , m_sources(std::move(sources))
    , m_route(route)
{
    setObjectName(QStringLiteral("guestLinkForm"));
    setStyleSheet(choiceStyleSheet());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 20);
    column->setSpacing(10);
    column->addWidget(new AppLabel(QStringLiteral("Новая гостевая ссылка"), AppTextStyles::sectionTitle(), this));

    m_name = field(QStringLiteral("Название, например «Для заказчика»"), this);
    m_name->setObjectName(QStringLiteral("guestLinkName"));
    column->addWidget(m_name);

    column->addSpacing(4);
    column->addWidget(caption(QStringLiteral("Что видит гость"), this));
    // Each picker is placed right under the option it belongs to, so the order of kGuestScopes is
    // the order on screen. The array must keep both selected scopes: m_sections and m_tasks are
    // created only in this loop, and refreshPickers() and chooseScope() rely on them.
    for (GuestScope scope : kGuestScopes) {
        auto* option = new GuestScopeOption(scope, this);
        option->setChecked(scope == m_draft.scope);
        connect(option, &GuestScopeOption::chosen, this, &GuestLinkForm::chooseScope);
        m_scopes << option;
        column->addWidget(option);
        if (scope == GuestScope::SelectedSections) {
            m_sections = new GuestIdPicker(QStringLiteral("В проекте нет разделов."), this);
            m_sections->setObjectName(QStringLiteral("sectionPicker"));
            connect(m_sections, &GuestIdPicker::toggled, this,
                    [this](const QString& id, bool on) { toggleId(m_sectionIds, id, on); });
            column->addWidget(m_sections);
        }
        if (scope == GuestScope::SelectedTasks) {
            m_tasks = new GuestIdPicker(QStringLiteral("В проекте нет активных задач."), this);
            m_tasks->setObjectName(QStringLiteral("taskPicker"));
            connect(m_tasks, &GuestIdPicker::toggled, this,
                    [this](const QString& id, bool on) { toggleId(m_taskIds, id, on); });
            column->addWidget(m_tasks);
        }
    }

    column->addSpacing(4);
    column->addWidget(caption(QStringLiteral("Дополнительно показывать"), this));
    column->addWidget(buildSwitchRow(QStringLiteral("Выполненные задачи"), &GuestLinkDraft::showCompleted));
    column->addWidget(buildSwitchRow(QStringLiteral("Описания задач"), &GuestLinkDraft::showTaskNotes));
    m_notesWarning = new QWidget(this);
    m_notesWarning->setObjectName(QStringLiteral("notesWarning"));
    auto* warning = new QHBoxLayout(m_notesWarning);
    warning->setContentsMargins(0, 0, 0, 0);
    warning->setSpacing(6);
    warning->addWidget(new AppIconView(AppIcon::ErrorOutline, 16, AppColorToken::Danger, m_notesWarning), 0, Qt::AlignTop);
    auto* warningText = new AppLabel(
        QStringLiteral("Описание задачи может содержать приватные данные - проверьте их перед публикацией ссылки."),
        AppTextStyles::caption(), m_notesWarning);
    warningText->setTone(AppColorToken::Danger);
    warningText->setWordWrap(true);
    warning->addWidget(warningText, 1);
    // Hidden at first because a new draft shows no notes; setFlag() shows and hides it with the
    // switch.
    m_notesWarning->hide();
    column->addWidget(m_notesWarning);
    column->addWidget(buildSwitchRow(QStringLiteral("Имена исполнителей"), &GuestLinkDraft::showAssignees));
    column->addWidget(buildSwitchRow(QStringLiteral("Закреплённую информацию"), &GuestLinkDraft::showProjectInfo));

    column->addSpacing(4);
    column->addWidget(buildExpiryRow());
    m_password = field(QStringLiteral("Пароль (необязательно)"), this);
    m_password->setObjectName(QStringLiteral("guestLinkPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    column->addWidget(m_password);

    m_error = new InlineError(QString(), this);
    m_error->setObjectName(QStringLiteral("guestLinkFormError"));
    m_error->hide();
    column->addWidget(m_error);

    const auto [buttons, cancel, submitButton] = makeDialogButtons(QStringLiteral("Создать ссылку"), this);
    column->addSpacing(4);
    column->addLayout(buttons);
    // Closes without emitting submitted(), so the result in showGuestLinkForm() stays empty and
    // the caller receives no draft.
    connect(cancel, &AppButton::clicked, this, [this] {
        if (m_route)
            m_route->close();
    });
    connect(submitButton, &AppButton::clicked, this, &GuestLinkForm::submit);
    // textEdited fires for the user's typing and not for setText(). An edit may have settled the
    // problem, so the old message goes until the next submit().
    connect(m_name, &QLineEdit::textEdited, this, [this] { setError(std::nullopt); });
    connect(m_password, &QLineEdit::textEdited, this, [this] { setError(std::nullopt); });
    connect(m_password, &QLineEdit::returnPressed, this, &GuestLinkForm::submit);

    // Either source may be null; its picker then has no rows and shows its caption.
    if (m_sources.sections)
        connect(m_sources.sections.get(), &LiveValueBase::changed, this, &GuestLinkForm::refreshPickers);
    if (m_sources.tasks)
        connect(m_sources.tasks.get(), &LiveValueBase::changed, this, &GuestLinkForm::refreshPickers);
    // Called once by hand, since the connections above report later changes only and a source may
    // already have its data.
    refreshPickers();
    refreshExpiry();
    // Focus is requested on a later turn of the event loop, when this constructor has returned.
    // The name field is the timer's context, so nothing happens if the form is gone by then.
    QTimer::singleShot(0, m_name, qOverload<>(&QWidget::setFocus));
}

// One builder serves all four switches: `flag` points to the draft's field that gives the starting
// position and takes each change.
QWidget* GuestLinkForm::buildSwitchRow(const QString& text, bool GuestLinkDraft::*flag)
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    auto* label = new AppLabel(text, AppTextStyles::body(), row);
    line->addWidget(label, 1);
    auto* toggle = new SettingsToggle(row);
    toggle->setObjectName(QStringLiteral("switch:") + text);
    toggle->setAccessibleName(text);
    toggle->setOn(m_draft.*flag);
    // The signal carries the wanted position; the handler moves the toggle itself and then stores
    // the value, which keeps the switch and the draft the same.
    connect(toggle, &SettingsToggle::toggleRequested, this, [this, toggle, flag](bool on) {
        toggle->setOn(on);
        setFlag(flag, on);
    });
    line->addWidget(toggle);
    return row;
}

QWidget* GuestLinkForm::buildExpiryRow()
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    m_expiryButton = new AppButton(QString(), AppButtonVariant::Secondary, row);
    m_expiryButton->setObjectName(QStringLiteral("expiryButton"));
    m_expiryButton->setAppIcon(AppIcon::Calendar);
    m_expiryButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_expiryButton, &AppButton::clicked, this, [this] {
        // The picker answers later, so the form is held through a QPointer and a day picked after
        // the form has gone is dropped.
        QPointer<GuestLinkForm> self(this);
        showGuestExpiryPicker(this, m_sources.clock(), expiryPickerStart(), [self](const QDateTime& expiresAt) {
            if (self)
                self->setExpiry(expiresAt);
        });
    });
    line->addWidget(m_expiryButton, 1);
    m_clearExpiry = new AppIconButton(AppIcon::Close, QStringLiteral("Убрать срок"), row);
    m_clearExpiry->setObjectName(QStringLiteral("clearExpiry"));
    connect(m_clearExpiry, &AppIconButton::clicked, this, [this] { setExpiry(std::nullopt); });
    line->addWidget(m_clearExpiry);
    return row;
}

// Runs at the start and whenever a source changes. A source without data gives an empty list, so
// its picker shows the caption. The ticks come from m_sectionIds and m_taskIds, so rebuilding the
// rows loses none, and an id that has no row for the moment stays chosen.
void GuestLinkForm::refreshPickers()
{
    QList<GuestIdPicker::Item> sections;
    if (m_sources.sections && m_sources.sections->value().hasData()) {
        for (const SectionEntry& section : m_sources.sections->value().value())
            sections << GuestIdPicker::Item{section.id, section.name};
    }
    QList<GuestIdPicker::Item> tasks;
    if (m_sources.tasks && m_sources.tasks->value().hasData()) {
        for (const TaskEntry& task : m_sources.tasks->value().value()) {
            // Completed and deleted tasks get no row; a project that has no others shows the
            // caption about no active tasks.
            if (!task.isCompleted && !task.deletedAt)
                tasks << GuestIdPicker::Item{task.id, task.title};
        }
    }
    m_sections->setItems(sections, m_sectionIds);
    m_tasks->setItems(tasks, m_taskIds);
    // setItems() shows and hides only the parts inside a picker, so the picker as a whole is shown
    // here, according to the scope.
    m_sections->setVisible(m_draft.scope == GuestScope::SelectedSections);
    m_tasks->setVisible(m_draft.scope == GuestScope::SelectedTasks);
}

// The button's text, its tooltip and the clear button all derive from the draft's expiry. Change
// the expiry through setExpiry(), which calls this, or they fall out of step.
void GuestLinkForm::refreshExpiry()
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    m_expiryButton->setText(m_draft.expiresAt
                                ? QStringLiteral("До ") + russian.toString(m_draft.expiresAt->date(), QStringLiteral("d MMMM yyyy"))
                                : QStringLiteral("Без срока"));
    m_expiryButton->setToolTip(m_expiryButton->text());
    m_clearExpiry->setVisible(m_draft.expiresAt.has_value());
}

// Marks the chosen option and unmarks the others in one pass. The picked ids are left alone, so
// going from sections to tasks and back finds the same sections ticked.
void GuestLinkForm::chooseScope(GuestScope scope)
{
    m_draft.scope = scope;
    for (GuestScopeOption* option : m_scopes)
        option->setChecked(option->scope() == scope);
    m_sections->setVisible(scope == GuestScope::SelectedSections);
    m_tasks->setVisible(scope == GuestScope::SelectedTasks);
    setError(std::nullopt);
}

void GuestLinkForm::setFlag(bool GuestLinkDraft::*flag, bool on)
{
    m_draft.*flag = on;
    // Comparing member pointers tells which switch was moved; only the one for task notes has a
    // warning to show.
    if (flag == &GuestLinkDraft::showTaskNotes)
        m_notesWarning->setVisible(on);
}

void GuestLinkForm::setExpiry(std::optional<QDateTime> expiresAt)
{
    m_draft.expiresAt = std::move(expiresAt);
    refreshExpiry();
}

// Starts on the day already chosen, otherwise two weeks ahead: on 20 May the picker opens on 3
// June.
QDate GuestLinkForm::expiryPickerStart() const
{
    return m_draft.expiresAt ? m_draft.expiresAt->date() : m_sources.clock().date().addDays(14);
}

// Removing first keeps an id in the list at most once, even if the same tick is reported twice.
// New ids go to the end, so the order is that of ticking, not of the rows: ticking B and then A
// gives [B, A], and unticking B leaves [A].
void GuestLinkForm::toggleId(QStringList& ids, const QString& id, bool on)
{
    ids.removeAll(id);
    if (on)
        ids << id;
    setError(std::nullopt);
}

// None empties the text and hides the widget too, so that a cleared error takes no room in the
// column.
void GuestLinkForm::setError(const std::optional<QString>& message)
{
    m_error->setMessage(message.value_or(QString()));
    m_error->setVisible(message.has_value());
}

// isHidden() tells whether the label itself was hidden. isVisible() would also be false while the
// form is not on screen, and a message already set would read as empty.
QString GuestLinkForm::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->message();
}

void GuestLinkForm::submit()
{
    // Fills a copy, so a rejected attempt leaves no name or password in m_draft. The next attempt
    // reads the fields afresh, and a name cleared in between does not linger.
    GuestLinkDraft draft = m_draft;
    if (const auto name = trimmedOrNone(m_name->text()))
        draft.label = name;
    // Trimmed like the name, so a password of spaces only counts as no password.
    if (const auto password = trimmedOrNone(m_password->text()))
        draft.password = password;
    // Both lists go along whatever the scope; validate() asks only for the one that the scope
    // needs.
    draft.sectionIds = m_sectionIds;
    draft.taskIds = m_taskIds;
    // Checked against the clock at the moment of submitting, since time has passed since the
    // expiry was picked.
    if (const std::optional<QString> message = draft.validate(m_sources.clock())) {
        setError(message);
        return;
    }
    // Must come before close(): showGuestLinkForm() stores the draft on this signal and reads it
    // when the route finishes. In the other order the caller could be told that there is no draft.
    Q_EMIT submitted(draft);
    if (m_route)
        m_route->close(true);
}

// Opens the form and calls `onResult` when the route finishes, with the submitted draft or with
// none after a cancel.
ModalRoute* showGuestLinkForm(QWidget* context, ProviderScope& scope, const QString& projectId,
                              std::function<void(std::optional<GuestLinkDraft>)> onResult)
{
    GuestLinkForm::Sources sources;
    sources.sections = sectionsForProjectProvider.watch(scope, projectId);
    sources.tasks = projectTasksProvider.watch(scope, projectId);
    // Shared between the form's handler and the finish handler, so the draft does not depend on
    // the form still existing when the route finishes.
    auto result = std::make_shared<std::optional<GuestLinkDraft>>();
    AdaptiveModalOptions options;
    options.isScrollControlled = true;
    options.maxWidth = 560;
    ModalRoute* route = showAdaptiveModal(
        context,
        [sources, result](ModalRoute& route) {
            auto* form = new GuestLinkForm(sources, &route);
            QObject::connect(form, &GuestLinkForm::submitted, form,
                             [result](const GuestLinkDraft& draft) { *result = draft; });
            return form;
        },
        options);
    // Without a route no form was opened: `onResult` is not called, and the caller can tell by the
    // null return.
    if (route)
        route->onFinished(context, [result, onResult = std::move(onResult)](const QVariant&) { onResult(*result); });
    return route;
}

} // namespace korvane
