#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace korvane {

class AuthClient;
class DeviceSettings;

// Where the credential store cannot keep the session, the person is told once, in
// the window, that the sign-in will not outlive the app; the device's settings note
// it too, so the quick-add overlay (another process) knows the session is not in
// the store without waiting for the store to answer.
class UnstoredSessionNotice : public QObject
{
    Q_OBJECT

public:
    static inline const QString kDeviceKey = QStringLiteral("auth_session_not_stored");

    // `window` gives the window now open; it may be null between accounts.
    UnstoredSessionNotice(AuthClient& auth, DeviceSettings& device, std::function<QWidget*()> window,
                          QObject* parent = nullptr);

    static QString text()
    {
        return QStringLiteral("Вход не запомнится: хранилище паролей (Secret Service или KWallet) не отвечает. "
                              "После перезапуска Korvane нужно будет войти снова.");
    }
    // Whether the last session of the main window could not be stored.
    static bool isNoted(const DeviceSettings& device);

private:
    void onSessionStored(bool stored);

    AuthClient& m_auth;
    DeviceSettings& m_device;
    std::function<QWidget*()> m_window;
    bool m_told = false;
};

} // namespace korvane
