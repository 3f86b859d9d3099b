/*
 * Builds, animates and paints one message box at the bottom of its window. A single number,
 * m_progress, drives both the vertical offset and the opacity: open() runs it up to 1, close()
 * runs it back to 0, and every animation step goes through place(), which works out the geometry
 * afresh from the window's size. Once m_closing is set it stays set, so a second close() or a late
 * action press does nothing. The exit ends in removeNow(), which schedules the widget's deletion.
 */
#include "shared/widgets/snack_bar.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_motion.h"
#include "shared/theme/app_shadows.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/fade.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVariantAnimation>

#include <cmath>

namespace korvane {

namespace {

// Room around the box for its shadow.
constexpr int kShadowRoom = 12;
// How far below its resting place the box starts, in pixels; the offset shrinks to nothing as
// progress reaches 1.
constexpr int kRise = 12;

AppShadow snackShadow()
{
    return AppShadow {AppColors::isDark() ? QColor(0, 0, 0, 110) : QColor(0x1E, 0x2A, 0x44, 40), QPointF(0, 4), 16, 0};
}

QToolButton* makeActionButton(const QString& label, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("snackAction"));
    button->setText(label);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    button->setFont(AppTextStyles::button().font);
    button->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: transparent; border: none;"
                                         " border-radius: 8px; padding: 7px 10px; }"
                                         "QToolButton:hover { background: %2; }"
                                         "QToolButton:pressed { background: %3; }")
                              .arg(AppColors::accent().name(), AppColors::surfaceHover().name(),
                                   AppColors::surfacePressed().name()));
    return button;
}

} // namespace

SnackBar::SnackBar(QWidget* window, const QString& text, const std::optional<QString>& actionLabel)
    : QWidget(window)
    , m_label(new AppLabel(text, AppTextStyles::body().withColor(AppColorToken::TextPrimary), this))
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("appSnack"));
    m_label->setObjectName(QStringLiteral("snackText"));
    m_label->setWordWrap(true);
    auto* layout = new QHBoxLayout(this);
    // The widget is larger than the drawn box by kShadowRoom on each side, so the insets count
    // from the box: 12 + 16 = 28 px on the left. The right inset is smaller beside an action,
    // whose style adds 10 px of its own.
    layout->setContentsMargins(kShadowRoom + 16, kShadowRoom + 8, kShadowRoom + (actionLabel ? 8 : 16),
                               kShadowRoom + 8);
    layout->setSpacing(8);
    m_label->setMinimumHeight(32);
    layout->addWidget(m_label, 1);
    if (actionLabel) {
        m_action = makeActionButton(*actionLabel, this);
        layout->addWidget(m_action, 0, Qt::AlignVCenter);
        connect(m_action, &QAbstractButton::clicked, this, [this] {
            // The exit blocks the mouse, but a focused button can still be pressed from the
            // keyboard, so the flag is checked here as well.
            if (m_closing)
                return;
            Q_EMIT actionTriggered();
            close();
        });
    }
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        place();
    });
    // A child gets no event of its own when its parent is resized; watching the window is what
    // keeps the box at the bottom centre.
    window->installEventFilter(this);
    hide();
}

QString SnackBar::text() const
{
    return m_label->text();
}

QAbstractButton* SnackBar::actionButton() const
{
    return m_action;
}

// Takes ownership: the timer lives until the exit starts or the snack is destroyed.
void SnackBar::keepTimer(std::unique_ptr<QObject> timer)
{
    m_timers.push_back(std::move(timer));
}

void SnackBar::open()
{
    // Styles and fonts must be applied before place() measures the text, and the geometry must be
    // set before show(), or the first frame could appear in the wrong spot.
    ensurePolished();
    place();
    raise();
    show();
    animateTo(1, AppMotion::of(AppMotion::kSnackInMs));
}

void SnackBar::close()
{
    if (m_closing)
        return;
    m_closing = true;
    m_timers.clear();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    animateTo(0, AppMotion::of(AppMotion::kSnackOutMs));
}

void SnackBar::removeNow()
{
    m_closing = true;
    m_timers.clear();
    m_animation->stop();
    hide();
    // Deferred because this also runs as the slot of m_animation's finished signal, and the
    // animation is a child that would be destroyed while still emitting.
    deleteLater();
}

void SnackBar::animateTo(double target, int durationMs)
{
    m_animation->stop();
    if (durationMs <= 0) {
        m_progress = target;
        place();
        if (m_closing)
            removeNow();
        return;
    }
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(target > 0 ? QEasingCurve::OutCubic : QEasingCurve::InCubic);
    // Starts from the current progress, so closing halfway through the entrance, at 0.4 say, fades
    // from 0.4 instead of jumping to 1 first.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    if (m_closing)
        connect(m_animation, &QVariantAnimation::finished, this, &SnackBar::removeNow);
    m_animation->start();
}

// In a 400 x 800 window the box is min(400 - 32, 560) = 368 wide and the widget 392, placed at x =
// 4, so the box begins at 4 + 12 = 16, the margin. The widget's bottom rests at 800 - 16 + 12 =
// 796 and starts 12 lower.
void SnackBar::place()
{
    const QWidget* window = parentWidget();
    const int boxWidth = std::min(window->width() - 2 * kMargin, kMaxWidth);
    const int width = boxWidth + 2 * kShadowRoom;
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    const int rise = int(std::round((1 - m_progress) * kRise));
    const int bottom = window->height() - kMargin + kShadowRoom + rise;
    setGeometry((window->width() - width) / 2, bottom - height, width, height);
    setFadeOpacity(this, m_progress);
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void SnackBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(kShadowRoom, kShadowRoom, -kShadowRoom, -kShadowRoom);
    paintShadow(painter, box, 12, snackShadow());
    painter.setPen(QPen(AppColors::border(), 1));
    painter.setBrush(AppColors::bgElevated());
    // The half-pixel inset centres the 1 px pen on whole pixels, and the radius shrinks with it to
    // keep the outer edge at 12.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 11.5, 11.5);
}

} // namespace korvane
