/*
 * Cuts a byte stream into non-blank lines wherever its chunks break: after "a\nb" it returns "a"
 * and holds "b", and a following "c\r\n" then returns "bc".
 */
#include "database/sync/ndjson_line_buffer.h"

namespace korvane {

QList<QByteArray> NdjsonLineBuffer::append(const QByteArray& chunk)
{
    m_pending.append(chunk);
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n', start)) {
        QByteArray line = m_pending.mid(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            lines.append(line);
        start = end + 1;
    }
    m_pending.remove(0, start);
    return lines;
}

} // namespace korvane
