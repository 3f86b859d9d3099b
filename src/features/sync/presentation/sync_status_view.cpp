/*
 * Builds the settings status block from child widgets and keeps them in step with a sync state, a
 * drop count and a clock. The three setters only store their value and then call refreshTexts(),
 * the one place that writes to the children. A 30 s timer calls it too, since the detail sentence
 * depends on the current time. create() subscribes to the providers and then copies in their
 * present values.
 */
#include "features/sync/presentation/sync_status_view.h"

#include "shared/widgets/app_icon_view.h"
#include "features/sync/application/manual_sync_refresh.h"
#include "features/sync/application/sync_providers.h"
#include "features/sync/application/upload_drop_count.h"
#include "features/sync/domain/sync_status_texts.h"
#include "features/sync/presentation/sync_refresh_action.h"
#include "features/sync/presentation/sync_status_glyph.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>

namespace korvane {

namespace {

// The 38 × 38 square behind the glyph, in the phase colour at 14 %.
class GlyphBox : public QWidget
{
public:
    explicit GlyphBox(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(38, 38);
    }
    // Left invalid here; the view's constructor sets it through refreshTexts() before the box can
    // be painted.
    QColor tint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(box, withOpacity(tint, 0.14));
    }
};

} // namespace

SyncStatusView::SyncStatusView(SyncRefresher& refresher, QWidget* parent)
    : QWidget(parent)
    , m_refresher(refresher)
    , m_now([] { return QDateTime::currentDateTimeUtc(); })
{
    setObjectName(QStringLiteral("syncStatusView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_glyphBox = new GlyphBox(this);
    m_glyph = new SyncStatusGlyph(19, m_glyphBox);
    // The glyph sits in no layout; integer division puts it at (9, 9) in the 38 px box.
    m_glyph->move((38 - 19) / 2, (38 - 19) / 2);
    row->addWidget(m_glyphBox, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    AppTextStyle title = AppTextStyles::body().withColor(AppColorToken::TextPrimary);
    title.font.setWeight(QFont::DemiBold);
    m_label = new AppLabel(QString(), title, this);
    m_label->setObjectName(QStringLiteral("syncLabel"));
    m_detail = new AppLabel(QString(), AppTextStyles::bodySmall(), this);
    m_detail->setObjectName(QStringLiteral("syncDetail"));
    m_detail->setWordWrap(true);
    texts->addWidget(m_label);
    texts->addWidget(m_detail);
    // The stretch of 1 gives the texts all the spare width, which pushes the refresh button to the
    // right edge and lets the detail wrap.
    row->addLayout(texts, 1);
    auto* refresh = new QToolButton(this);
    refresh->setObjectName(QStringLiteral("syncRefreshButton"));
    refresh->setIcon(appQIcon(AppIcon::Refresh, AppColors::textSecondary(), 20));
    refresh->setIconSize(QSize(20, 20));
    refresh->setToolTip(QStringLiteral("Обновить синхронизацию"));
    refresh->setAccessibleName(refresh->toolTip());
    refresh->setAutoRaise(true);
    refresh->setFixedSize(36, 36);
    refresh->setCursor(Qt::PointingHandCursor);
    connect(refresh, &QToolButton::clicked, this, [this] { runManualSyncRefresh(this, m_refresher); });
    row->addWidget(refresh, 0, Qt::AlignTop);
    column->addLayout(row);

    // Icon and text share one container, so a single setVisible() on it shows or hides the whole
    // warning and its space in the column.
    m_dropRow = new QWidget(this);
    auto* dropLayout = new QHBoxLayout(m_dropRow);
    dropLayout->setContentsMargins(0, 0, 0, 0);
    dropLayout->setSpacing(8);
    dropLayout->addWidget(new AppIconView(AppIcon::Warning, 18, AppColorToken::Danger, m_dropRow), 0, Qt::AlignTop);
    m_dropLabel = new AppLabel(QString(), AppTextStyles::bodySmall().withColor(AppColorToken::Danger), m_dropRow);
    m_dropLabel->setObjectName(QStringLiteral("dropText"));
    m_dropLabel->setWordWrap(true);
    dropLayout->addWidget(m_dropLabel, 1);
    column->addWidget(m_dropRow);
    m_dropRow->hide();

    auto* tick = new QTimer(this);
    connect(tick, &QTimer::timeout, this, &SyncStatusView::refreshTexts);
    tick->start(30000);
    // Must follow the creation of all labels, the glyph and the drop row, because it writes to
    // each of them.
    refreshTexts();
}

void SyncStatusView::setState(const SyncState& state)
{
    m_state = state;
    refreshTexts();
}

void SyncStatusView::setDropCount(int count)
{
    m_dropCount = count;
    refreshTexts();
}

void SyncStatusView::setClock(std::function<QDateTime()> now)
{
    // refreshTexts() calls the clock right away, so an empty function must not be passed in.
    m_now = std::move(now);
    refreshTexts();
}

QString SyncStatusView::labelText() const
{
    return m_label->text();
}

QString SyncStatusView::detailText() const
{
    return m_detail->text();
}

QString SyncStatusView::dropText() const
{
    // isHidden() tells whether the row itself was hidden. isVisible() would also be false while
    // the window is not yet shown, and the text would then wrongly read as empty.
    return m_dropRow->isHidden() ? QString() : m_dropLabel->text();
}

void SyncStatusView::refreshTexts()
{
    // Repeating this with an unchanged state on each tick is harmless, as the glyph does not
    // restart a ring that is already turning.
    m_glyph->setState(m_state);
    // The cast holds because the constructor puts only a GlyphBox in this field. The tint is a
    // plain member without a setter, hence the explicit update() after it.
    static_cast<GlyphBox*>(m_glyphBox)->tint = SyncStatusGlyph::phaseColor(m_state);
    m_glyphBox->update();
    m_label->setText(syncPhaseLabel(m_state));
    m_detail->setText(syncDetailText(m_state, m_now()));
    setAccessibleName(QStringLiteral("Статус синхронизации: ") + m_label->text() + QStringLiteral(". ") + m_detail->text());
    m_dropRow->setVisible(m_dropCount > 0);
    // At zero the old text stays in the hidden label; dropText() therefore looks at the row and
    // not at the label.
    if (m_dropCount > 0)
        m_dropLabel->setText(uploadDropText(m_dropCount));
}

SyncStatusView* SyncStatusView::create(ProviderScope& scope, QWidget* parent)
{
    auto refresher = std::make_shared<ControllerSyncRefresher>(*scope.read(syncControllerProvider));
    auto raw = scope.read(syncStateProvider);
    UploadDropCount* drops = scope.read(uploadDropCountProvider);
    auto* view = new SyncStatusView(*refresher, parent);
    // Keeps the refresher, held by the view as a reference, and the state source, captured below
    // as a raw pointer, alive together with the view.
    view->m_keepAlive = std::make_shared<std::pair<decltype(refresher), decltype(raw)>>(refresher, raw);
    connect(raw.get(), &LiveSyncState::changed, view, [view, source = raw.get()] { view->setState(source->value()); });
    // The signal carries the count itself, so it goes straight into the setter; the view as
    // receiver ends the connection when it is destroyed.
    connect(drops, &UploadDropCount::changed, view, &SyncStatusView::setDropCount);
    // Both sources may have settled before the connections were made, so their present values are
    // read once here.
    view->setState(raw->value());
    view->setDropCount(drops->value());
    return view;
}

} // namespace korvane
