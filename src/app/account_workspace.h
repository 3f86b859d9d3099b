#pragma once

#include "app/account_session.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace korvane {

// Runs the window on the database file of whoever is signed in: the signed-out file
// while nobody is, the account's own file once someone is. When the signed-in
// account changes, the session on the old file ends and one on the new file starts
// on the sign-in route or the account's pages.
class AccountWorkspace : public QObject
{
    Q_OBJECT

public:
    // Builds the window and whatever else runs on a fresh session; sets its app and auth.
    using Builder = std::function<void(AccountSession&)>;

    AccountWorkspace(QString signedOutFile, Builder build, QObject* parent = nullptr);
    ~AccountWorkspace() override;

    // Opens the session of `userId` (none: signed out).
    void open(const std::optional<QString>& userId);
    // Before the first open(), while whom it will be for is still unknown (the stored
    // session is being read): opens the file of `userId`'s account, when it is there,
    // so that the window's start does not wait for it. open() takes it when it needs
    // that file and closes it first otherwise. A file that does not open is left for
    // open() to report.
    void openAhead(const QString& userId);
    // The file opened ahead and not taken yet; none when there is none.
    std::optional<QString> fileOpenedAhead() const;
    AccountSession& session() const { return *m_session; }
    // False only after neither the account's file nor the signed-out one would open.
    bool hasSession() const { return m_session != nullptr; }
    const std::optional<QString>& accountId() const { return m_accountId; }

    // The file of `userId`. An account without a file yet takes over the signed-out
    // file when that file's rows were synced by the same account (data from before
    // files were kept per account). Throws NewerSchemaError, before anything is
    // written, when that file is a newer version's.
    static QString fileFor(const QString& signedOutFile, const std::optional<QString>& userId);

Q_SIGNALS:
    // A new session's window is in place.
    void sessionOpened();
    // No file would open, so no window is left; the owner ends the app with `message`.
    void unusable(const QString& message);

private:
    void openAt(const std::optional<QString>& userId, const QString& location);
    // The session on `file`: the one opened ahead when it is on that file, else a new one.
    std::unique_ptr<AccountSession> takeSessionOn(const QString& file);
    std::optional<QString> signedInAccount() const;
    bool flowHoldsWindow() const;
    void followAccount();
    // Opens the session of the account now signed in, once no drag of the window runs.
    void switchAccount();
    void openSignedOutAfterFailure();
    // No file would open: lets go of the session and tells the owner.
    void giveUp();
    // Says why the account's file could not be opened and signs out here, so the
    // window does not try the same file again and again.
    void refuseAccount(const QString& userId, const std::exception& error);

    QString m_signedOutFile;
    Builder m_build;
    std::unique_ptr<AccountSession> m_session;
    std::unique_ptr<AccountSession> m_ahead;
    std::optional<QString> m_accountId;
    // The window of the next session takes the place of the last one.
    QRect m_windowGeometry;
    bool m_windowVisible = false;
    bool m_switchQueued = false;
    std::optional<QString> m_refusedAccount;
};

} // namespace korvane
