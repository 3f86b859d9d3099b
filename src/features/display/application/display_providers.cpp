/*
 * Combines a list's stored JSON and the app settings into one live DisplayOptions value. A change
 * of either query leads to update(), which publishes the stored query's error, the parsed JSON, or
 * defaults when nothing is stored. The preference behind those defaults is cached, so a settings
 * change passes through onSettingsChanged() first.
 */
#include "features/display/application/display_providers.h"

#include "features/display/application/display_options_controller.h"
#include "features/settings/application/settings_providers.h"
#include "features/settings/application/settings_repository.h"

namespace korvane {

namespace {

class DisplayOptionsValue : public LiveValue<DisplayOptions>
{
public:
    DisplayOptionsValue(std::shared_ptr<LiveQuery<std::optional<QString>>> stored,
                        std::shared_ptr<LiveQuery<AppSettings>> settings)
        : m_stored(std::move(stored))
        , m_settings(std::move(settings))
    {
        connect(m_stored.get(), &LiveQueryBase::changed, this, &DisplayOptionsValue::update);
        connect(m_settings.get(), &LiveQueryBase::changed, this, &DisplayOptionsValue::onSettingsChanged);
        // Publishes from what the queries already hold; a change signalled before the connections
        // were made would otherwise be missed.
        onSettingsChanged();
    }

private:
    void onSettingsChanged()
    {
        // The latest known preference stays while the record reloads or fails.
        if (m_settings->value().hasData())
            m_defaultShowCompleted = m_settings->value().value().defaultShowCompleted;
        update();
    }

    // While the stored value has neither data nor an error, nothing is set and the last published
    // value stays.
    void update()
    {
        const AsyncValue<std::optional<QString>>& stored = m_stored->value();
        if (stored.hasError()) {
            setValue(AsyncValue<DisplayOptions>::error(stored.errorMessage()));
        } else if (stored.hasData()) {
            // Two levels: the query has answered, but its inner optional may be empty, which means
            // that this list has no record.
            if (stored.value())
                setValue(AsyncValue<DisplayOptions>::data(DisplayOptions::fromJson(*stored.value())));
            else
                setValue(AsyncValue<DisplayOptions>::data(defaultOptions()));
        }
    }

    // A list with no stored options of its own follows the person's preference.
    DisplayOptions defaultOptions() const
    {
        DisplayOptions options;
        options.showCompleted = m_defaultShowCompleted;
        return options;
    }

    std::shared_ptr<LiveQuery<std::optional<QString>>> m_stored;
    std::shared_ptr<LiveQuery<AppSettings>> m_settings;
    // Until the settings first deliver data, a list without a record hides completed tasks.
    bool m_defaultShowCompleted = false;
};

} // namespace

const FamilyProvider<QString, LiveValue<DisplayOptions>> displayOptionsProvider{
    "displayOptionsProvider", [](ProviderScope& scope, const QString& listScope) -> std::shared_ptr<LiveValue<DisplayOptions>> {
        return std::make_shared<DisplayOptionsValue>(scope.read(settingsRepositoryProvider)->watchValue(displayKeyFor(listScope)),
                                                     scope.read(appSettingsProvider));
    }};

// The controller keeps a plain reference to the repository, so the repository must outlive it.
const Provider<std::shared_ptr<DisplayOptionsController>> displayOptionsControllerProvider{
    "displayOptionsControllerProvider",
    [](ProviderScope& scope) { return std::make_shared<DisplayOptionsController>(*scope.read(settingsRepositoryProvider)); }};

} // namespace korvane
