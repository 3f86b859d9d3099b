#pragma once

// Small values and helpers many tests build their cases from.

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace korvane::test {

// A moment before anything a test writes, for rows that must look old.
inline const QDateTime kLongAgo(QDate(2024, 1, 5), QTime(9, 30));

// A local date and time, to keep case tables short.
inline QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

inline QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// An equal text that shares no data with `text`, as a fresh read would give.
inline QString freshCopy(const QString& text)
{
    return QString(text.constData(), text.size());
}

// Lets queued calls and the widgets' own deferred work run.
inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace korvane::test
