#pragma once

#include <QObject>
#include <QTimer>

#include <utility>

namespace korvane {

// Lets go of `value` on a later turn of the event loop (or with `context`, if that
// goes first), for a value whose last reference frees thousands of rows: the turn
// that replaces it paints its successor without waiting for the frees.
template<typename T>
void releaseLater(QObject* context, T value)
{
    QTimer::singleShot(0, context, [held = std::move(value)] { (void)held; });
}

} // namespace korvane
