/*
 * Keeps the email of a registration in the device's settings until that account's own database is
 * at hand, then swaps it for a pending mark there. Both sides are normalized alike, so " Ann "
 * matches "ann".
 */
#include "features/onboarding/application/pending_registration.h"

#include "database/device_settings.h"
#include "database/korvane_database.h"
#include "features/onboarding/application/onboarding_seeder.h"
#include "features/settings/application/settings_repository.h"

namespace korvane {

namespace {

QString normalized(const QString& email)
{
    return email.trimmed().toCaseFolded();
}

} // namespace

void PendingRegistration::remember(const QString& email)
{
    m_device.writeValue(kEmailKey, normalized(email));
}

bool PendingRegistration::handOver(const QString& email, KorvaneDatabase& accountDatabase)
{
    const std::optional<QString> pending = m_device.readValue(kEmailKey);
    if (!pending || pending->isEmpty() || *pending != normalized(email))
        return false;
    SettingsRepository settings(accountDatabase);
    // Marked before the key is removed: an interruption in between repeats the hand-over instead
    // of losing it.
    OnboardingSeeder(settings, accountDatabase.projectDao(), {}).markPending();
    m_device.removeValue(kEmailKey);
    return true;
}

} // namespace korvane
