/*
 * Shows a clickable strip for a limited time when syncing enters an error, and hides it early once
 * the error is over. State changes arrive through setState(), which decides between showing,
 * hiding and updating; refresh() then carries the result into visibility, text and accessible
 * name. A click starts a manual refresh. Painting uses the text stored by refresh(), so the stated
 * time since the last sync doesn't advance by itself.
 */
#include "features/sync/presentation/mobile_sync_banner.h"

#include "shared/widgets/app_icon_view.h"
#include "features/sync/application/manual_sync_refresh.h"
#include "features/sync/application/stable_sync_state.h"
#include "features/sync/application/sync_providers.h"
#include "features/sync/domain/sync_status_texts.h"
#include "features/sync/presentation/sync_refresh_action.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/ui_timer_source.h"

#include <QPainter>

namespace korvane {

MobileSyncBanner::MobileSyncBanner(SyncRefresher& refresher, QWidget* parent)
    : QAbstractButton(parent)
    , m_refresher(refresher)
    , m_now([] { return QDateTime::currentDateTimeUtc(); })
{
    setObjectName(QStringLiteral("mobileSyncBanner"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] { runManualSyncRefresh(this, m_refresher); });
    refresh();
}

void MobileSyncBanner::setState(const SyncState& state)
{
    // Read before m_previous is overwritten below, since showing depends on the change from no
    // error to error. Once the timer has hidden the strip, further error states don't bring it
    // back until a state without error has come between.
    const bool wasError = m_previous && m_previous->phase == SyncPhase::Error;
    const bool isError = state.phase == SyncPhase::Error;
    if (!m_previous && isError)
        flash(state); // an error already there when the banner appears
    else if (isError && !wasError)
        flash(state);
    else if (!isError && m_visible)
        hideNow();
    else if (isError && m_visible)
        m_shown = state; // same error period: the timer keeps running
    m_previous = state;
    refresh();
}

void MobileSyncBanner::setClock(std::function<QDateTime()> now)
{
    m_now = std::move(now);
    refresh();
}

void MobileSyncBanner::flash(const SyncState& state)
{
    m_shown = state;
    m_visible = true;
    // Assigning the new timer replaces a pending one, so the full display time starts again.
    m_hideTimer = UiTimerSource::current().startOneShot(kShowMs, [this] {
        // The timer is still running this callback, so it is let go here and deleted later from
        // the event loop instead of being destroyed in the middle of its own call.
        if (QObject* fired = m_hideTimer.release())
            fired->deleteLater();
        m_visible = false;
        refresh();
    });
}

// Drops the pending timer too, so it can't act on a later display. The caller must run refresh()
// afterwards, as setState() does.
void MobileSyncBanner::hideNow()
{
    m_hideTimer.reset();
    m_visible = false;
}

QString MobileSyncBanner::bannerText() const
{
    return m_shown ? syncBannerText(*m_shown, m_now()) : QString();
}

void MobileSyncBanner::refresh()
{
    setVisible(isShowing());
    const QString text = bannerText();
    setText(text);
    setAccessibleName(QStringLiteral("Статус синхронизации: ") + text + QStringLiteral(". Нажмите, чтобы обновить."));
    updateGeometry();
    update();
}

QSize MobileSyncBanner::sizeHint() const
{
    // The taller of icon and text line plus 8 px above and below: a line height of 18 gives 34 px.
    return {240, 8 + std::max(16, AppTextStyles::caption().lineHeightPx()) + 8};
}

void MobileSyncBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), compositeOver(AppColors::danger(), 0.12, AppColors::bgElevated()));
    const int middle = height() / 2;
    paintAppIcon(painter, AppIcon::SyncProblem, QRectF(16, middle - 8, 16, 16), AppColors::danger());
    paintAppIcon(painter, AppIcon::Refresh, QRectF(width() - 32, middle - 8, 16, 16), AppColors::textMuted());
    const AppTextStyle style = AppTextStyles::caption().withColor(AppColorToken::TextSecondary);
    const int left = 16 + 16 + 8;
    // Leaves out the right icon with its margin (32) and a gap of 8. At a width of 360, left is 40
    // and 280 px remain; longer text is elided.
    const int available = width() - left - 32 - 8;
    painter.setFont(style.font);
    painter.setPen(style.color());
    painter.drawText(QRect(left, 0, available, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(style.font).elidedText(text(), Qt::ElideRight, available));
}

MobileSyncBanner* MobileSyncBanner::create(ProviderScope& scope, QWidget* parent)
{
    auto refresher = std::make_shared<ControllerSyncRefresher>(*scope.read(syncControllerProvider));
    auto stable = scope.read(stableSyncStateProvider);
    auto* banner = new MobileSyncBanner(*refresher, parent);
    // The banner holds the refresher by reference and the state source by bare pointer, so both
    // must live as long as it does.
    banner->m_keepAlive = std::make_shared<std::pair<decltype(refresher), decltype(stable)>>(refresher, stable);
    connect(stable.get(), &StableSyncState::changed, banner,
            [banner, source = stable.get()] { banner->setState(source->value()); });
    // The signal reports later changes only; the present value is passed in by hand, so an error
    // that already exists is shown.
    banner->setState(stable->value());
    return banner;
}

} // namespace korvane
