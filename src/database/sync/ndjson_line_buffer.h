#pragma once

#include <QByteArray>
#include <QList>

namespace korvane {

// Splits a byte stream into lines: a line may straddle any number of chunks.
// Empty lines are dropped; a trailing "\r" is trimmed.
class NdjsonLineBuffer
{
public:
    QList<QByteArray> append(const QByteArray& chunk);
    // The bytes of a line not yet ended by "\n".
    qsizetype pendingSize() const { return m_pending.size(); }
    void clear() { m_pending.clear(); }

private:
    QByteArray m_pending;
};

} // namespace korvane
