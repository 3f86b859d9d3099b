/*
 * Builds the page for one settings section, picked by a string id that may match nothing. The
 * constructor lays out the header, then adds either a not-found label or a card that the section's
 * builder function fills. While it runs, a builder may hand the screen callbacks that display a
 * settings record and sources to keep alive, and the screen stores both. Each change of the
 * settings query then runs the stored callbacks again with the current record, so builders have to
 * register theirs before the first pass at the end of the constructor.
 */
#include "features/settings/presentation/settings_section_screen.h"

#include "features/settings/application/settings_providers.h"
#include "features/settings/presentation/settings_card.h"
#include "shared/widgets/app_icon_view.h"
#include "features/settings/presentation/settings_sections.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/focus_ring.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

// There is no default branch, so a compiler that warns about unhandled enumerators can point at a
// section added without a builder.
void addSection(SettingsSection section, SettingsCard& card, SettingsPageContext& context)
{
    switch (section) {
    case SettingsSection::Appearance:
        return addAppearanceSection(card, context);
    case SettingsSection::Sync:
        return addSyncSection(card, context);
    case SettingsSection::Notifications:
        return addNotificationsSection(card, context);
    case SettingsSection::Shortcuts:
        return addShortcutsSection(card, context);
    case SettingsSection::Defaults:
        return addDefaultsSection(card, context);
    case SettingsSection::QuickAdd:
        return addQuickAddSection(card, context);
    case SettingsSection::Automation:
        return addAutomationSection(card, context);
    case SettingsSection::About:
        return addAboutSection(card, context);
    }
}

} // namespace

SettingsSectionScreen::SettingsSectionScreen(ProviderScope& scope, const QString& sectionId, Navigate navigate,
                                             QWidget* parent)
    : SettingsPageFrame(16, parent)
    , m_scope(scope)
    , m_section(settingsSectionFromId(sectionId))
    , m_navigate(std::move(navigate))
{
    setObjectName(QStringLiteral("settingsSectionScreen"));
    column()->addWidget(buildHeader(m_section ? settingsSectionTitle(*m_section) : QStringLiteral("Настройки")));
    column()->addSpacing(16);
    // An unknown id still gets the header with its back button, but no card and no subscription to
    // the settings query.
    if (!m_section) {
        auto* missing = new AppLabel(QStringLiteral("Раздел не найден."), AppTextStyles::body(), columnWidget());
        missing->setObjectName(QStringLiteral("sectionNotFound"));
        column()->addWidget(missing);
        column()->addStretch(1);
        return;
    }
    auto* card = new SettingsCard(columnWidget());
    // The context is a local that ends with the constructor. A builder may copy pointers or
    // functions out of it, but must not store a reference to the context itself.
    SettingsPageContext context{
        scope, this, [this](std::function<void(const AppSettings&)> apply) { m_appliers.push_back(std::move(apply)); },
        [this](std::shared_ptr<void> source) { m_sources.push_back(std::move(source)); }};
    addSection(*m_section, *card, context);
    column()->addWidget(card);
    column()->addStretch(1);

    auto settings = scope.read(appSettingsProvider);
    connect(settings.get(), &LiveQueryBase::changed, this, &SettingsSectionScreen::applySettings);
    // Connecting through a raw pointer does not keep the query alive, so the shared pointer is
    // stored here. The members are destroyed before QWidget deletes the child widgets, so a
    // child's destructor must not rely on a kept source.
    m_sources.push_back(settings);
    // The signal reports later changes only; this call fills the controls for the first time.
    applySettings();
}

QString SettingsSectionScreen::titleText() const
{
    return m_title ? m_title->text() : QString();
}

QWidget* SettingsSectionScreen::buildHeader(const QString& title)
{
    auto* header = new QWidget(columnWidget());
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* back = new QToolButton(header);
    back->setObjectName(QStringLiteral("settingsBackButton"));
    back->setToolTip(QStringLiteral("Назад к настройкам"));
    back->setAccessibleName(back->toolTip());
    back->setAutoRaise(true);
    back->setCursor(Qt::PointingHandCursor);
    // The 22 px icon is moved to 7, 7 to sit in the middle of the button: (36 - 22) / 2 = 7.
    // Changing either size means changing the offset.
    back->setFixedSize(36, 36);
    FocusRing::attach(back, 18);
    (new AppIconView(AppIcon::ArrowBack, 22, AppColorToken::TextPrimary, back))->move(7, 7);
    connect(back, &QToolButton::clicked, this, [this] { m_navigate(QStringLiteral("/settings")); });
    row->addWidget(back);
    AppTextStyle style = AppTextStyles::pageTitle();
    style.font.setPixelSize(AppTextStyles::scaled(22));
    style.font.setWeight(QFont::ExtraBold);
    m_title = new AppLabel(title, style, header);
    m_title->setObjectName(QStringLiteral("settingsSectionTitle"));
    row->addWidget(m_title, 1);
    return header;
}

void SettingsSectionScreen::applySettings()
{
    const auto live = m_scope.read(appSettingsProvider);
    // The default record stands in while the stored one loads (or cannot be read).
    const AppSettings settings = live->value().hasData() ? live->value().value() : AppSettings{};
    // Callbacks run in the order they were registered and get the same record, so one may not
    // assume that another has already run unless it was added earlier.
    for (const auto& apply : m_appliers)
        apply(settings);
}

} // namespace korvane
