#include "features/sync/application/upload_drop_count.h"

namespace korvane {

UploadDropCount& UploadDropCount::instance()
{
    static UploadDropCount count;
    return count;
}

void UploadDropCount::increment()
{
    ++m_value;
    Q_EMIT changed(m_value);
}

void UploadDropCount::reportRefusal(const QString& table, const QString& id)
{
    Q_EMIT refused(table, id);
}

} // namespace korvane
