#pragma once

#include <QString>

namespace korvane {

class SettingsRepository;

// Remembers the places the user opens, for the idle search screen.
class RecentViewsRecorder
{
public:
    explicit RecentViewsRecorder(SettingsRepository& settings)
        : m_settings(settings)
    {
    }

    // Reading and writing the list is one transaction, so two visits recorded close
    // together both stay in it.
    void record(const QString& location) const;

private:
    SettingsRepository& m_settings;
};

} // namespace korvane
