/*
 * Listens for the auth client's reports on whether the session was stored, and keeps a device
 * setting in step with them. The setting is updated on each report, while the message in the
 * window appears at most once for each object.
 */
#include "app/unstored_session_notice.h"

#include "database/device_settings.h"
#include "shared/backend/auth_client.h"
#include "shared/util/best_effort.h"
#include "shared/widgets/app_snack.h"

#include <QWidget>

namespace korvane {

namespace {

// Long enough to be read; "Понятно" closes it sooner.
constexpr qint64 kShownMs = 15'000;

} // namespace

UnstoredSessionNotice::UnstoredSessionNotice(AuthClient& auth, DeviceSettings& device,
                                             std::function<QWidget*()> window, QObject* parent)
    : QObject(parent)
    , m_auth(auth)
    , m_device(device)
    , m_window(std::move(window))
{
    connect(&m_auth, &AuthClient::sessionStored, this, &UnstoredSessionNotice::onSessionStored);
}

// Only the key's presence counts, not its value. A settings read that fails is taken as not noted.
bool UnstoredSessionNotice::isNoted(const DeviceSettings& device)
{
    return tryBestEffortSync([&] { return device.readValue(kDeviceKey).has_value(); }).value_or(false);
}

void UnstoredSessionNotice::onSessionStored(bool stored)
{
    tryBestEffortSync([&] {
        if (stored)
            m_device.removeValue(kDeviceKey);
        else
            m_device.writeValue(kDeviceKey, QStringLiteral("1"));
    });
    // Said once: every token refresh would fail the same way.
    if (stored || m_told || !m_auth.currentSession())
        return;
    // With no window open, m_told stays false, so the next failed store tries again.
    QWidget* window = m_window();
    if (!window)
        return;
    m_told = true;
    AppSnack::show(window, text(), SnackAction{QStringLiteral("Понятно"), {}}, kShownMs);
}

} // namespace korvane
