/*
 * Turns the task held by an editing session into a row of pills and carries each change back into
 * that session. rebuild() reads the session and lists the six pills as data, set ones first, then
 * hands them to KeyedWidgets, which decides which widgets to keep and which to make again. A tap
 * opens a picker over the host widget, and the picker's callback writes the choice into the
 * session and saves it. Most paths go through saveNow(), whose saved() signal tells the outside
 * that the session has moved on; the labels sheet calls the session itself because it needs the
 * outcome of the save. Nothing here redraws the pills by itself, so the owner must call rebuild()
 * after a change.
 */
#include "features/tasks/presentation/mobile_task_pills.h"

#include "features/labels/application/label_providers.h"
#include "features/notifications/application/battery_optimization.h"
#include "features/notifications/application/notification_service.h"
#include "features/notifications/application/notification_service_provider.h"
#include "features/settings/application/settings_providers.h"
#include "features/tasks/application/task_edit_session.h"
#include "features/tasks/domain/recurrence_pattern.h"
#include "features/tasks/domain/reminder_outcome_message.h"
#include "features/tasks/domain/reminder_presets.h"
#include "features/tasks/presentation/editor_look.h"
#include "features/tasks/presentation/meta_pill.h"
#include "features/tasks/presentation/recurrence_picker.h"
#include "features/tasks/presentation/reminder_picker.h"
#include "features/tasks/presentation/reschedule_sheet.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/best_effort.h"
#include "shared/util/russian_locale.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/chip.h"
#include "shared/widgets/keyed_widgets.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/popup_menu.h"
#include "shared/widgets/wrap_layout.h"

#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

namespace {

// "Сегодня", "Завтра", "Вчера" or "d MMM", then ", HH:mm" when the value has a time.
QString dueDateLabel(const QDateTime& value)
{
    QString label = relativeDayLabel(value.date(), QDate::currentDate());
    if (showsClockTime(value))
        label += QStringLiteral(", ") + value.toString(QStringLiteral("HH:mm"));
    return label;
}

// Shows at most two names and counts the rest: four labels a, b, c, d give "@a @b +2", while
// exactly two give no count. An empty list gives an empty string, so the caller puts its own
// placeholder in that case.
QString labelsPillLabel(const QStringList& names)
{
    QStringList shown;
    for (int i = 0; i < std::min<int>(2, int(names.size())); ++i)
        shown << QLatin1Char('@') + names.at(i);
    QString label = shown.join(QLatin1Char(' '));
    if (names.size() > 2)
        label += QStringLiteral(" +%1").arg(names.size() - 2);
    return label;
}

} // namespace

// The row starts without pills; they appear with the first rebuild(). The scope, the session and
// the host are held, not owned, and must outlive this widget.
MobileTaskPills::MobileTaskPills(ProviderScope& scope, TaskEditSession& session, QWidget* host, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_session(session)
    , m_host(host)
    , m_layout(new WrapLayout(this, 6))
{
    setObjectName(QStringLiteral("mobilePills"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_pills = std::make_unique<KeyedWidgets>(m_layout);
}

// Defined here because the header only forward-declares KeyedWidgets, and unique_ptr needs the
// complete type to delete it.
MobileTaskPills::~MobileTaskPills() = default;

// The signal goes out after the save attempt, whatever its result, so a listener should read the
// session's state rather than take the signal as proof of success.
void MobileTaskPills::saveNow()
{
    m_session.saveNow();
    Q_EMIT saved();
}

void MobileTaskPills::rebuild()
{
    struct Pill
    {
        AppIcon icon;
        QString label;
        bool set;
        QColor colour;
        std::function<void()> tap;
        std::function<void()> clear;
    };
    const QStringList labelNames = m_session.labels();
    const auto& due = m_session.dueDate();
    // P4 stands for "no priority" in this row: it shows the placeholder, counts as not set, and is
    // what the clear button writes back.
    const TaskPriority priority = m_session.priority();
    const auto& reminder = m_session.reminderAt();
    // A deadline is compared with the current moment, not the day, so one set for 10:00 today is
    // in the danger colour at 10:01. The due date below goes by the day alone.
    const auto& deadline = m_session.deadline();
    const auto& rule = m_session.recurrenceRule();
    // The pill counts as set only when the rule can be read. A stored rule that cannot be parsed
    // therefore shows the placeholder and sorts among the unset pills.
    const bool repeats = RecurrenceRule::read(rule).has_value();
    const QDate today = QDate::currentDate();
    // Only the date part counts: a task due today at 09:00 keeps the success colour at 18:00 and
    // turns to the warning colour tomorrow.
    const auto dueColour = [today](const QDateTime& value) {
        return value.date() < today ? AppColors::warning() : value.date() == today ? AppColors::success() : AppColors::textMuted();
    };
    const QList<Pill> pills = {
        {AppIcon::Calendar, due ? dueDateLabel(*due) : QStringLiteral("Дата"), due.has_value(),
         due ? dueColour(*due) : QColor(), [this] { pickDate(); },
         [this] {
             m_session.setDueDate(std::nullopt);
             saveNow();
         }},
        {AppIcon::Flag, priority != TaskPriority::P4 ? taskPriorityLabel(priority) : QStringLiteral("Приоритет"),
         priority != TaskPriority::P4, priorityColour(priority), [this] { pickPriority(); },
         [this] {
             m_session.setPriority(TaskPriority::P4);
             saveNow();
         }},
        {AppIcon::Bell, reminder ? dueDateLabel(*reminder) : QStringLiteral("Напоминание"), reminder.has_value(),
         AppColors::accent(), [this] { pickReminder(); },
         [this] {
             m_session.setReminderAt(std::nullopt);
             saveNow();
         }},
        {AppIcon::FlagCircle, deadline ? QStringLiteral("Дедлайн: ") + dueDateLabel(*deadline) : QStringLiteral("Дедлайн"),
         deadline.has_value(), deadline && *deadline < QDateTime::currentDateTime() ? AppColors::danger() : AppColors::warning(),
         [this] { pickDeadline(); },
         [this] {
             m_session.setDeadline(std::nullopt);
             saveNow();
         }},
        {AppIcon::Repeat, repeats ? recurrenceRuleLabel(rule) : QStringLiteral("Повтор"), repeats, AppColors::accent(),
         [this] { pickRecurrence(); },
         [this] {
             m_session.setRecurrenceRule(std::nullopt);
             saveNow();
         }},
        {AppIcon::Tag, labelNames.isEmpty() ? QStringLiteral("Метки") : labelsPillLabel(labelNames), !labelNames.isEmpty(),
         AppColors::accent(), [this] { pickLabels(); },
         [this] {
             m_session.setLabels({});
             saveNow();
         }},
    };
    // A pill that shows the same is left alone (it may be under the pointer); a
    // changed one is made anew in its place.
    QList<KeyedWidget> shown;
    // Refilled in the loop below in the same order as the widgets, so labels() matches what is
    // shown.
    m_labels.clear();
    const bool editable = !m_session.isReadOnly();
    // Two passes over the same list put set pills first and keep the list's order within each
    // group. With only a due date and labels set, the row reads date, labels, priority, reminder,
    // deadline, recurrence.
    for (const bool wantSet : {true, false}) {
        for (const Pill& pill : pills) {
            if (pill.set != wantSet)
                continue;
            // Everything visible that can change must be in this value, or a stale pill would
            // stay. The colour is there because it can change alone: a deadline that passes keeps
            // its text but turns to the danger colour. The callbacks can be left out, since they
            // capture only `this` and read the session when they run.
            const QVariant look = QVariantList{pill.label, pill.set, editable, pill.colour};
            // The icon number serves as the key, so no two pills may share an icon.
            shown.append({QString::number(int(pill.icon)), look, [this, pill, editable] {
                              // A viewer sees the values, and no pill opens a picker or clears one.
                              auto* widget = new MetaPill(pill.icon, pill.label, pill.set && editable, pill.set, pill.colour, this);
                              if (editable)
                                  widget->onTap = pill.tap;
                              if (widget->clearButton()) {
                                  // Clearing saves and emits saved(), and a rebuild that follows
                                  // may replace this very pill. The zero timer lets the button
                                  // finish its click handling before that can happen.
                                  connect(widget->clearButton(), &AppIconButton::clicked, this,
                                          [clear = pill.clear] { QTimer::singleShot(0, clear); });
                              }
                              return static_cast<QWidget*>(widget);
                          }});
            m_labels << pill.label;
        }
    }
    m_pills->show(shown);
}

void MobileTaskPills::pickDate()
{
    showRescheduleSheet(m_host, m_scope, {m_session.dueDate(), true, QStringLiteral("Дата")},
                        [this](std::optional<RescheduleResult> result) {
                            // No result means the sheet was left without a choice and the date
                            // stays. A result whose date is empty is a choice too: it removes the
                            // due date.
                            if (!result)
                                return;
                            m_session.setDueDate(result->date);
                            saveNow();
                        });
}

void MobileTaskPills::pickPriority()
{
    QMenu menu;
    styleEditorMenu(menu);
    QList<std::pair<QAction*, TaskPriority>> items;
    for (const TaskPriority priority : {TaskPriority::P1, TaskPriority::P2, TaskPriority::P3, TaskPriority::P4})
        items.append({menu.addAction(appQIcon(AppIcon::Flag, priorityColour(priority)), taskPriorityLabel(priority)), priority});
    QAction* chosen = execPopupMenu(menu, m_host, m_host->mapToGlobal(QPoint(20, 240)));
    // An action that is none of the four, as when the menu is dismissed, matches nothing and
    // leaves the task unsaved and unchanged.
    for (const auto& [action, priority] : items) {
        if (action == chosen) {
            m_session.setPriority(priority);
            saveNow();
        }
    }
}

void MobileTaskPills::pickReminder()
{
    showReminderPicker(m_host, this, reminderDefaultTimeOfDay(defaultReminderMinutes(m_scope)), [this](const QDateTime& at) {
        m_session.setReminderAt(at);
        saveNow();
        // The reminder is already saved at this point, so the permission answer affects only the
        // message. The value starts as true and stays so if the call fails before it can assign.
        bool permitted = true;
        tryBestEffortSync([&] { permitted = m_scope.read(notificationServiceProvider)->ensurePermissions(); });
        AppSnack::show(m_host, reminderOutcomeMessage(at, permitted, BatteryOptimization::isIgnored()));
    });
}

void MobileTaskPills::pickDeadline()
{
    // Without a deadline the sheet starts one hour from now: opened at 14:20, it proposes 15:20.
    const QDateTime start = m_session.deadline().value_or(QDateTime::currentDateTime().addSecs(3600));
    showRescheduleSheet(m_host, m_scope, {start, true, QStringLiteral("Дедлайн")}, [this](std::optional<RescheduleResult> result) {
        // Unlike the due date, a result without a date changes nothing here; a deadline is removed
        // with the pill's clear button.
        if (!result || !result->date)
            return;
        const std::optional<QDateTime>& date = result->date;
        // Rebuilt from hour and minute to drop seconds and milliseconds, which the proposed start
        // can carry: 15:20:37 is stored as 15:20:00.
        const QDateTime deadline(date->date(), QTime(date->time().hour(), date->time().minute()));
        m_session.setDeadline(deadline);
        saveNow();
        AppSnack::show(m_host, QStringLiteral("Дедлайн: ") + russianLocale().toString(deadline, QStringLiteral("d MMM, HH:mm")),
                       std::nullopt, 3000);
    });
}

void MobileTaskPills::pickRecurrence()
{
    // The picker gets the rule as stored, even one that the pill could not read and shows as
    // unset.
    showRecurrencePicker(m_host, this, m_session.recurrenceRule(), [this](const RecurrencePickResult& result) {
        m_session.setRecurrenceRule(result.rule);
        saveNow();
    });
}

void MobileTaskPills::pickLabels()
{
    const auto all = m_scope.read(labelsProvider);
    const QStringList selection = m_session.labels();
    // Labels that have not loaded, or failed to, are treated as an empty list, and the sheet then
    // shows the "no labels" text. The list is a snapshot: labels added while the sheet is open do
    // not appear in it.
    const QList<LabelEntry> labels = all->value().hasData() ? all->value().value() : QList<LabelEntry>{};
    AppSheetOptions options;
    options.showDragHandle = false;
    // The sheet may outlive this widget, so its save handler checks this pointer before it touches
    // the session.
    QPointer<MobileTaskPills> self(this);
    showAppSheet(
        m_host,
        [labels, selection, self](ModalRoute& route) {
            auto* body = new QWidget;
            auto* column = new QVBoxLayout(body);
            column->setContentsMargins(20, 16, 20, 20);
            column->setSpacing(12);
            column->addWidget(new AppLabel(QStringLiteral("Метки"), AppTextStyles::sectionTitle(), body));
            // Shared by the chip handlers and the save button, so the choice lives as long as they
            // do. It starts from the task's current labels; a name that has no chip in the sheet
            // cannot be unticked and is saved back as it was.
            auto chosen = std::make_shared<QStringList>(selection);
            if (labels.isEmpty()) {
                auto* none = new AppLabel(QStringLiteral("Меток пока нет. Добавьте их через быстрое добавление с @"),
                                          AppTextStyles::body().withColor(AppColorToken::TextMuted), body);
                none->setWordWrap(true);
                column->addWidget(none);
            } else {
                auto* chips = new QWidget(body);
                auto* wrap = new WrapLayout(chips, 8);
                wrap->setContentsMargins(0, 0, 0, 0);
                for (const LabelEntry& label : labels) {
                    auto* chip = new Chip(AppIcon::Tag, label.name, chips);
                    chip->setCheckable(true);
                    // Set before the handler is connected; otherwise the initial tick would append
                    // a name that is already in the list.
                    chip->setChecked(chosen->contains(label.name));
                    wrap->addWidget(chip);
                    const QString name = label.name;
                    // A ticked name goes to the end, so order follows the ticks: from a, b,
                    // unticking and ticking a again gives b, a. The pill shows the first two names
                    // in this order.
                    QObject::connect(chip, &Chip::toggled, chip, [chosen, name](bool on) {
                        if (on)
                            chosen->append(name);
                        else
                            chosen->removeOne(name);
                    });
                }
                column->addWidget(chips);
            }
            auto* save = new AppButton(QStringLiteral("Сохранить"), AppButtonVariant::Primary, body);
            column->addWidget(save, 0, Qt::AlignRight);
            QObject::connect(save, &AppButton::clicked, body, [&route, chosen, self, body] {
                if (!self)
                    return;
                // A refused save keeps the sheet open with the choice, under its message.
                self->m_session.setLabels(*chosen);
                if (self->m_session.saveNow()) {
                    route.close(true);
                    return;
                }
                AppSnack::show(body, self->m_session.saveError().value_or(TaskEditSession::kGenericSaveError));
            });
            return body;
        },
        options);
}

} // namespace korvane
