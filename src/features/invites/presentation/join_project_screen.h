#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QLineEdit;
class QStackedLayout;

namespace korvane {

class AppLabel;
class InlineError;
class ProjectJoiner;
class ProviderScope;
struct RouteMatch;

// The page an invite link opens ("/join"): joins, asks for the invite password when
// the link has one, explains refusals, and opens the project once it has synced.
class JoinProjectScreen : public QWidget
{
    Q_OBJECT

public:
    JoinProjectScreen(std::shared_ptr<ProjectJoiner> joiner, QWidget* parent = nullptr);
    ~JoinProjectScreen() override;

    // Starts the join; called once the page is on screen.
    void start();
    QString faceName() const;
    QString errorText() const;
    QString passwordErrorText() const;
    QString statusText() const;
    QLineEdit* passwordField() const { return m_password; }

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    void join();
    void refresh();
    QWidget* buildBusyFace();
    QWidget* buildPasswordFace();
    QWidget* buildErrorFace();

    std::shared_ptr<ProjectJoiner> m_joiner;
    QStackedLayout* m_faces = nullptr;
    AppLabel* m_status = nullptr;
    AppLabel* m_error = nullptr;
    InlineError* m_passwordError = nullptr;
    QLineEdit* m_password = nullptr;
};

// The screen of "/join": the token from the address's fragment, else the "code" query.
QWidget* createJoinProjectScreen(ProviderScope& scope, const RouteMatch& match);

} // namespace korvane
