#pragma once

#include <QPointer>
#include <QWidget>

namespace korvane {

class DraggableTaskSheet;
class OverlaySheet;
class ProviderScope;
class QuickAddDialogContent;

// The overlay's one window: frameless, transparent and above other windows, at the
// bottom of the screen, holding one sheet: the quick-add form, one task's editor, or
// (with nobody signed in) a prompt to open the app. Escape, a press around the
// sheet, the app losing the focus and every other way out end in
// OverlayHost::close; it stays hidden until it is built.
class OverlayWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 560;
    static constexpr int kTaskWidth = 640;
    static constexpr double kTaskSheetSize = 0.82;
    static constexpr double kTaskSheetMaxSize = 0.95;

    // `location` is an overlay location ("/quick-add?due=today", "/task/<id>", "/closing").
    OverlayWindow(ProviderScope& scope, const QString& location, QWidget* parent = nullptr);

    // The form; null when the window shows the sign-in prompt or nothing.
    QuickAddDialogContent* quickAdd() const;
    // The task editor's sheet; null unless the window shows a task.
    DraggableTaskSheet* taskSheet() const;
    OverlaySheet* sheet() const;
    // Whether the window holds something to show; false when it only closes or hands over.
    bool hasSheet() const { return sheet() != nullptr; }

    // A location the task editor goes to: another task opens here, "/today" closes,
    // anything else goes to the main window and closes.
    void followLocation(const QString& location);

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setSheet(OverlaySheet* sheet, int width);
    QWidget* buildQuickAdd(ProviderScope& scope, bool dueToday);
    QWidget* buildLoginPrompt();
    void showTask(const QString& id);
    void closeOnce();
    void placeOnScreen();

    ProviderScope& m_scope;
    QPointer<OverlaySheet> m_sheet;
    QPointer<QuickAddDialogContent> m_quickAdd;
    QPointer<DraggableTaskSheet> m_taskSheet;
    bool m_closed = false;
    bool m_opened = false;
};

} // namespace korvane
