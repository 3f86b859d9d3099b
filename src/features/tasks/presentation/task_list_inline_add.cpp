/*
 * Places a line edit over a list row and turns Enter in it into a new task. Each Enter builds a
 * fresh draft from the text and the preset given on opening, so several tasks can be added in a
 * row. The field stays after a failed add too; it goes when another one opens or a press lands
 * outside it.
 */
#include "features/tasks/presentation/task_list_inline_add.h"

#include "features/settings/application/settings_providers.h"
#include "features/tasks/application/task_actions.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/domain/task_draft.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/task_view_environment.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/local_date_time.h"
#include "shared/widgets/app_snack.h"

#include <QLineEdit>

#include <algorithm>

namespace korvane {

TaskListInlineAdd::TaskListInlineAdd(TaskListView& view)
    : m_view(view)
{
}

void TaskListInlineAdd::open(int row, const QuickAddPreset& preset)
{
    // Only the newest field is tracked; the previous one is deleted once control is back in the
    // event loop.
    if (m_field)
        m_field->deleteLater();
    auto* field = new QLineEdit(m_view.viewport());
    field->setObjectName(QStringLiteral("inlineAddField"));
    field->setPlaceholderText(QStringLiteral("Название задачи"));
    field->setFont(AppTextStyles::body().font);
    const QRect rect = m_view.visualRect(m_view.listModel().index(row));
    // Leaves 4 pixels above and below and caps the width: a row of 700 by 48 gives a field of 520
    // by 40.
    field->setGeometry(rect.left(), rect.top() + 4, std::min(rect.width(), 520), rect.height() - 8);
    m_field = field;
    QPointer<TaskListView> self(&m_view);
    // The preset is captured by value, since the caller's reference need not last until Enter is
    // pressed.
    QObject::connect(field, &QLineEdit::returnPressed, &m_view, [self, this, field, preset] {
        if (self)
            add(field, preset);
    });
    field->show();
    field->setFocus();
}

void TaskListInlineAdd::closeUnlessAt(const QPoint& pos)
{
    if (m_field && !m_field->geometry().contains(pos))
        m_field->deleteLater();
}

void TaskListInlineAdd::add(QLineEdit* field, const QuickAddPreset& preset)
{
    TaskDraft draft;
    draft.title = field->text();
    // The same default as quick add: a task added in the list is no different.
    draft.priority = defaultTaskPriority(*m_view.environment().scope);
    if (preset.dueDate)
        draft.dueDate = localDateTime(*preset.dueDate, QTime(0, 0));
    draft.projectId = preset.projectId;
    draft.projectName = preset.projectName;
    draft.sectionId = preset.sectionId;
    try {
        m_view.environment().controller().addTask(draft);
    } catch (const std::exception& error) {
        AppSnack::show(&m_view, TaskActions::failureText(error));
        // Returning before clear() keeps the typed title, so Enter can try again.
        return;
    }
    field->clear();
}

} // namespace korvane
