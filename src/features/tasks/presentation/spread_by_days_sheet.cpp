/*
 * Lets the user choose a first and last day and writes due dates for a task's open subtasks over
 * that range, or removes them. The sheet starts from initialSpreadRange, and each change of a day
 * or of the weekend box runs refresh(), which rewrites both date fields and the summary. Nothing
 * is stored until one of the two buttons runs its write through the check item controller. The
 * controls are disabled during the write; success closes the route, and failure makes them usable
 * again.
 */
#include "features/tasks/presentation/spread_by_days_sheet.h"

#include "features/tasks/application/check_item_controller.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/presentation/editor_look.h"
#include "features/tasks/presentation/reschedule_sheet.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/modal_route.h"
#include "shared/util/local_date_time.h"
#include "shared/widgets/user_write.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

// A bordered date box of the spread sheet.
QPushButton* dateField(const QString& caption, QWidget* parent)
{
    auto* field = new QPushButton(parent);
    // The caption is kept as a property because refresh() replaces the button's whole text with
    // the caption, a line break and the chosen day.
    field->setProperty("caption", caption);
    field->setCursor(Qt::PointingHandCursor);
    field->setMinimumHeight(52);
    field->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 6px 10px; border: 1px solid %1; border-radius: 8px; color: %2; background: transparent; }"
                                        "QPushButton:hover { background: %3; }")
                             .arg(AppColors::borderMuted().name(), AppColors::textPrimary().name(), AppColors::surfaceHover().name()));
    return field;
}

class SpreadByDaysSheet : public QWidget
{
public:
    SpreadByDaysSheet(ProviderScope& scope, ModalRoute& route, const std::optional<QDateTime>& deadline, int openCount,
                      QString taskId)
        : m_scope(scope)
        , m_route(route)
        , m_openCount(openCount)
        , m_taskId(std::move(taskId))
        , m_start(dateField(QStringLiteral("Первый день"), this))
        , m_end(dateField(QStringLiteral("Последний день"), this))
        , m_skip(new QCheckBox(QStringLiteral("Пропускать выходные"), this))
        , m_summary(new QLabel(this))
    {
        setObjectName(QStringLiteral("spreadByDaysSheet"));
        m_start->setObjectName(QStringLiteral("spreadFirstDay"));
        m_end->setObjectName(QStringLiteral("spreadLastDay"));
        // Both days must be set before the refresh() at the end of the constructor, which reads
        // them for the labels and the summary.
        std::tie(m_first, m_last) = initialSpreadRange(QDate::currentDate(), deadline);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 20);
        column->setSpacing(12);
        column->addWidget(new AppLabel(QStringLiteral("Распределить по дням"), AppTextStyles::sectionTitle(), this));
        auto* hint = new AppLabel(QStringLiteral("Открытые подзадачи получат срок от первого до последнего дня равномерно."),
                                  AppTextStyles::caption().withColor(AppColorToken::TextSecondary), this);
        hint->setWordWrap(true);
        column->addWidget(hint);
        auto* dates = new QHBoxLayout;
        dates->setSpacing(8);
        dates->addWidget(m_start, 1);
        dates->addWidget(m_end, 1);
        column->addLayout(dates);
        m_skip->setObjectName(QStringLiteral("spreadSkipWeekends"));
        m_skip->setToolTip(QStringLiteral("Раскидывать только по будням"));
        column->addWidget(m_skip);
        auto* weekdaysOnly = new AppLabel(QStringLiteral("Раскидывать только по будням"), AppTextStyles::caption().withColor(AppColorToken::TextMuted), this);
        column->addWidget(weekdaysOnly);
        m_summary->setObjectName(QStringLiteral("spreadSummary"));
        m_summary->setFont(AppTextStyles::caption().font);
        m_summary->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px; padding: 8px 10px;")
                                     .arg(AppColors::textSecondary().name(), AppColors::surface().name()));
        column->addWidget(m_summary);
        auto* buttons = new QHBoxLayout;
        auto* clear = new AppButton(QStringLiteral("Убрать даты"), AppButtonVariant::Ghost, this);
        clear->setObjectName(QStringLiteral("spreadClear"));
        auto* apply = new AppButton(QStringLiteral("Распределить"), AppButtonVariant::Primary, this);
        apply->setObjectName(QStringLiteral("spreadApply"));
        buttons->addWidget(clear);
        buttons->addStretch();
        buttons->addWidget(apply);
        column->addLayout(buttons);
        // The controls setBusy() switches together. One added to the sheet but not to this list
        // would stay usable during a write.
        m_controls = {m_start, m_end, m_skip, clear, apply};
        connect(m_start, &QPushButton::clicked, this, [this] { pick(true); });
        connect(m_end, &QPushButton::clicked, this, [this] { pick(false); });
        connect(m_skip, &QCheckBox::toggled, this, [this] { refresh(); });
        // The local button variables hide the methods of the same name, so the lambdas need the
        // explicit this->.
        connect(apply, &AppButton::clicked, this, [this] { this->apply(); });
        connect(clear, &AppButton::clicked, this, [this] { this->clear(); });
        refresh();
    }

private:
    void refresh()
    {
        // Today is read afresh on each call, so the relative day names are right even if the sheet
        // stays open past midnight and is then changed.
        const QDate today = QDate::currentDate();
        m_start->setText(m_start->property("caption").toString() + QLatin1Char('\n') + relativeDayLabel(m_first, today));
        m_end->setText(m_end->property("caption").toString() + QLatin1Char('\n') + relativeDayLabel(m_last, today));
        m_summary->setText(spreadSummary(m_openCount, m_first, m_last, m_skip->isChecked()));
    }

    void pick(bool first)
    {
        // The chooser opens on the day being edited, at midnight and with time selection off,
        // since the range holds whole days only.
        showRescheduleSheet(this, m_scope,
                            {localDateTime(first ? m_first : m_last, QTime(0, 0)), false,
                             first ? QStringLiteral("Первый день") : QStringLiteral("Последний день")},
                            [this, first](std::optional<RescheduleResult> result) {
                                // Two cases end here: no result means the chooser was dismissed,
                                // and a result without a date means "no due date" was chosen. A
                                // range needs both ends, so neither may change it.
                                if (!result || !result->date)
                                    return; // "Без срока" keeps the range
                                const std::optional<QDateTime>& date = result->date;
                                (first ? m_first : m_last) = date->date();
                                // Keeps the first day from falling after the last by moving the
                                // other end to the picked day. With a range from the 10th to the
                                // 12th, picking the 15th as first day gives the 15th to the 15th;
                                // picking the 8th as last day gives the 8th to the 8th.
                                if (m_last < m_first)
                                    (first ? m_last : m_first) = date->date();
                                refresh();
                            });
    }

    void setBusy(bool busy)
    {
        // The flag guards apply() and clear() against a second call, while disabling the controls
        // shows the state and blocks changes to the range being written.
        m_busy = busy;
        for (QWidget* control : std::as_const(m_controls))
            control->setEnabled(!busy);
    }

    void apply()
    {
        if (m_busy)
            return;
        setBusy(true);
        // Fetched while the sheet is still in place, because the message is shown after the route
        // has been closed and should not depend on this widget then.
        QWidget* host = window();
        int changed = 0;
        const bool spread = runUserWrite(this, [&] {
            // The lambda fills the local count by reference; it is read only after runUserWrite
            // has reported success.
            changed = m_scope.read(checkItemControllerProvider)->spreadOpenItems(m_taskId, m_first, m_last, m_skip->isChecked());
        });
        // A failure keeps the sheet open, usable, with the message over it.
        if (!spread) {
            setBusy(false);
            return;
        }
        // The busy state is left on, as the sheet is finished and must not accept another write
        // while it closes.
        m_route.close(true);
        AppSnack::show(host, QStringLiteral("Подзадачи распределены по дням: %1").arg(changed));
    }

    void clear()
    {
        if (m_busy)
            return;
        setBusy(true);
        QWidget* host = window();
        int changed = 0;
        // The chosen range and the weekend box play no part here: only the task id is passed,
        // whatever days the sheet shows.
        if (!runUserWrite(this, [&] { changed = m_scope.read(checkItemControllerProvider)->clearOpenItemDates(m_taskId); })) {
            setBusy(false);
            return;
        }
        m_route.close(true);
        // Unlike apply(), which always reports its count, this stays silent when no subtask had a
        // date to remove.
        if (changed > 0)
            AppSnack::show(host, QStringLiteral("Даты подзадач сняты"));
    }

    // Held by reference, not owned: both the scope and the route must outlive the sheet.
    ProviderScope& m_scope;
    ModalRoute& m_route;
    int m_openCount;
    QString m_taskId;
    QPushButton* m_start;
    QPushButton* m_end;
    QCheckBox* m_skip;
    QLabel* m_summary;
    QList<QWidget*> m_controls;
    QDate m_first;
    QDate m_last;
    bool m_busy = false;
};

} // namespace

void showSpreadByDaysSheet(QWidget* context, ProviderScope& scope, const std::optional<QDateTime>& deadline,
                           int openCount, const QString& taskId)
{
    AdaptiveModalOptions options;
    options.isScrollControlled = true;
    options.maxWidth = 460;
    // The builder copies the deadline, count and task id, so they need not outlive this call. The
    // scope is captured by reference and must live as long as the sheet.
    showAdaptiveModal(
        context,
        [&scope, deadline, openCount, taskId](ModalRoute& route) {
            return new SpreadByDaysSheet(scope, route, deadline, openCount, taskId);
        },
        options);
}

std::pair<QDate, QDate> initialSpreadRange(const QDate& today, const std::optional<QDateTime>& deadline)
{
    // A deadline later today still counts, since only days are compared; it gives a range of one
    // day. A past deadline would put the end before the start, so it is treated like a missing
    // one.
    if (deadline && deadline->date() >= today)
        return {today, deadline->date()};
    return {today, today.addDays(7)};
}

QString spreadSummary(int openCount, const QDate& start, const QDate& end, bool skipWeekends)
{
    // Both ends count: from the 1st to the 8th daysTo gives 7, so the range has 8 days. With
    // weekends skipped the number is still the full length of the range, not the count of working
    // days, which is why that text words it differently.
    const qint64 days = start.daysTo(end) + 1;
    return skipWeekends ? QStringLiteral("Подзадач: %1 · по будням в промежутке %2 дн.").arg(openCount).arg(days)
                        : QStringLiteral("Подзадач: %1 · на %2 дн.").arg(openCount).arg(days);
}

} // namespace korvane
