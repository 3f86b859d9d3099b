/*
 * A hand-painted button that shows the sync phase in one line and starts a manual refresh when
 * clicked. State reaches it through setState(), which passes it to the child glyph and then
 * rebuilds label, tooltip and accessible name in refreshTexts(). A timer repeats that last step,
 * because the detail text depends on the clock as well as on the state. create() wires the pill to
 * the scope's providers and hands it shared ownership of what it refers to.
 */
#include "features/sync/presentation/sync_status_pill.h"

#include "shared/widgets/app_icon_view.h"
#include "features/sync/application/manual_sync_refresh.h"
#include "features/sync/application/stable_sync_state.h"
#include "features/sync/application/sync_providers.h"
#include "features/sync/domain/sync_status_texts.h"
#include "features/sync/presentation/sync_refresh_action.h"
#include "features/sync/presentation/sync_status_glyph.h"
#include "shared/theme/app_text_styles.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace korvane {

namespace {

constexpr int kHeight = 34;
constexpr int kPadding = 12;
constexpr int kGlyph = 15;
constexpr int kRefreshIcon = 14;

} // namespace

SyncStatusPill::SyncStatusPill(SyncRefresher& refresher, QWidget* parent)
    : QAbstractButton(parent)
    , m_refresher(refresher)
    , m_now([] { return QDateTime::currentDateTimeUtc(); })
    , m_glyph(new SyncStatusGlyph(kGlyph, this))
{
    setObjectName(QStringLiteral("syncStatusPill"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] { runManualSyncRefresh(this, m_refresher); });
    auto* tick = new QTimer(this);
    connect(tick, &QTimer::timeout, this, &SyncStatusPill::refreshTexts);
    // Every 30 s the texts are rebuilt, so a detail that depends on the current time does not go
    // stale while the state stands still.
    tick->start(30000);
    // Comes last because it uses both m_glyph and m_now.
    setState(SyncState{});
}

void SyncStatusPill::setState(const SyncState& state)
{
    m_state = state;
    m_glyph->setState(state);
    refreshTexts();
}

void SyncStatusPill::setClock(std::function<QDateTime()> now)
{
    // The new clock is called at once through detail(), so it must not be an empty function.
    m_now = std::move(now);
    refreshTexts();
}

QString SyncStatusPill::label() const
{
    return syncPhaseLabel(m_state);
}

QString SyncStatusPill::detail() const
{
    return syncDetailText(m_state, m_now());
}

void SyncStatusPill::refreshTexts()
{
    const QString text = label();
    const QString more = detail();
    // The label is kept as the button's own text: sizeHint() measures it and paintEvent() elides
    // it.
    setText(text);
    setToolTip(text + QLatin1Char('\n') + more + QStringLiteral("\nНажмите, чтобы обновить"));
    setAccessibleName(QStringLiteral("Статус синхронизации: ") + text + QStringLiteral(". ") + more
                      + QStringLiteral(". Нажмите, чтобы обновить."));
    update();
}

QSize SyncStatusPill::sizeHint() const
{
    const QFontMetrics metrics(AppTextStyles::caption().font);
    // The fixed parts add up to 12 + 15 + 8 + 8 + 14 + 12 = 69 px, plus the width of the label.
    // The same offsets are used in paintEvent(), so change them together.
    return {kPadding + kGlyph + 8 + metrics.horizontalAdvance(text()) + 8 + kRefreshIcon + kPadding, kHeight};
}

QSize SyncStatusPill::minimumSizeHint() const
{
    // Gives 24 + 15 + 14 + 24 = 77 px, which leaves 8 px for the label; longer text is elided.
    return {kPadding * 2 + kGlyph + kRefreshIcon + 24, kHeight};
}

void SyncStatusPill::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // The glyph is in no layout, so it is centred by hand: at height 34 its top is (34 - 15) / 2 =
    // 9.
    m_glyph->move(kPadding, (height() - kGlyph) / 2);
}

void SyncStatusPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // The half-pixel inset puts the 1 px border on whole pixels, which keeps its straight edges
    // sharp.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(box, underMouse() ? AppColors::surfaceHover() : AppColors::surface());
    painter.setPen(QPen(AppColors::borderMuted(), 1));
    painter.drawPath(box);
    const AppTextStyle style = AppTextStyles::caption();
    const int textLeft = kPadding + kGlyph + 8;
    const int textRight = width() - kPadding - kRefreshIcon - 8;
    painter.setFont(style.font);
    painter.setPen(SyncStatusGlyph::phaseColor(m_state));
    painter.drawText(QRect(textLeft, 0, textRight - textLeft, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(style.font).elidedText(text(), Qt::ElideRight, textRight - textLeft));
    paintAppIcon(painter, AppIcon::Refresh,
                     QRectF(width() - kPadding - kRefreshIcon, (height() - kRefreshIcon) / 2.0, kRefreshIcon, kRefreshIcon),
                     AppColors::textMuted());
}

SyncStatusPill* SyncStatusPill::create(ProviderScope& scope, QWidget* parent)
{
    auto refresher = std::make_shared<ControllerSyncRefresher>(*scope.read(syncControllerProvider));
    auto stable = scope.read(stableSyncStateProvider);
    auto* pill = new SyncStatusPill(*refresher, parent);
    // The pill stores only a reference to the refresher and the lambda below only a raw pointer to
    // the source. This type-erased pair owns both for as long as the pill lives.
    pill->m_keepAlive = std::make_shared<std::pair<decltype(refresher), decltype(stable)>>(refresher, stable);
    connect(stable.get(), &StableSyncState::changed, pill, [pill, source = stable.get()] { pill->setState(source->value()); });
    // The signal reports only later changes, so the current value is taken over by hand.
    pill->setState(stable->value());
    return pill;
}

} // namespace korvane
