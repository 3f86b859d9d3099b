#pragma once

#include <QMainWindow>

#include <functional>

class QStackedWidget;

namespace korvane {

class AppShell;

// The main window: the pages outside the shell (sign-in, joining a project) or the
// shell around the main screens.
class AppWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The shell is made inside the window (`makeShell` gets its parent): a widget
    // tree moved into a styled window afterwards is styled again widget by widget.
    explicit AppWindow(const std::function<AppShell*(QWidget* parent)>& makeShell, QWidget* parent = nullptr);

    AppShell* shell() const { return m_shell; }
    // Shows a page outside the shell; takes it and deletes the one before.
    void showOutside(QWidget* page);
    void showShell();
    // Puts a new shell in place of the current one, which is deleted.
    void replaceShell(AppShell* shell);
    bool isShowingShell() const;

    static constexpr int kStartupFadeMs = 180;

    // The data the window opened on has arrived (or failed to): dataFramePainted
    // follows the next paint.
    void markDataArrived();
    bool hasDataArrived() const { return m_dataArrived; }
    // The frame with that data has been painted; dataFramePainted is on its way or done.
    bool hasPaintedData() const { return m_dataPainted; }

Q_SIGNALS:
    // The window was painted for the first time.
    void firstFramePainted();
    // The window was painted for the first time with the data it opened on. Start-up
    // work that can wait comes after this, so that it never delays that frame.
    void dataFramePainted();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QStackedWidget* m_stack = nullptr;
    AppShell* m_shell = nullptr;
    QWidget* m_outside = nullptr;
    bool m_painted = false;
    bool m_dataArrived = false;
    bool m_dataPainted = false;
};

} // namespace korvane
