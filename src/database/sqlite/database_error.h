#pragma once

#include <QString>

#include <stdexcept>

struct sqlite3;

namespace korvane {

// A failure reported by SQLite (or by the layer around it), with the extended
// result code and SQLite's own message. Meant for the log, never for the screen.
class DatabaseError : public std::runtime_error
{
public:
    DatabaseError(int extendedCode, const QString& message, const QString& sql = {});

    // Builds the error from the connection's last failure.
    static DatabaseError fromConnection(sqlite3* handle, int resultCode, const QString& sql = {});

    int extendedCode() const { return m_extendedCode; }
    int primaryCode() const { return m_extendedCode & 0xff; }
    QString message() const { return m_message; }
    QString sql() const { return m_sql; }

private:
    int m_extendedCode;
    QString m_message;
    QString m_sql;
};

} // namespace korvane
