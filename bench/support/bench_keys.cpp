/*
 * Delivers a key press and its release straight to one widget with sendEvent, so both are handled
 * before the call returns.
 */
#include "support/bench_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace korvane::bench {

void typeKey(QWidget* widget, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

} // namespace korvane::bench
