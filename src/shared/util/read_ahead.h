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

// Asks for the line holding a shared text's reference count, to be changed: taking a
// reference to a text whose count is not at hand waits for memory with nothing else
// going on, as an atomic operation lets nothing pass it.
inline void readAheadToShare(const QString& text)
{
#if defined(__GNUC__) || defined(__clang__)
    // d_ptr() only reads the pointer; Qt offers it on a non-const pointer alone.
    if (const void* header = const_cast<QString::DataPointer&>(text.data_ptr()).d_ptr())
        __builtin_prefetch(header, 1);
#else
    (void)text;
#endif
}

inline void readAhead(const QString& text)
{
    readAhead(text.constData());
}

} // namespace korvane
