/*
 * Builds the form for one event as a column of fields, checks what was typed and saves it through
 * the task controller, either as a new task draft or as edits to the task the form was opened
 * with. Whether m_task holds a value decides between the two throughout. Day, times and assignee
 * live in m_dayValue, m_start, m_end and m_assigneeId, with the widgets only showing them, while
 * the text fields are read when submit() runs. submit() validates first, then sets m_saving,
 * writes, and closes the route with true; a failed write unlocks the form and shows an error.
 */
#include "features/projects/presentation/event_form.h"

#include "features/auth/application/current_user.h"
#include "features/members/application/members_providers.h"
#include "features/members/application/project_member_providers.h"
#include "features/members/domain/member_display_name.h"
#include "features/projects/application/project_providers.h"
#include "features/projects/domain/event_form_rules.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/choice_combo.h"
#include "shared/widgets/app_icon.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/domain/task_draft.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/capitalize_first.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/day_picker_content.h"
#include "shared/widgets/modal_route.h"
#include "shared/util/russian_locale.h"
#include "shared/widgets/time_chip.h"

#include <QDebug>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

QLabel* fieldLabel(const QString& text, QWidget* parent)
{
    auto* label = new AppLabel(text, AppTextStyles::caption(), parent);
    label->setTone(AppColorToken::TextSecondary);
    return label;
}

// The name the project's screens show for a member: the signed-in user is "Вы"
// until a name is known, and nobody is shown by a bare id.
QString eventAssigneeName(const ProjectMember& member)
{
    // With neither a name nor an email the profile stays empty instead of being one with blank
    // fields, and memberDisplayName() gets only the two ids to work from.
    std::optional<ProfileEntry> profile;
    if (member.displayName || member.email) {
        ProfileEntry known;
        known.id = member.userId;
        known.displayName = member.displayName;
        known.email = member.email;
        profile = known;
    }
    return memberDisplayName(profile, member.userId, currentUserId());
}

} // namespace

// The initializers read m_task and not the parameter, which has been moved from by then; m_task
// must stay declared before the widgets in the class, since members are initialized in declaration
// order. initialDate counts only when there is no task or the task has no due date.
EventForm::EventForm(ProviderScope& scope, QString projectId, QString projectName, std::optional<TaskEntry> task,
                     std::optional<QDate> initialDate, ModalRoute* route, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_projectId(std::move(projectId))
    , m_projectName(std::move(projectName))
    , m_task(std::move(task))
    , m_route(route)
    , m_title(new QLineEdit(m_task ? m_task->title : QString(), this))
    , m_note(new QPlainTextEdit(m_task ? m_task->note.value_or(QString()) : QString(), this))
    , m_day(new AppButton(QString(), AppButtonVariant::Secondary, this))
    , m_location(new QLineEdit(m_task ? m_task->location.value_or(QString()) : QString(), this))
    , m_fee(new QLineEdit(m_task ? eventFeeFieldText(m_task->feeAmount, m_task->feeCurrency) : QString(), this))
    , m_currency(new QLineEdit(m_task ? m_task->feeCurrency.value_or(QString()) : QString(), this))
    , m_assignee(new ChoiceCombo(this))
    , m_error(new AppLabel(QString(), AppTextStyles::bodySmall(), this))
    , m_submit(new AppButton(m_task ? QStringLiteral("Сохранить") : QStringLiteral("Создать"), AppButtonVariant::Primary, this))
{
    setObjectName(QStringLiteral("eventForm"));
    const bool editing = m_task.has_value();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 20);
    column->setSpacing(6);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new AppIconView(AppIcon::EventNote, 20, AppColorToken::Accent, this));
    header->addWidget(new AppLabel(editing ? QStringLiteral("Редактировать мероприятие") : QStringLiteral("Новое мероприятие"),
                                   AppTextStyles::sectionTitle(), this));
    header->addStretch(1);
    auto* project = new AppLabel(m_projectName, AppTextStyles::caption(), this);
    project->setTone(AppColorToken::TextMuted);
    header->addWidget(project);
    column->addLayout(header);
    column->addSpacing(8);

    column->addWidget(fieldLabel(QStringLiteral("Название"), this));
    m_title->setObjectName(QStringLiteral("eventTitle"));
    column->addWidget(m_title);
    column->addWidget(fieldLabel(QStringLiteral("Описание"), this));
    m_note->setObjectName(QStringLiteral("eventNote"));
    // Room for three lines of body text plus 18 pixels; longer descriptions scroll inside the
    // field.
    m_note->setMaximumHeight(QFontMetrics(AppTextStyles::body().font).lineSpacing() * 3 + 18);
    // Tab goes on to the next field instead of putting a tab character in the description.
    m_note->setTabChangesFocus(true);
    column->addWidget(m_note);

    // The day and, below it, the optional start and end.
    const QDate day = m_task && m_task->dueDate ? m_task->dueDate->toLocalTime().date()
        : initialDate                           ? *initialDate
                                                : QDate::currentDate();
    m_day->setObjectName(QStringLiteral("eventDay"));
    m_day->setAppIcon(AppIcon::Calendar);
    connect(m_day, &QAbstractButton::clicked, this, &EventForm::pickDay);
    // Goes through setDay() so that m_dayValue and the button's text start out equal. The task's
    // own local day comes first, then initialDate, then today.
    setDay(day);
    column->addSpacing(4);
    column->addWidget(m_day);
    if (m_task && m_task->dueDate) {
        const QTime time = m_task->dueDate->toLocalTime().time();
        // Midnight stands for a day without a start time, so a due time of 00:00 leaves m_start
        // empty. Other times are cut to the minute: 19:30:45 becomes 19:30. The end below has no
        // such rule, and 00:00 stays an end.
        if (time != QTime(0, 0))
            m_start = QTime(time.hour(), time.minute());
    }
    if (m_task && m_task->endsAt) {
        const QTime time = m_task->endsAt->toLocalTime().time();
        m_end = QTime(time.hour(), time.minute());
    }
    auto* times = new QHBoxLayout;
    times->setSpacing(8);
    m_startChip = timeField(QStringLiteral("Начало (не указано)"), QStringLiteral("Начало: "), true);
    m_endChip = timeField(QStringLiteral("Конец (не указан)"), QStringLiteral("Конец: "), false);
    times->addWidget(m_startChip, 1);
    times->addWidget(m_endChip, 1);
    column->addLayout(times);
    // Must come after both timeField() calls: it writes to both chips, which are null until then.
    refreshTimes();

    column->addWidget(fieldLabel(QStringLiteral("Место"), this));
    m_location->setObjectName(QStringLiteral("eventLocation"));
    m_location->setPlaceholderText(QStringLiteral("Адрес, площадка, ссылка на звонок"));
    column->addWidget(m_location);

    auto* money = new QHBoxLayout;
    money->setSpacing(8);
    auto* feeColumn = new QVBoxLayout;
    feeColumn->addWidget(fieldLabel(QStringLiteral("Гонорар"), this));
    m_fee->setObjectName(QStringLiteral("eventFee"));
    m_fee->setPlaceholderText(QStringLiteral("0"));
    m_fee->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    feeColumn->addWidget(m_fee);
    auto* currencyColumn = new QVBoxLayout;
    currencyColumn->addWidget(fieldLabel(QStringLiteral("Валюта"), this));
    m_currency->setObjectName(QStringLiteral("eventCurrency"));
    m_currency->setPlaceholderText(QStringLiteral("₽"));
    currencyColumn->addWidget(m_currency);
    money->addLayout(feeColumn, 3);
    money->addLayout(currencyColumn, 1);
    column->addLayout(money);

    column->addWidget(fieldLabel(QStringLiteral("Ответственный"), this));
    m_assignee->setObjectName(QStringLiteral("eventAssignee"));
    m_assignee->setMinimumHeight(44);
    m_assigneeId = m_task ? m_task->assigneeUserId : std::nullopt;
    // Row 0 carries no item data, which is how the handler below tells "nobody" from a member.
    // refreshAssignees() relies on this row staying first.
    m_assignee->addItem(QStringLiteral("Не назначен"));
    // The project's members with their profiles, fetched while the form is open; the
    // list follows them in place as they arrive.
    const auto members = projectMemberListProvider.watch(m_scope, m_projectId);
    // The form holds on to both watched values for as long as it lives. They are kept as
    // shared_ptr<void>, so the header needs no provider types.
    m_members = members;
    m_memberProfiles = projectMemberProfilesProvider.watch(m_scope, m_projectId);
    connect(members.get(), &LiveValueBase::changed, this, &EventForm::refreshAssignees);
    // The members may be there already, in which case no change need follow to fill the list.
    // m_assigneeId is set above so that this first fill can select the task's assignee.
    refreshAssignees();
    // activated comes from a choice by the person and not from setCurrentIndex(), so refilling the
    // list does not overwrite m_assigneeId. With currentIndexChanged, the reset to row 0 in
    // refreshAssignees() would clear it.
    connect(m_assignee, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_assignee->itemData(index);
        m_assigneeId = id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt;
    });
    column->addWidget(m_assignee);

    m_error->setObjectName(QStringLiteral("eventError"));
    m_error->setTone(AppColorToken::Danger);
    m_error->setWordWrap(true);
    m_error->hide();
    column->addSpacing(4);
    column->addWidget(m_error);
    column->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new AppButton(QStringLiteral("Отмена"), AppButtonVariant::Ghost, this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &AppButton::clicked, this, [this] {
        if (m_route && !m_saving)
            m_route->close();
    });
    m_submit->setObjectName(QStringLiteral("submitButton"));
    connect(m_submit, &AppButton::clicked, this, &EventForm::submit);
    buttons->addWidget(cancel);
    buttons->addWidget(m_submit);
    column->addLayout(buttons);
    connect(m_currency, &QLineEdit::returnPressed, this, &EventForm::submit);
    // Only a new event starts with the keyboard in the title. The zero timer puts this off until
    // control is back in the event loop, after the constructor has returned and the form could be
    // placed in its window.
    if (!editing)
        QTimer::singleShot(0, m_title, qOverload<>(&QWidget::setFocus));
}

// Runs once from the constructor and again on each change of the watched members. While there is
// no data, the list stays as it is.
void EventForm::refreshAssignees()
{
    // The cast back from void is not checked by the compiler: its type must match what
    // projectMemberListProvider.watch() returned, or the read is undefined.
    const auto* live = static_cast<LiveValue<QList<ProjectMember>>*>(m_members.get());
    if (!live || !live->value().hasData())
        return;
    // Removes rows from the end until only "Не назначен" is left, then adds the members anew and
    // selects the one whose id equals m_assigneeId. m_assigneeId itself is not touched: if the
    // assignee is not among the members, row 0 is shown but the stored id remains, and saving
    // leaves the assignment alone.
    while (m_assignee->count() > 1)
        m_assignee->removeItem(m_assignee->count() - 1);
    m_assignee->setCurrentIndex(0);
    for (const ProjectMember& member : live->value().value()) {
        m_assignee->addItem(eventAssigneeName(member), member.userId);
        if (m_assigneeId == member.userId)
            m_assignee->setCurrentIndex(m_assignee->count() - 1);
    }
}

// Makes the chip for the start or the end. A time chosen in the chip is copied to m_start or
// m_end; the other direction, from the fields to the chips, is refreshTimes().
TimeChip* EventForm::timeField(const QString& unsetLabel, const QString& setPrefix, bool start)
{
    auto* chip = new TimeChip(unsetLabel, QStringLiteral("Очистить"), this);
    chip->setObjectName(start ? QStringLiteral("startTime") : QStringLiteral("endTime"));
    chip->setPrefix(setPrefix);
    if (start) {
        chip->setStartTime([] { return QTime(19, 0); });
    } else {
        // An hour after the start (21:00 without one), and 23:59 when that would pass midnight.
        chip->setStartTime([this] {
            // m_start is read when the chip asks, so a start changed later counts. A start of
            // 22:30 gives 23:30, and 23:10 gives 23:59, because QTime::addSecs() would wrap round
            // to 00:10.
            return !m_start ? QTime(21, 0) : m_start->hour() >= 23 ? QTime(23, 59) : m_start->addSecs(3600);
        });
    }
    connect(chip, &TimeChip::timeChosen, this, [this, chip, start] {
        if (start)
            m_start = chip->time();
        else
            m_end = chip->time();
    });
    return chip;
}

void EventForm::refreshTimes()
{
    m_startChip->setTime(m_start);
    m_endChip->setTime(m_end);
}

void EventForm::setStartTime(const std::optional<QTime>& time)
{
    m_start = time;
    refreshTimes();
}

void EventForm::setEndTime(const std::optional<QTime>& time)
{
    m_end = time;
    refreshTimes();
}

// The one place that changes the day, keeping the value submit() reads and the button's text
// together. 10 March 2025 reads "Понедельник, 10 марта 2025"; the locale gives the weekday in
// lower case, hence capitalizeFirst().
void EventForm::setDay(const QDate& day)
{
    m_dayValue = day;
    m_day->setText(capitalizeFirst(russianLocale().toString(day, QStringLiteral("dddd, d MMMM yyyy"))));
}

// The range is counted from the day now chosen, so it moves with each pick: 10 March 2025 allows 1
// January 2022 to 1 January 2031. The spec is captured by value, so the builder does not depend on
// this call's locals.
void EventForm::pickDay()
{
    // From the start of the year three years back to the start of the year six ahead.
    const DayPickerSpec spec{QStringLiteral("eventDayPicker"), QStringLiteral("Дата мероприятия"),
                             QStringLiteral("eventDayCalendar"), QDate(m_dayValue.year() - 3, 1, 1),
                             QDate(m_dayValue.year() + 6, 1, 1), m_dayValue, QStringLiteral("Выбрать"),
                             QStringLiteral("chooseEventDay")};
    ModalRoute* route = showModalDialog(this, [spec](ModalRoute& route) { return makeDayPickerContent(route, spec); }, 360);
    if (!route)
        return;
    // The day belongs to this form; gone with it, the pick is dropped. The times stay.
    route->onFinished(this, [this](const QVariant& result) {
        // A dialog closed without a choice finishes with something other than a valid date, and
        // the day stays as it was.
        if (result.typeId() == QMetaType::QDate && result.toDate().isValid())
            setDay(result.toDate());
    });
}

QString EventForm::error() const
{
    // isHidden() tells whether the label itself was hidden, so an error is also reported while the
    // form is not on screen; isVisible() would be false then.
    return m_error->isHidden() ? QString() : m_error->text();
}

void EventForm::setError(const QString& text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

// Gets the keys the focused field did not take; Return in the description makes a new line there
// instead. Modifiers are compared as a whole: Return, Ctrl+Return and the keypad's Enter, which
// carries KeypadModifier, submit, while Shift+Return goes to QWidget.
void EventForm::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::ControlModifier
            || event->modifiers() == Qt::KeypadModifier)) {
        submit();
        return;
    }
    QWidget::keyPressEvent(event);
}

void EventForm::submit()
{
    // m_saving is cleared only when a save fails, so a second click or Return after a successful
    // one does not write the event twice.
    if (m_saving)
        return;
    const QString title = m_title->text().trimmed();
    if (title.isEmpty()) {
        setError(QStringLiteral("Введите название мероприятия"));
        return;
    }
    // The fee is read before the form is locked, so a bad amount needs only its message and a
    // return.
    std::optional<qint64> fee;
    try {
        fee = readEventFee(m_fee->text());
    } catch (const UserFacingError& error) {
        setError(error.message());
        return;
    }
    const QDate day = m_dayValue;
    const QDateTime start = eventStart(day, m_start);
    const std::optional<QDateTime> end = eventEnd(day, m_start, m_end);
    const QString note = m_note->toPlainText().trimmed();
    const QString location = m_location->text().trimmed();
    const QString currencyText = m_currency->text().trimmed();
    // A currency is kept only along with a fee: 15000 with a blank currency is stored with "₽",
    // and "€" without a fee is dropped. The test is for a fee being present, so a fee of 0 keeps
    // its currency.
    const std::optional<QString> currency =
        !fee ? std::nullopt : std::optional<QString>(currencyText.isEmpty() ? QStringLiteral("₽") : currencyText);
    m_saving = true;
    m_submit->setText(m_task ? QStringLiteral("Сохранение…") : QStringLiteral("Создание…"));
    m_submit->setEnabled(false);
    setError(QString());
    try {
        // Read inside the try, so that a failure to get the controller also unlocks the form and
        // shows a message.
        TaskController& tasks = *m_scope.read(taskControllerProvider);
        if (!m_task) {
            TaskDraft draft;
            draft.title = title;
            draft.note = note.isEmpty() ? std::nullopt : std::optional<QString>(note);
            draft.dueDate = start;
            draft.endsAt = end;
            // The event belongs to the project it was opened in, by id, never to
            // another project that happens to bear the same name.
            draft.projectId = m_projectId;
            draft.assigneeUserId = m_assigneeId;
            draft.location = location.isEmpty() ? std::nullopt : std::optional<QString>(location);
            draft.feeAmount = fee;
            draft.feeCurrency = currency;
            tasks.addTask(draft);
        } else {
            // Every field the form shows is handed over, changed or not. A text emptied by the
            // person goes as no value, not as an empty string.
            TaskFieldEdits edits;
            edits.dueDate = std::optional<QDateTime>(start);
            edits.note = note.isEmpty() ? std::nullopt : std::optional<QString>(note);
            edits.endsAt = end;
            edits.location = location.isEmpty() ? std::nullopt : std::optional<QString>(location);
            edits.feeAmount = fee;
            edits.feeCurrency = currency;
            // The form has no field for the priority, so the task's own is passed back.
            tasks.updateTask(m_task->id, title, taskPriorityFromValue(m_task->priority), edits);
            // The assignee is not among the edits and has its own call, made only when the choice
            // differs from the one the task came with.
            if (m_assigneeId != m_task->assigneeUserId)
                tasks.setAssignee(m_task->id, m_assigneeId);
        }
    } catch (const UserFacingError& error) {
        // Undoes the lock set before the try. The fields still hold what was typed, so the person
        // can correct it and submit again.
        m_saving = false;
        m_submit->setText(m_task ? QStringLiteral("Сохранить") : QStringLiteral("Создать"));
        m_submit->setEnabled(true);
        setError(error.message());
        return;
    } catch (const std::exception& error) {
        m_saving = false;
        m_submit->setText(m_task ? QStringLiteral("Сохранить") : QStringLiteral("Создать"));
        m_submit->setEnabled(true);
        // The cause goes to the log; the person gets words they can act on.
        qWarning() << "saving an event failed:" << error.what();
        setError(QStringLiteral("Не удалось сохранить. Попробуйте ещё раз."));
        return;
    }
    // Taken before the route closes, as closing may end the form's life; after close() only these
    // two locals are used, not the members.
    QWidget* host = window();
    const bool editing = m_task.has_value();
    if (m_route)
        m_route->close(true);
    AppSnack::show(host, editing ? QStringLiteral("Мероприятие обновлено") : QStringLiteral("Мероприятие создано"));
}

// With a task the form edits it, without one it creates an event. The builder copies its arguments
// except scope, which the form keeps by reference, so scope must outlive the dialog.
void showEventFormDialog(QWidget* context, ProviderScope& scope, const QString& projectId, const QString& projectName,
                         const std::optional<QDate>& initialDate, const std::optional<TaskEntry>& task)
{
    AdaptiveModalOptions options;
    options.isScrollControlled = true;
    options.maxWidth = 620;
    showAdaptiveModal(
        context,
        [&scope, projectId, projectName, initialDate, task](ModalRoute& route) {
            return new EventForm(scope, projectId, projectName, task, initialDate, &route);
        },
        options);
}

} // namespace korvane
