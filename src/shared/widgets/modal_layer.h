#pragma once

#include "shared/theme/app_colors.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QVariantAnimation;

namespace korvane {

class ModalRoute;
class ModalPanel;

enum class ModalPresentation
{
    Sheet,
    Dialog,
    // A dialog standing at the right edge, as tall as the window less the insets.
    SidePanel,
};

struct ModalLayerOptions
{
    ModalPresentation presentation = ModalPresentation::Sheet;
    // Sheet: may take the full height instead of at most 9/16 of it.
    bool isScrollControlled = false;
    bool enableDrag = true;
    bool showDragHandle = true;
    std::optional<AppColorToken> background; // none: bgElevated
    // Dialog: the largest width of the box.
    int maxWidth = 440;
    // False for a modal that must be answered with its own buttons: a click outside,
    // Escape and dragging the sheet down leave it open.
    bool barrierDismissible = true;
};

// One modal surface inside a window: a dimming barrier over the whole window and a
// panel (bottom sheet or centred dialog) holding the content. A click on the barrier,
// Escape or dragging a sheet down dismisses it, unless it is not barrierDismissible.
// The panel follows both the window's size and its content's.
class ModalLayer : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDialogWindowInset = 24;
    static constexpr int kSheetMaxWidth = 640;
    static constexpr int kDragHandleZone = 36;

    // The layer a widget stands in, if any.
    static ModalLayer* holding(QWidget* widget);

    // Builds the content and opens it in the window of `context`; the layer and the
    // route belong to that window.
    static ModalRoute* open(QWidget* context, const std::function<QWidget*(ModalRoute&)>& builder,
                            const ModalLayerOptions& options);

    ~ModalLayer() override;

    ModalPresentation presentation() const { return m_options.presentation; }
    QWidget* panel() const;
    QWidget* content() const { return m_content; }
    // Closed while the exit still runs.
    bool isClosing() const;
    // The panel's rectangle when fully shown, for the current window size.
    QRect restingPanelGeometry() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ModalLayer(QWidget* window, const ModalLayerOptions& options);
    void install(QWidget* content);
    void animateTo(double target, int durationMs, const QEasingCurve& curve);
    void layoutPanel();
    void onCloseRequested();
    void keepFocusInside(QWidget* now);
    // Where the focus goes back to when this layer closes.
    QWidget* focusToReturn() const;
    void onDragMoved(int offset);
    void onDragReleased(int offset, double velocity);
    int contentHeightFor(int width) const;

    ModalLayerOptions m_options;
    ModalRoute* m_route;
    ModalPanel* m_panel;
    QScrollArea* m_scroll;
    QWidget* m_content = nullptr;
    QVariantAnimation* m_animation;
    QPointer<QWidget> m_previousFocus;
    double m_progress = 0;
    int m_dragOffset = 0;
    bool m_closing = false;
};

} // namespace korvane
