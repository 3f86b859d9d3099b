#pragma once

#include <QWidget>

class QVBoxLayout;
class QVariantAnimation;

namespace korvane {

// Pads its child at the bottom by the height of the on-screen keyboard, easing the
// change over 200 ms (at once under reduced motion). Desktops without an on-screen
// keyboard report zero, so the child simply fills the wrapper.
class SheetKeyboardInsets : public QWidget
{
    Q_OBJECT

public:
    explicit SheetKeyboardInsets(QWidget* child, QWidget* parent = nullptr);

    int bottomInset() const;
    // The keyboard's height in this window; the input method reports it here.
    void setKeyboardHeight(int height);

private:
    void onKeyboardRectangleChanged();

    QVBoxLayout* m_layout;
    QVariantAnimation* m_animation;
};

} // namespace korvane
