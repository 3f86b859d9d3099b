#include "shared/widgets/time_field.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QTimeEdit>

namespace korvane {

QTimeEdit* makeTimeField(const QTime& initial, QWidget* parent)
{
    auto* field = new QTimeEdit(initial, parent);
    field->setDisplayFormat(QStringLiteral("HH:mm"));
    field->setFont(AppTextStyles::body().font);
    // Typed, scrolled or stepped with the arrow keys; the styled frame has no room
    // for spin arrows.
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setStyleSheet(QStringLiteral("QTimeEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
                                        " padding: 4px 8px; }")
                             .arg(AppColors::bgElevated().name(), AppColors::textPrimary().name(),
                                  AppColors::borderMuted().name()));
    return field;
}

} // namespace korvane
