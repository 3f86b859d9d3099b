/*
 * Draws the copy button of a guest link row and carries out a press. One coroutine reads whether
 * the link's text is stored and sets the look; the other reads the text again on a press, then
 * copies it or offers to re-issue the link and copies the new text. Both are static and carry a
 * weak token beside the raw pointer, because the row may be destroyed while they are suspended.
 */
#include "features/guest_access/presentation/guest_link_copy_button.h"

#include "shared/widgets/app_icon_view.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/focus_ring.h"
#include "shared/widgets/modal_route.h"

#include <QDebug>
#include <QPainter>
#include <QPointer>

#include <qcoro/qcorosignal.h>

namespace korvane {

GuestLinkCopyButton::GuestLinkCopyButton(QString linkId, Services services, QWidget* parent)
    : QAbstractButton(parent)
    , m_linkId(std::move(linkId))
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("guestLinkCopy"));
    setToolTip(QStringLiteral("Скопировать ссылку"));
    setAccessibleName(QStringLiteral("Скопировать ссылку"));
    setFixedSize(36, 36);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    FocusRing::attach(this);
    connect(this, &QAbstractButton::clicked, this, [this] { copyOrOfferRotate(m_alive, this); });
    refresh();
}

GuestLinkCopyButton::~GuestLinkCopyButton() = default;

void GuestLinkCopyButton::refresh()
{
    checkText(m_alive, this);
}

// A failed read is logged and counts as no text, so a button that was coloured before turns muted.
QCoro::Task<> GuestLinkCopyButton::checkText(std::weak_ptr<bool> alive, GuestLinkCopyButton* self)
{
    bool has = false;
    try {
        const std::optional<QString> text = co_await self->m_services.read(self->m_linkId);
        has = text && !text->isEmpty();
    } catch (const std::exception& error) {
        qWarning() << "guest links: the stored link text could not be read:" << error.what();
    }
    // The token dies with the button, so self may be touched only past this check.
    if (alive.expired())
        co_return;
    self->m_hasText = has;
    self->update();
}

// Reads the text afresh and does not go by m_hasText, which may be out of date by the time of the
// press.
QCoro::Task<> GuestLinkCopyButton::copyOrOfferRotate(std::weak_ptr<bool> alive, GuestLinkCopyButton* self)
{
    std::optional<QString> text;
    try {
        text = co_await self->m_services.read(self->m_linkId);
    } catch (const std::exception& error) {
        qWarning() << "guest links: the stored link text could not be read:" << error.what();
    }
    if (alive.expired())
        co_return;
    if (text && !text->isEmpty()) {
        self->m_services.copy(*text);
        AppSnack::show(self, QStringLiteral("Ссылка скопирована"));
        co_return;
    }
    // Reached when the text is missing or empty, and also when reading it failed.
    ModalRoute* route = showConfirmDialog(
        self, QStringLiteral("Ссылки нет на этом устройстве"),
        QStringLiteral("Секретная часть ссылки хранится только на том устройстве, где ссылку создали - на сервере лежит "
                       "лишь её отпечаток, поэтому восстановить прежнюю ссылку невозможно.\n\nМожно выпустить новую ссылку "
                       "взамен. Прежняя сразу перестанет работать - тем, кому вы её уже отправили, придётся прислать новую."),
        QStringLiteral("Выпустить новую"));
    if (!route)
        co_return;
    QPointer<ModalRoute> guard(route);
    const QVariant answer = co_await qCoro(route, &ModalRoute::finished);
    // Waiting for the dialog gave the row time to go, so the token is asked again before self is
    // used for the window and the services.
    if (alive.expired() || !answer.toBool())
        co_return;
    // The list reloads after the re-issue and this row is built afresh: the copy and
    // its message belong to the window, which is still there.
    const QPointer<QWidget> window(self->window());
    // Taken out while self is known to exist: after the next wait neither self nor its services
    // may be touched, only this copy and the guarded window.
    const auto copy = self->m_services.copy;
    const std::optional<QString> fresh = co_await self->m_services.rotate();
    // Ends silently without a new text, as rotate has then shown its own message. If the window
    // has gone, the new text is not copied either.
    if (!window || !fresh)
        co_return;
    copy(*fresh);
    AppSnack::show(window, QStringLiteral("Новая ссылка скопирована - прежняя отключена"));
}

void GuestLinkCopyButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A press wins over hovering, and a disabled button gets no backdrop.
    if (isEnabled() && (isDown() || underMouse())) {
        painter.setBrush(isDown() ? AppColors::surfacePressed() : AppColors::surfaceHover());
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    // Accent only when the button is enabled and the text is stored; otherwise muted, at half
    // strength when disabled.
    const QColor color = isEnabled() && m_hasText ? AppColors::accent() : withOpacity(AppColors::textMuted(), isEnabled() ? 1.0 : 0.5);
    if (m_hasText) {
        // A kept text: the front sheet filled, as a "ready to copy" mark.
        painter.setBrush(withOpacity(color, 0.18));
        painter.drawRoundedRect(QRectF(15.4, 15.4, 8.6, 8.6), 1.5, 1.5);
    }
    // The 18 px icon is centred in the 36 px button, (36 - 18) / 2 = 9 from each edge, and drawn
    // last so that the mark lies under it.
    paintAppIcon(painter, AppIcon::Copy, QRectF(9, 9, 18, 18), color);
}

} // namespace korvane
