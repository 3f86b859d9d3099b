/*
 * Shows a centred message chosen from two flags and, unless access was forbidden, a button that
 * runs the caller's retry function.
 */
#include "features/guest_access/presentation/guest_links_error_state.h"

#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"

#include <QVBoxLayout>

namespace korvane {

GuestLinksErrorState::GuestLinksErrorState(bool offline, bool forbidden, std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("guestLinksError"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 32, 0, 0);
    column->setSpacing(12);
    // Offline is tested first, so with both flags set the text speaks of the connection, while the
    // button below still stays away because of `forbidden`.
    const QString text = offline     ? QStringLiteral("Для управления гостевыми ссылками требуется интернет.")
                         : forbidden ? QStringLiteral("Гостевым доступом управляет владелец или администратор проекта.")
                                     : QStringLiteral("Не удалось загрузить гостевые ссылки.");
    m_message = new AppLabel(text, AppTextStyles::bodySmall(), this);
    m_message->setTone(AppColorToken::TextMuted);
    m_message->setAlignment(Qt::AlignHCenter);
    m_message->setWordWrap(true);
    column->addWidget(m_message);
    // When forbidden, m_retry keeps its null default, so callers of retryButton() must expect
    // null.
    if (!forbidden) {
        m_retry = new AppButton(QStringLiteral("Повторить"), AppButtonVariant::Ghost, this);
        m_retry->setObjectName(QStringLiteral("retryButton"));
        // The button's connection owns the function from here on. It must hold a target, as
        // calling an empty std::function throws.
        connect(m_retry, &AppButton::clicked, this, [onRetry = std::move(onRetry)] { onRetry(); });
        column->addWidget(m_retry, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
}

QString GuestLinksErrorState::message() const
{
    return m_message->text();
}

} // namespace korvane
