/*
 * Stacks a picture, two texts and an optional button in an inner block, then places that block by
 * hand instead of through a layout on the outer widget. One value, `m_entrance`, drives both the
 * block's offset and its opacity. Showing the widget resets the value and starts the animation,
 * whose ticks place the block again; a resize places it too, without disturbing the progress.
 */
#include "shared/widgets/empty_state.h"

#include "shared/theme/app_motion.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/empty_state_picture.h"
#include "shared/widgets/fade.h"

#include <QShowEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace korvane {

namespace {

constexpr int kRise = 8;

} // namespace

EmptyState::EmptyState(const QString& title, const QString& message, const std::optional<QString>& actionLabel,
                       std::function<void()> onAction, QWidget* parent)
    : QWidget(parent)
    , m_block(new QWidget(this))
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("emptyState"));
    auto* column = new QVBoxLayout(m_block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new EmptyStatePicture(m_block), 0, Qt::AlignHCenter);
    column->addSpacing(16);
    auto* heading = new AppLabel(title, AppTextStyles::taskTitle(), m_block);
    heading->setObjectName(QStringLiteral("emptyTitle"));
    heading->setAlignment(Qt::AlignHCenter);
    heading->setWordWrap(true);
    column->addWidget(heading);
    column->addSpacing(8);
    auto* text = new AppLabel(message, AppTextStyles::body().withColor(AppColorToken::TextMuted), m_block);
    text->setObjectName(QStringLiteral("emptyMessage"));
    text->setAlignment(Qt::AlignHCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    // Without both a label and a callable action no button is made, and actionButton() stays null.
    if (actionLabel && onAction) {
        column->addSpacing(16);
        m_button = new AppButton(*actionLabel, AppButtonVariant::Primary, m_block);
        m_button->setObjectName(QStringLiteral("emptyAction"));
        m_button->setAppIcon(AppIcon::Plus);
        m_button->setCompact(true);
        m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(m_button, &QAbstractButton::clicked, this, std::move(onAction));
        column->addWidget(m_button, 0, Qt::AlignHCenter);
    }
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_entrance = value.toDouble();
        placeBlock();
    });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize EmptyState::sizeHint() const
{
    return {kMaxWidth, heightForWidth(kMaxWidth)};
}

int EmptyState::heightForWidth(int width) const
{
    // Asks the block's layout, since this widget has none. The width is capped first because the
    // block never gets wider, and wrapped text needs its height for the real width.
    return m_block->layout()->totalHeightForWidth(std::min(width, kMaxWidth));
}

void EmptyState::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window, and
    // must not replay the entrance.
    if (event->spontaneous())
        return;
    const int duration = AppMotion::of(AppMotion::kEmptyStateEntranceMs);
    m_animation->stop();
    // A zero duration means no motion, so the block goes straight to its final place.
    m_entrance = duration == 0 ? 1 : 0;
    // Placed before the animation starts, so a repeated show doesn't begin with the block where
    // the last run left it.
    placeBlock();
    if (duration == 0)
        return;
    m_animation->setDuration(duration);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->start();
}

void EmptyState::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeBlock();
}

void EmptyState::placeBlock()
{
    const int width = std::min(this->width(), kMaxWidth);
    // In a widget shorter than the block needs, the block is held to the widget's height instead
    // of being centred past its edges.
    const int height = std::min(this->height(), heightForWidth(width));
    // At an entrance of 0.25 the block sits 0.75 * 8 = 6 px below its resting place; at 1 the
    // shift is zero.
    const int shift = int(std::round((1 - m_entrance) * kRise));
    m_block->setGeometry((this->width() - width) / 2, (this->height() - height) / 2 + shift, width, height);
    setFadeOpacity(m_block, m_entrance);
}

} // namespace korvane
