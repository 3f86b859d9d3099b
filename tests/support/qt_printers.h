/*
 * Defines gtest's PrintTo hook for Qt types inside Qt's own namespace, where argument-dependent
 * lookup finds it.
 */
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable gtest failure messages for the Qt types we compare.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& value, std::ostream* os) { *os << '"' << value.toStdString() << '"'; }
// Entries are joined without quotes, so one entry "a, b" looks the same as two entries.
inline void PrintTo(const QStringList& value, std::ostream* os) { *os << '[' << value.join(QStringLiteral(", ")).toStdString() << ']'; }
// Milliseconds are shown because two times that differ only there would otherwise print alike.
inline void PrintTo(const QDateTime& value, std::ostream* os) { *os << value.toString(Qt::ISODateWithMs).toStdString(); }
inline void PrintTo(const QDate& value, std::ostream* os) { *os << value.toString(Qt::ISODate).toStdString(); }
QT_END_NAMESPACE
