/*
 * Connects the live list of archived tasks with the list view, the toolbar and the write
 * operations. rebuild() derives everything shown from m_tasks, m_selectionMode, m_selected and
 * m_busy; it runs on source changes and after each selection step. Bulk operations set m_busy,
 * write, and end in finishBulk(), which resets that state, reports the result and rebuilds.
 * Deletions first ask through the confirm function and then check that the screen still exists.
 */
#include "features/task_views/presentation/archive_screen.h"

#include "features/tasks/application/task_actions.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/application/task_repository.h"
#include "features/tasks/application/task_repository_provider.h"
#include "features/task_views/presentation/archive_list_view.h"
#include "features/task_views/presentation/task_screen_sources.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/keyed_widgets.h"
#include "shared/widgets/user_write.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace korvane {

ArchiveScreen::ArchiveScreen(std::shared_ptr<TaskViewEnvironment> environment, QWidget* parent)
    : TaskPage(std::move(environment), QStringLiteral("Архив"), QString(), false, parent)
    , m_sources(new TaskScreenSources(*this->environment().scope, QStringLiteral("archive"), this))
    , m_tasks(this->environment().scope->read(archivedTasksProvider))
    , m_view(new ArchiveListView(this))
    , m_toolbar(new QWidget(this))
    , m_toolbarLayout(new QHBoxLayout(m_toolbar))
{
    setObjectName(QStringLiteral("archiveScreen"));
    // Kept as a replaceable function, and all three delete paths go through it.
    confirm = [this](const QString& title, const QString& text, const QString& label) {
        return askToConfirm(this, title, text, label, AppButtonVariant::Danger);
    };
    m_toolbarLayout->setContentsMargins(0, 0, 0, 12);
    m_toolbarLayout->setSpacing(8);
    m_toolbarLayout->addStretch();
    // Must exist before the first rebuild(), which shows the buttons through it.
    m_toolbarButtons = std::make_unique<KeyedWidgets>(m_toolbarLayout);
    addHeaderWidget(m_toolbar);
    setStatus(QStringLiteral("Загрузка архива"));
    // The archived tasks join the followed sources, so their changes also arrive through the
    // changed signal connected below.
    m_sources->follow(std::static_pointer_cast<LiveValueBase>(m_tasks));
    connect(m_sources, &TaskScreenSources::changed, this, &ArchiveScreen::rebuild);
    connect(m_view, &ArchiveListView::toggleRequested, this, &ArchiveScreen::toggle);
    connect(m_view, &ArchiveListView::restoreRequested, this,
            [this](const TaskEntry& task) { this->environment().actionsFor(this).unarchiveWithUndo(task); });
    connect(m_view, &ArchiveListView::deleteRequested, this, &ArchiveScreen::confirmDelete);
    rebuild();
}

ArchiveScreen::~ArchiveScreen() = default;

QList<TaskEntry> ArchiveScreen::archived() const
{
    return m_tasks->value().hasData() ? m_tasks->value().value() : QList<TaskEntry>();
}

void ArchiveScreen::rebuild()
{
    const auto& value = m_tasks->value();
    // Tasks that left the archive (also on another device) leave the selection too.
    const QList<TaskEntry> tasks = archived();
    QStringList present;
    for (const TaskEntry& task : tasks)
        present << task.id;
    // This keeps m_selected a subset of the shown tasks, which the size comparisons for "all
    // selected" rely on. Without data archived() is empty, so the selection is emptied as well.
    m_selected.removeIf([&present](const QString& id) { return !present.contains(id); });

    m_toolbar->setVisible(value.hasData() && !tasks.isEmpty());
    if (value.hasError() || !value.hasData()) {
        setStatus(QStringLiteral("Загрузка архива"));
        // An error takes precedence, even if the value still holds data.
        value.hasError() ? showError() : showLoading();
        return;
    }
    if (tasks.isEmpty()) {
        setStatus(QStringLiteral("Архив пуст"));
        showEmpty(QStringLiteral("Архив пуст"),
                  QStringLiteral("Архивируйте задачи через меню «⋮» или контекст, чтобы убрать их из рабочих списков, "
                                 "но сохранить в истории."),
                  std::nullopt);
        return;
    }
    setStatus(m_selectionMode ? QStringLiteral("Выбрано: %1 из %2").arg(m_selected.size()).arg(tasks.size())
                              : QStringLiteral("В архиве задач: ") + QString::number(tasks.size()));
    // The buttons that stay are updated where they stand: one may have the keyboard.
    QList<KeyedWidget> buttons;
    auto button = [this, &buttons](const QString& key, const QString& label, AppIcon icon, AppButtonVariant variant,
                                   bool enabled, void (ArchiveScreen::*slot)()) {
        // Used both for a new button and for one that stays, so the two cannot differ in text or
        // enabled state.
        const auto show = [label, enabled](QWidget* widget) {
            auto* b = static_cast<AppButton*>(widget);
            b->setObjectName(QStringLiteral("archive:") + label);
            b->setText(label);
            b->setEnabled(enabled);
        };
        // An entry holds the key, the values shown, a maker and an updater. Variant, icon and
        // click target are set only by the maker, so a button that needs other ones must have
        // another key.
        buttons.append({key, QVariantList{label, enabled}, [this, icon, variant, slot, show] {
                            auto* b = new AppButton(QString(), variant, m_toolbar);
                            b->setCompact(true);
                            b->setAppIcon(icon);
                            show(b);
                            connect(b, &QAbstractButton::clicked, this, slot);
                            return static_cast<QWidget*>(b);
                        },
                        show});
    };
    if (!m_selectionMode) {
        button(QStringLiteral("select"), QStringLiteral("Выбрать"), AppIcon::CheckCircle, AppButtonVariant::Secondary,
               !m_busy, &ArchiveScreen::toggleSelectionMode);
        button(QStringLiteral("clear"), QStringLiteral("Очистить архив"), AppIcon::Close, AppButtonVariant::Danger, !m_busy,
               &ArchiveScreen::clearArchive);
    } else {
        // Equal sizes are enough, because the selection was trimmed to present ids above. The key
        // stays "all" while the label flips, so it remains the same button.
        const bool all = m_selected.size() == tasks.size();
        button(QStringLiteral("all"), all ? QStringLiteral("Снять все") : QStringLiteral("Выбрать все"), AppIcon::Check,
               AppButtonVariant::Ghost, !m_busy, &ArchiveScreen::selectAllOrNone);
        button(QStringLiteral("unarchive"), QStringLiteral("Вернуть"), AppIcon::Inbox, AppButtonVariant::Secondary,
               !m_busy && !m_selected.isEmpty(), &ArchiveScreen::unarchiveSelected);
        button(QStringLiteral("delete"), QStringLiteral("Удалить"), AppIcon::Close, AppButtonVariant::Danger,
               !m_busy && !m_selected.isEmpty(), &ArchiveScreen::deleteSelected);
        button(QStringLiteral("done"), QStringLiteral("Готово"), AppIcon::None, AppButtonVariant::Ghost, !m_busy,
               &ArchiveScreen::toggleSelectionMode);
    }
    m_toolbarButtons->show(buttons);
    QList<ArchiveListView::Row> rows;
    for (const TaskEntry& task : tasks) {
        // A task without a project is shown under the inbox name; for the others the lookup may
        // give no name, and the tile then has no second line.
        std::optional<QString> project = task.projectId ? m_sources->projectNameOf(task.projectId) : QStringLiteral("Входящие");
        rows << ArchiveListView::Row{task, project};
    }
    m_view->setRows(rows, m_selectionMode, m_selected);
    showCustom(m_view);
}

void ArchiveScreen::toggleSelectionMode()
{
    m_selectionMode = !m_selectionMode;
    // Cleared in both directions, so no selection from an earlier round comes back when the mode
    // is entered again.
    m_selected.clear();
    rebuild();
}

void ArchiveScreen::toggle(const QString& id)
{
    if (m_selected.contains(id))
        m_selected.removeAll(id);
    else
        m_selected << id;
    rebuild();
}

void ArchiveScreen::selectAllOrNone()
{
    const QList<TaskEntry> tasks = archived();
    // With 3 tasks and 2 selected this is false and all 3 get selected; with 3 selected the list
    // is only cleared.
    const bool all = !tasks.isEmpty() && m_selected.size() == tasks.size();
    m_selected.clear();
    if (!all) {
        for (const TaskEntry& task : tasks)
            m_selected << task.id;
    }
    rebuild();
}

void ArchiveScreen::finishBulk(const QString& message)
{
    // The flag and the selection are reset before rebuild(), which would otherwise draw disabled
    // buttons or the old selection mode.
    m_busy = false;
    m_selected.clear();
    m_selectionMode = false;
    AppSnack::show(this, message);
    rebuild();
}

void ArchiveScreen::unarchiveSelected()
{
    // A copy, because a rebuild during the loop trims m_selected as tasks leave the archive.
    const QStringList ids = m_selected;
    if (ids.isEmpty() || m_busy)
        return;
    m_busy = true;
    int restored = 0;
    QString failure;
    for (const QString& id : ids) {
        try {
            environment().controller().unarchiveTask(id);
            // Counted only after the call returns: if the fourth of five tasks throws, the message
            // says 3, followed by the failure text, and the fifth is not tried.
            ++restored;
        } catch (const std::exception& error) {
            // Stop at the first failure and say what was really done.
            failure = TaskActions::failureText(error);
            break;
        }
    }
    QString message = QStringLiteral("Возвращено задач: ") + QString::number(restored);
    if (!failure.isEmpty())
        message += QStringLiteral(". ") + failure;
    finishBulk(message);
}

void ArchiveScreen::deleteSelected()
{
    const QStringList ids = m_selected;
    if (ids.isEmpty() || m_busy)
        return;
    // The screen may be destroyed while the question is open. The pointer then becomes null, and
    // it is tested after confirm() returns and before any member is used.
    QPointer<ArchiveScreen> self(this);
    if (!confirm(QStringLiteral("Удалить выбранные задачи?"),
                 QStringLiteral("Задачи (%1 шт.) будут удалены из архива безвозвратно.").arg(ids.size()), QStringLiteral("Удалить"))
        || !self)
        return;
    // Set only after the answer, so declining leaves mode, selection and buttons as they were.
    m_busy = true;
    // Only what is still archived now that the answer is in: a task restored
    // meanwhile (here or on another device) stays.
    int deleted = 0;
    try {
        deleted = environment().controller().deleteArchivedTasks(ids);
    } catch (const std::exception& error) {
        finishBulk(QStringLiteral("Удалено задач: 0. ") + TaskActions::failureText(error));
        return;
    }
    // Reports the count returned by the controller and not ids.size(), since fewer tasks may have
    // been deleted than were selected.
    finishBulk(QStringLiteral("Удалено задач: ") + QString::number(deleted));
}

void ArchiveScreen::clearArchive()
{
    const QList<TaskEntry> tasks = archived();
    if (tasks.isEmpty() || m_busy)
        return;
    QPointer<ArchiveScreen> self(this);
    if (!confirm(QStringLiteral("Очистить архив?"),
                 QStringLiteral("Все задачи архива (%1 шт.) будут удалены безвозвратно. Вернуть их будет нельзя.").arg(tasks.size()),
                 QStringLiteral("Очистить"))
        || !self)
        return;
    // The ids come from the list read before the question, so a task archived while it was open is
    // not deleted and the number in the question remains the upper limit.
    QStringList ids;
    for (const TaskEntry& task : tasks)
        ids << task.id;
    m_busy = true;
    int deleted = 0;
    try {
        deleted = environment().controller().deleteArchivedTasks(ids);
    } catch (const std::exception& error) {
        // A failure also goes through finishBulk(); returning without it would leave m_busy set
        // and block further bulk operations.
        finishBulk(QStringLiteral("Архив не очищен. ") + TaskActions::failureText(error));
        return;
    }
    finishBulk(QStringLiteral("Архив очищен: удалено ") + QString::number(deleted));
}

void ArchiveScreen::confirmDelete(const TaskEntry& task)
{
    QPointer<ArchiveScreen> self(this);
    if (!confirm(QStringLiteral("Удалить задачу?"),
                 QStringLiteral("Задача «") + task.title + QStringLiteral("» будет удалена из архива безвозвратно."),
                 QStringLiteral("Удалить"))
        || !self)
        return;
    // Restored while the question was open (here or on another device): it stays.
    std::optional<TaskEntry> current;
    // The task is read again after the answer, because the passed one is a snapshot from the
    // moment of the click. If the read does not succeed, nothing is deleted.
    if (!runUserWrite(this, [&] { current = environment().scope->read(taskRepositoryProvider)->findTask(task.id); }))
        return;
    // A task that no longer exists is treated like one that was restored: a message and no
    // deletion.
    if (!current || !current->isArchived) {
        AppSnack::show(this, QStringLiteral("Задача уже не в архиве"));
        return;
    }
    // Passes the freshly read task, so the deletion works on its present content and not on the
    // clicked snapshot.
    environment().actionsFor(this).deleteWithToast(*current);
}

} // namespace korvane
