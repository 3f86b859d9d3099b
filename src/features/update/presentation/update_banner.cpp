/*
 * Shows a strip with the version of a pending release and a download link, and hides when there is
 * none. PendingUpdate::changed drives setRelease(), which stores the release, refreshes text and
 * visibility and lays the row out again; a click travels back out as downloadRequested. create()
 * ties both ends to objects from the scope, while a banner built by the constructor alone has to
 * be fed and listened to by its owner.
 */
#include "features/update/presentation/update_banner.h"

#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/text_link_button.h"
#include "features/update/application/pending_update.h"
#include "features/update/application/update_providers.h"
#include "features/update/application/update_repository.h"
#include "features/update/presentation/system_update_installer.h"
#include "features/update/presentation/update_download_dialog.h"
#include "shared/widgets/app_label.h"

#include <QHBoxLayout>
#include <QPainter>

namespace korvane {

UpdateBanner::UpdateBanner(QWidget* parent)
    : QWidget(parent)
    , m_icon(new AppIconView(AppIcon::SystemUpdate, 16, AppColorToken::Accent, this))
    , m_text(new AppLabel(QString(), AppTextStyles::body(), this))
    , m_download(new TextLinkButton(QStringLiteral("Скачать"), AppColorToken::Accent, this))
{
    setObjectName(QStringLiteral("updateBanner"));
    m_text->setObjectName(QStringLiteral("updateText"));
    // Ignored makes the layout disregard the text's own width, so a long version string cannot
    // force the window wider; the stretch of 1 below gives the label the room that is left.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_download->setObjectName(QStringLiteral("downloadButton"));
    auto* row = new QHBoxLayout(this);
    row->setSpacing(8);
    row->addWidget(m_icon);
    row->addWidget(m_text, 1);
    row->addWidget(m_download);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_download, &QPushButton::clicked, this, [this] {
        if (m_release)
            Q_EMIT downloadRequested(*m_release);
    });
    // Starts hidden and empty. The children and the row layout must exist by now, since this call
    // ends in applyLayout().
    setRelease(std::nullopt);
}

void UpdateBanner::setRelease(const std::optional<AppRelease>& release)
{
    m_release = release;
    m_text->setText(text());
    setVisible(release.has_value());
    applyLayout();
}

QString UpdateBanner::text() const
{
    return m_release ? QStringLiteral("Доступно обновление ") + m_release->version : QString();
}

void UpdateBanner::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Lays out again only when the width crosses the limit: 950 to 899 turns compact on, while 899
    // to 850 changes nothing.
    if ((width() < kCompactBelow) != m_compact)
        applyLayout();
}

void UpdateBanner::applyLayout()
{
    m_compact = width() < kCompactBelow;
    const int side = m_compact ? 12 : 16;
    layout()->setContentsMargins(side, 8, side, 8);
    m_icon->setFixedSize(m_compact ? 18 : 16, m_compact ? 18 : 16);
    AppTextStyle style = m_compact ? AppTextStyles::bodySmall() : AppTextStyles::body();
    if (m_compact)
        style.font.setWeight(QFont::DemiBold);
    m_text->setTextStyle(style);
    m_download->setMinimumHeight(m_compact ? 32 : 0);
}

void UpdateBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), compositeOver(AppColors::accent(), 0.14, AppColors::bgElevated()));
    painter.fillRect(QRect(0, height() - 1, width(), 1), compositeOver(AppColors::accent(), 0.24, AppColors::bgElevated()));
}

UpdateBanner* UpdateBanner::create(ProviderScope& scope, QWidget* parent)
{
    auto pending = scope.read(pendingUpdateProvider);
    auto repository = scope.read(updateRepositoryProvider);
    auto installer = std::make_shared<SystemUpdateInstaller>(*repository);
    auto* banner = new UpdateBanner(parent);
    // Type-erased ownership: the tuple keeps all three objects alive as long as the banner, so the
    // raw source pointer captured below stays valid.
    banner->m_keepAlive = std::make_shared<std::tuple<decltype(pending), decltype(repository), decltype(installer)>>(
        pending, repository, installer);
    connect(pending.get(), &PendingUpdate::changed, banner, [banner, source = pending.get()] {
        banner->setRelease(source->release());
    });
    connect(banner, &UpdateBanner::downloadRequested, banner, [banner, installer](const AppRelease& release) {
        showUpdateDownloadDialog(banner->window(), release, *installer);
    });
    // The signal reports only later changes, so a release known before the connection is taken
    // over here.
    banner->setRelease(pending->release());
    return banner;
}

} // namespace korvane
