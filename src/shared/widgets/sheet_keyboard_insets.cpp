/*
 * Turns the on-screen keyboard's height into the bottom margin of the layout that holds the child.
 * A change of the keyboard's rectangle leads to setKeyboardHeight(), which either sets the margin
 * or animates it. The margin itself is the only record of the current inset.
 */
#include "shared/widgets/sheet_keyboard_insets.h"

#include "shared/theme/app_motion.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace korvane {

SheetKeyboardInsets::SheetKeyboardInsets(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_animation(new QVariantAnimation(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(child);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_layout->setContentsMargins(0, 0, 0, value.toInt()); });
    connect(QGuiApplication::inputMethod(), &QInputMethod::keyboardRectangleChanged, this,
            &SheetKeyboardInsets::onKeyboardRectangleChanged);
}

int SheetKeyboardInsets::bottomInset() const
{
    return m_layout->contentsMargins().bottom();
}

void SheetKeyboardInsets::onKeyboardRectangleChanged()
{
    const QRectF keyboard = QGuiApplication::inputMethod()->keyboardRectangle();
    // A hidden keyboard has an empty rectangle, which is not valid and counts as height 0.
    setKeyboardHeight(keyboard.isValid() ? int(keyboard.height()) : 0);
}

void SheetKeyboardInsets::setKeyboardHeight(int height)
{
    // A running animation would otherwise go on writing its own margins over the new one.
    m_animation->stop();
    const int duration = AppMotion::of(AppMotion::kKeyboardInsetMs);
    if (duration == 0) {
        m_layout->setContentsMargins(0, 0, 0, height);
        return;
    }
    m_animation->setDuration(duration);
    // Starting from the margin as it stands avoids a jump: if the keyboard closes when the inset
    // has reached 120 of 300, it eases from 120 to 0.
    m_animation->setStartValue(bottomInset());
    m_animation->setEndValue(height);
    m_animation->start();
}

} // namespace korvane
