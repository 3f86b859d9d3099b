#pragma once

#include <QString>

#include <cstddef>

namespace korvane {

// How many tasks ahead a pass over a list asks for the texts it will read.
constexpr size_t kReadAheadTasks = 8;

// Asks the processor for a text's characters before they are read. Each task's texts
// lie in heap blocks of their own, so a pass over thousands of tasks otherwise waits
// on memory for one text after another; asked for early, the waits overlap.
inline void readAhead(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

inline void readAhead(const QString& text)
{
    readAhead(text.constData());
}

} // namespace korvane
