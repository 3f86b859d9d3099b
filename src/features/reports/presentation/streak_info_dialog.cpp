/*
 * Shows a modal dialog with the streak, an explanation holding today's count, and a button that
 * closes it. Both numbers are copied into the builder, so the texts do not follow later changes.
 */
#include "features/reports/presentation/streak_info_dialog.h"

#include "features/reports/presentation/stats_texts.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/modal_route.h"

#include <QVBoxLayout>

namespace korvane {

void showStreakInfoDialog(QWidget* context, int streak, int completedToday)
{
    // The builder returns content without a parent, for the dialog to place; the labels and the
    // button are children of content and go with it.
    showModalDialog(context, [streak, completedToday](ModalRoute& route) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("streakInfo"));
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(24, 16, 24, 20);
        column->setSpacing(12);
        // streakWords() gives no number, so the heading joins both: 3 reads "Серия: 3 дня подряд".
        column->addWidget(new AppLabel(QStringLiteral("Серия: ") + QString::number(streak) + QStringLiteral(" ")
                                           + streakWords(streak),
                                       AppTextStyles::taskTitle(), content));
        auto* text = new AppLabel(QStringLiteral("Серия - это сколько дней подряд вы завершали хотя бы одну задачу "
                                                 "(включая повторяющиеся). Сегодня выполнено: ")
                                      + QString::number(completedToday)
                                      + QStringLiteral(". Заверши хотя бы одну задачу сегодня, чтобы серия не прервалась."),
                                  AppTextStyles::body(), content);
        text->setWordWrap(true);
        column->addWidget(text);
        auto* ok = new AppButton(QStringLiteral("Понятно"), AppButtonVariant::Primary, content);
        ok->setObjectName(QStringLiteral("streakOk"));
        column->addWidget(ok, 0, Qt::AlignRight);
        // content is the connection's context, so the handler, which holds route by reference,
        // cannot run once content is gone.
        QObject::connect(ok, &AppButton::clicked, content, [&route] { route.close(true); });
        return content;
    });
}

} // namespace korvane
