#pragma once

#include "support/local_backend_process.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace korvane {
class DesktopApp;
}

namespace korvane::test {

// Runs the real desktop app against a loopback backend of its own and drives its
// window as a person would: finding controls by what they say or their accessible
// name, clicking, typing and pressing keys, and waiting for what appears. A failing
// journey leaves a picture of the window in "journey_screenshots/".
class JourneyHarness
{
public:
    static constexpr int kWaitMs = 10'000;

    JourneyHarness();
    ~JourneyHarness();

    LocalBackendProcess& backend() { return *m_backend; }
    // Starts the app as main() does; false (with the reported message kept) when it refused.
    bool startApp();
    QStringList reportedFailures() const { return m_failures; }
    QWidget* window() const;

    // The visible widget that shows `text` (a button's or label's text, a field's
    // placeholder) or is named so for accessibility; nullptr when none is there now.
    QWidget* find(const QString& text) const;
    // Waits up to kWaitMs for `text` to be shown; records a failure when it never is.
    QWidget* waitFor(const QString& text);
    bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kWaitMs);
    bool isShown(const QString& text) const { return find(text) != nullptr; }

    void click(const QString& text);
    void type(const QString& field, const QString& text);
    // Types where the keyboard focus is, as a person does after a dialog opens.
    void typeIntoFocus(const QString& text);
    void press(const QKeySequence& keys);
    // Clicks the entry of the open pop-up menu that says `text`.
    void chooseFromMenu(const QString& text);

    // Registers a new account through the screens, confirming it with the mailbox code.
    void registerAccount(const QString& email, const QString& password);

    // Saves a picture of the window under the name of the running test.
    void saveScreenshot() const;

private:
    std::unique_ptr<LocalBackendProcess> m_backend;
    std::unique_ptr<DesktopApp> m_app;
    QStringList m_failures;
};

} // namespace korvane::test
