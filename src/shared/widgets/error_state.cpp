/*
 * Shows an icon, a wrapped message and a retry button in a centred block of limited width. The
 * constructor builds all the parts, and the setters change them in place afterwards. A click on
 * retry isn't handled here: it comes out as `retryRequested`, one pass through the event queue
 * later.
 */
#include "shared/widgets/error_state.h"

#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/app_label.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace korvane {

QString ErrorState::loadFailedMessage()
{
    return QStringLiteral("Не удалось загрузить данные. Попробуйте позже.");
}

ErrorState::ErrorState(const QString& message, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("errorState"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    auto* block = new QWidget(this);
    block->setMaximumWidth(kMaxWidth);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_icon = new AppIconView(AppIcon::CloudOff, 30, AppColorToken::TextMuted, block);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    m_message = new AppLabel(message, AppTextStyles::body().withColor(AppColorToken::TextMuted), block);
    m_message->setObjectName(QStringLiteral("errorMessage"));
    m_message->setAlignment(Qt::AlignHCenter);
    m_message->setWordWrap(true);
    column->addWidget(m_message);
    m_retry = new AppButton(QStringLiteral("Повторить"), AppButtonVariant::Ghost, block);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setCompact(true);
    // Hidden from the start; an owner that can retry turns it on with setRetryVisible().
    m_retry->hide();
    // Queued through the application: the owner's slot may delete this block.
    connect(m_retry, &AppButton::clicked, this, [this] {
        // The queued call belongs to the application object, so it outlives this widget. If the
        // widget is deleted before the call runs, the QPointer is null and nothing is emitted.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self = QPointer<ErrorState>(this)] {
                if (self)
                    Q_EMIT self->retryRequested();
            },
            Qt::QueuedConnection);
    });
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    // No alignment flag here: it would size the block by its width hint and cut the
    // wrapped second line off.
    auto* centring = new QHBoxLayout;
    centring->addStretch(1);
    // With 100 parts against 1 on either side, the block takes nearly the whole width until it
    // reaches its maximum; the stretches then share the rest equally and keep it centred.
    centring->addWidget(block, 100);
    centring->addStretch(1);
    outer->addLayout(centring);
    outer->addStretch(1);
}

QString ErrorState::message() const
{
    return m_message->text();
}

void ErrorState::setMessage(const QString& message)
{
    m_message->setText(message);
}

void ErrorState::setIcon(AppIcon icon)
{
    m_icon->setIcon(icon);
}

void ErrorState::setRetryVisible(bool visible)
{
    // A hidden button takes no room in the column, so toggling it also moves the centred block.
    m_retry->setVisible(visible);
}

} // namespace korvane
