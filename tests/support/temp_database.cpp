/*
 * Runs several event passes, because a handler in one pass may queue work for the next.
 */
#include "support/temp_database.h"

#include <QCoreApplication>

namespace korvane::test {

void drainEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace korvane::test
