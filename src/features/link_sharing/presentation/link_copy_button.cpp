/*
 * Keeps a copy button's look in step with whether the store holds a text for its link.
 * Construction and a finished click both lead to refresh(), which reads the store asynchronously,
 * sets m_hasText, redraws through showState() and emits textKnown.
 */
#include "features/link_sharing/presentation/link_copy_button.h"

#include "features/invites/application/link_secret_store.h"
#include "shared/theme/app_colors.h"

#include <QPointer>

namespace korvane {

LinkCopyButton::LinkCopyButton(std::shared_ptr<LinkSecretStore> store, QString linkId, LinkReissue onRotate,
                               bool enabled, QWidget* parent)
    : AppIconButton(AppIcon::Copy, QStringLiteral("Ссылки нет на этом устройстве"), parent, 32)
    , m_store(std::move(store))
    , m_linkId(std::move(linkId))
    , m_onRotate(std::move(onRotate))
    , m_allowed(enabled)
{
    setObjectName(QStringLiteral("linkCopyButton"));
    setAccessibleName(QStringLiteral("Скопировать ссылку"));
    setEnabled(m_allowed);
    // Drawn before the first read has answered, while m_hasText is still false, so the button
    // starts outlined.
    showState();
    connect(this, &QAbstractButton::clicked, this, [this] {
        QPointer<LinkCopyButton> self(this);
        // Picked at click time, so a context set after construction counts; with none, or one
        // already destroyed, the button itself serves.
        QWidget* context = m_context ? m_context.data() : static_cast<QWidget*>(this);
        // The lambda captures nothing: parameters are copied into the coroutine frame, while
        // captures would vanish with the lambda object at the first suspension.
        auto run = [](QPointer<LinkCopyButton> button, QWidget* context, std::shared_ptr<LinkSecretStore> store,
                      QString linkId, LinkReissue reissue) -> QCoro::Task<> {
            co_await copyLinkOrOfferRotate(context, store, linkId, reissue);
            if (button)
                button->refresh();
        };
        run(self, context, m_store, m_linkId, m_onRotate);
    });
    refresh();
}

void LinkCopyButton::refresh()
{
    QPointer<LinkCopyButton> self(this);
    auto read = [](QPointer<LinkCopyButton> button, std::shared_ptr<LinkSecretStore> store,
                   QString linkId) -> QCoro::Task<> {
        bool known = false;
        try {
            const std::optional<QString> text = co_await store->read(linkId);
            known = text && !text->isEmpty();
        } catch (const std::exception&) {
            known = false; // an unreadable store shows the state without text
        }
        if (!button)
            co_return;
        button->m_hasText = known;
        button->showState();
        Q_EMIT button->textKnown(known);
    };
    read(self, m_store, m_linkId);
}

void LinkCopyButton::showState()
{
    setIcon(m_hasText ? AppIcon::CopyFilled : AppIcon::Copy);
    setToolTip(m_hasText ? QStringLiteral("Скопировать ссылку") : QStringLiteral("Ссылки нет на этом устройстве"));
    // Accent needs both conditions, so a disabled button that has a text is filled but muted.
    setTone(m_allowed && m_hasText ? AppColorToken::Accent : AppColorToken::TextMuted);
}

} // namespace korvane
