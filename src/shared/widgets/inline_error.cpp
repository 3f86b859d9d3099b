/*
 * Lays out an error icon beside a wrapping message, both in the danger colour. The label is kept
 * so that the message can be read and replaced in place, without building the row again.
 */
#include "shared/widgets/inline_error.h"

#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/app_label.h"

#include <QHBoxLayout>

#include <cmath>

namespace korvane {

InlineError::InlineError(const QString& message, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("inlineError"));
    const AppTextStyle style = AppTextStyles::bodySmall().withColor(AppColorToken::Danger);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* icon = new AppIconView(AppIcon::ErrorOutline, 15, AppColorToken::Danger, this);
    icon->setObjectName(QStringLiteral("inlineErrorIcon"));
    // Centre the icon on the first line of text rather than on the whole block.
    const int firstLine = QFontMetrics(style.font).height();
    auto* iconColumn = new QVBoxLayout;
    iconColumn->setContentsMargins(0, std::max(0, (firstLine - 15) / 2), 0, 0);
    iconColumn->addWidget(icon);
    // Takes the extra height of a wrapped message, so the icon stays by the first line.
    iconColumn->addStretch(1);
    row->addLayout(iconColumn);
    m_label = new AppLabel(message, style, this);
    m_label->setObjectName(QStringLiteral("inlineErrorText"));
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The stretch of 1 gives the label all the width the icon leaves, which is where it wraps.
    row->addWidget(m_label, 1, Qt::AlignTop);
}

QString InlineError::message() const
{
    return m_label->text();
}

void InlineError::setMessage(const QString& message)
{
    m_label->setText(message);
}

} // namespace korvane
