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
class SecretStore;
}

namespace korvane::test {

// Runs the real desktop app against a loopback backend of its own and drives its
// window as a person would: finding controls by what they say or their accessible
// name, clicking, typing and pressing keys, and waiting for what appears. A failing
// journey leaves a picture of the window in "journey_screenshots/".
class JourneyHarness
{
public:
    // Generous for a sanitizer build on a busy machine; a wait ends as soon as its
    // condition holds.
    static constexpr int kWaitMs = 20'000;
    // The password every journey registers with.
    static QString password() { return QStringLiteral("Надёжный-пароль-2026"); }

    JourneyHarness();
    ~JourneyHarness();

    LocalBackendProcess& backend() { return *m_backend; }
    // The credential store of later starts; none answers by default. It must outlive
    // the app, as the desktop's own does.
    void useCredentialStore(SecretStore* store) { m_credentials = store; }
    // Starts the app as main() does and waits for its window; false (with the
    // reported message kept) when it refused.
    bool startApp();
    // Starts the app as main() does without waiting for its window; false (with the
    // reported message kept) when it refused.
    bool beginApp();
    DesktopApp* app() const { return m_app.get(); }
    QStringList reportedFailures() const { return m_failures; }
    QWidget* window() const;

    // The visible widget that shows `text` (a button's or label's text, a field's
    // placeholder) or is named so for accessibility; nullptr when none is there now.
    QWidget* find(const QString& text) const;
    // Waits up to kWaitMs for `text` to be shown; records a failure when it never is.
    QWidget* waitFor(const QString& text);
    bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kWaitMs);
    bool isShown(const QString& text) const { return find(text) != nullptr; }
    // A shown text (a message with a file name in it, say) holds `fragment`.
    bool isShownContaining(const QString& fragment) const;

    void click(const QString& text);
    void type(const QString& field, const QString& text);
    // Types where the keyboard focus is, as a person does after a dialog opens.
    void typeIntoFocus(const QString& text);
    void press(const QKeySequence& keys);
    // Moves the keyboard focus to the control showing `text`, as Tab would.
    void focus(const QString& text);
    // Hands the running window a link, as the system does when one is opened.
    void openLink(const QString& link);
    // Goes to a page of the window, as its sidebar does.
    void goTo(const QString& path);
    // Clicks the entry of the open pop-up menu that says `text`.
    void chooseFromMenu(const QString& text);

    // Painted task rows: what a screen reader says of the row showing `title` (empty
    // when no such row is shown), and the person's gestures on it.
    QString spokenRow(const QString& title) const;
    void clickRowCheckbox(const QString& title);
    void rightClick(const QString& text);
    void longPress(const QString& title);
    // Presses on the row, moves the pointer onto the row showing `target` and lets go.
    // The offscreen platform has no drag and drop of its own: the harness plays the
    // window system's part and carries the drag to the widget under the pointer.
    void dragRow(const QString& title, const QString& target);

    // Registers a new account through the screens, confirming it with the mailbox code,
    // and waits for the sample project in the sidebar.
    void registerAccount(const QString& email, const QString& password);
    void registerAndLand(const QString& email, const QString& password);
    // Signs in on the sign-in page (after a restart, as no credential store answers
    // here); the second form also waits for the sample project in the sidebar.
    void signIn(const QString& email, const QString& password);
    void signInAndLand(const QString& email, const QString& password);
    // Opens the project's sharing sheet from the sidebar, makes a link for members (or
    // for viewers), copies it and gives it back; a project made a moment ago may not be
    // on the server yet, so the sheet is asked again until it offers the link.
    QString copyShareLink(const QString& project, bool forViewers);
    // Adds a task through the quick-add dialog (Ctrl+N) and waits for the dialog to close.
    bool quickAdd(const QString& line);
    // Signs out from the profile page and waits for the window rebuilt signed out.
    void signOut();
    // Closes the window as its close button does.
    void closeWindow();
    // Ends the app as the process would end; startApp() starts it again in the same home.
    void quitApp();

    // Saves a picture of the window under the name of the running test.
    void saveScreenshot() const;

private:
    std::unique_ptr<LocalBackendProcess> m_backend;
    std::unique_ptr<DesktopApp> m_app;
    QStringList m_failures;
    SecretStore* m_credentials = nullptr;
};

} // namespace korvane::test
