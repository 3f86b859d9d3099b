#pragma once

#include "features/settings/domain/app_settings.h"
#include "features/settings/domain/settings_section.h"
#include "features/settings/presentation/settings_page_frame.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvane {

class AppLabel;
class ProviderScope;
class SettingsCard;

// "/settings/<section>": the back button, the section's title and its card. Every
// control shows the stored settings and changes them through the controllers.
class SettingsSectionScreen : public SettingsPageFrame
{
    Q_OBJECT

public:
    using Navigate = std::function<void(const QString& location)>;

    SettingsSectionScreen(ProviderScope& scope, const QString& sectionId, Navigate navigate, QWidget* parent = nullptr);

    std::optional<SettingsSection> section() const { return m_section; }
    QString titleText() const;

private:
    QWidget* buildHeader(const QString& title);
    void applySettings();

    ProviderScope& m_scope;
    std::optional<SettingsSection> m_section;
    Navigate m_navigate;
    AppLabel* m_title = nullptr;
    std::vector<std::function<void(const AppSettings&)>> m_appliers;
    std::vector<std::shared_ptr<void>> m_sources;
};

} // namespace korvane
