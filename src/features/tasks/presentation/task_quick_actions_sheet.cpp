/*
 * Shows a sheet with the task's title and three action rows, and turns the way it closes into one
 * optional answer. A clicked row closes the route with its action as an int inside a QVariant. The
 * finish handler turns that int back into the enum, and a result without a value becomes nullopt.
 */
#include "features/tasks/presentation/task_quick_actions_sheet.h"

#include "features/tasks/presentation/task_action_row.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_sheet.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

namespace korvane {

ModalRoute* showTaskQuickActions(QWidget* context, const QString& title,
                                 std::function<void(std::optional<TaskQuickAction>)> onResult)
{
    // The inner route parameter hides the outer variable, which has no value until showAppSheet
    // returns.
    ModalRoute* route = showAppSheet(context, [title](ModalRoute& route) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("taskQuickActions"));
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(16, 8, 16, 16);
        layout->setSpacing(4);
        auto* heading = new QLabel(content);
        QFont font = AppTextStyles::sectionTitle().font;
        heading->setFont(font);
        heading->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textMuted().name()));
        // The cut is measured with the same font the label draws with; the tooltip keeps the full
        // title.
        heading->setText(QFontMetrics(font).elidedText(title, Qt::ElideRight, 340));
        heading->setToolTip(title);
        layout->addWidget(heading);
        struct Choice
        {
            TaskGlyph glyph;
            QString label;
            TaskQuickAction action;
            bool destructive;
        };
        for (const Choice& choice : {Choice{TaskGlyph::Sun, QStringLiteral("Перенести на завтра"), TaskQuickAction::Tomorrow, false},
                                     Choice{TaskGlyph::Event, QStringLiteral("Выбрать дату…"), TaskQuickAction::PickDate, false},
                                     Choice{TaskGlyph::Delete, QStringLiteral("Удалить задачу"), TaskQuickAction::Delete, true}}) {
            auto* row = new TaskActionRow(choice.glyph, choice.label, content);
            row->setObjectName(QStringLiteral("quickAction:") + QString::number(int(choice.action)));
            if (choice.destructive) {
                row->setIconColor(AppColors::danger());
                row->setLabelColor(AppColors::danger());
            }
            // The action is copied because choice ends with each pass of the loop, while route is
            // held by reference and must still exist at the click.
            QObject::connect(row, &QAbstractButton::clicked, content,
                             [&route, action = choice.action] { route.close(QVariant::fromValue(int(action))); });
            layout->addWidget(row);
        }
        return content;
    });
    route->onFinished(context, [onResult](const QVariant& result) {
        // Tomorrow travels as 0, so the variant's validity, not its number, tells a choice from a
        // dismissal.
        onResult(result.isValid() ? std::optional<TaskQuickAction>(TaskQuickAction(result.toInt())) : std::nullopt);
    });
    return route;
}

} // namespace korvane
