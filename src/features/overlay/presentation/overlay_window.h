#pragma once

#include <QWidget>

namespace korvane {

class ProviderScope;
class QuickAddDialogContent;

// The overlay's one window: frameless and above other windows, holding the
// quick-add form (or, with nobody signed in, a prompt to open the app). Escape and
// every way out end in OverlayHost::close; it stays hidden until it is built.
class OverlayWindow : public QWidget
{
    Q_OBJECT

public:
    // `location` is an overlay location ("/quick-add?due=today", "/task/<id>", "/closing").
    OverlayWindow(ProviderScope& scope, const QString& location, QWidget* parent = nullptr);

    // The form; null when the window shows the sign-in prompt or nothing.
    QuickAddDialogContent* quickAdd() const { return m_quickAdd; }
    // Whether the window holds something to show; false when it only closes or hands over.
    bool hasSheet() const { return m_hasSheet; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildQuickAdd(ProviderScope& scope, bool dueToday);
    QWidget* buildLoginPrompt();

    QuickAddDialogContent* m_quickAdd = nullptr;
    bool m_hasSheet = false;
};

} // namespace korvane
