#pragma once

#include "shared/widgets/draggable_sheet_sizes.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace korvane {

class SheetGrip;

// A bottom sheet's body that the user drags by its grip between the sizes it is
// given (shares of the window's height). The drag follows the pointer; the release
// settles within the range or closes the sheet; a window resize keeps the share.
// The content fills what is below the grip and scrolls by itself when it needs to.
class DraggableSheetFrame : public QWidget
{
    Q_OBJECT

public:
    explicit DraggableSheetFrame(const DraggableSheetSizes& sizes, QWidget* parent = nullptr);

    // Takes `content` and places it below the grip.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    SheetGrip* grip() const { return m_grip; }

    const DraggableSheetSizes& sizes() const { return m_sizes; }
    // The current share of the window's height.
    double size() const { return m_size; }
    bool isDismissing() const { return m_dismissing; }

    // What the grip's drag does, callable for tests: move by pixels (downward
    // positive), then let go at a speed in pixels per second.
    void dragBy(double dy);
    void release(double velocity);
    // Closes the sheet once; later requests, drags and releases change nothing.
    // A guard that answers false keeps the sheet open and brings it back up.
    void requestClose();
    void setCloseGuard(std::function<bool()> mayClose) { m_closeGuard = std::move(mayClose); }

    QSize sizeHint() const override;

Q_SIGNALS:
    // Once, on the next turn of the event loop, never in the middle of a layout.
    void closeRequested();

protected:
    // Where the sheet goes when let go; a sheet with its own snapping rule replaces it.
    virtual DraggableSheetSettle settle(double size, double velocity) const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double availableHeight() const;
    void setSize(double size);
    void applyHeight();
    void animateTo(double target);
    void beginDrag(double y);
    void moveDrag(double y);
    void endDrag();

    DraggableSheetSizes m_sizes;
    double m_size;
    SheetGrip* m_grip;
    QWidget* m_content = nullptr;
    QVariantAnimation* m_animation;
    QPointer<QWidget> m_watchedWindow;
    bool m_dismissing = false;
    bool m_reported = false;
    bool m_dragging = false;
    double m_lastY = 0;
    double m_velocity = 0;
    QElapsedTimer m_moveClock;
    std::function<bool()> m_closeGuard;
};

} // namespace korvane
