/*
 * Builds the centred block that stands in for content that could not be loaded: a cloud-off icon
 * above a muted, wrapping message. Stretches above, below and at both sides keep the block in the
 * middle as the widget grows.
 */
#include "shared/widgets/error_view.h"

#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/app_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace korvane {

QString ErrorView::loadFailedMessage()
{
    return QStringLiteral("Не удалось загрузить данные. Попробуйте позже.");
}

ErrorView::ErrorView(const QString& message, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("errorView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    auto* block = new QWidget(this);
    block->setMaximumWidth(kMaxWidth);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new AppIconView(AppIcon::CloudOff, 30, AppColorToken::TextMuted, block), 0, Qt::AlignHCenter);
    auto* text = new AppLabel(message, AppTextStyles::body().withColor(AppColorToken::TextMuted), block);
    text->setObjectName(QStringLiteral("errorMessage"));
    text->setAlignment(Qt::AlignHCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    // No alignment flag here: it would size the block by its width hint and cut the
    // wrapped second line off.
    auto* centring = new QHBoxLayout;
    centring->addStretch(1);
    // Weight 100 against 1 and 1 gives the block nearly all the width until its maximum of 320
    // stops it. In a widget 1000 wide it takes 320 and the side stretches share the other 680.
    centring->addWidget(block, 100);
    centring->addStretch(1);
    outer->addLayout(centring);
    outer->addStretch(1);
}

} // namespace korvane
