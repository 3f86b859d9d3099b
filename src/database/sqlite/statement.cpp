#include "database/sqlite/statement.h"

#include "database/sqlite/connection.h"
#include "database/sqlite/database_error.h"

#include <QStringDecoder>

#include <sqlite3.h>

namespace korvane {

namespace {

// Texts up to this many bytes (every id and title, most notes) are decoded on the stack.
constexpr qsizetype kDecodedOnStack = 1024;

} // namespace

Statement::Statement(Connection& connection, const QString& sql)
    : m_connection(connection)
    , m_sql(sql)
{
    m_statement = connection.acquireStatement(sql);
}

Statement::~Statement()
{
    m_connection.releaseStatement(m_sql, m_statement);
}

void Statement::bind(int index, const SqlValue& value)
{
    int rc = SQLITE_OK;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                rc = sqlite3_bind_null(m_statement, index);
            } else if constexpr (std::is_same_v<T, qint64>) {
                rc = sqlite3_bind_int64(m_statement, index, v);
            } else if constexpr (std::is_same_v<T, double>) {
                rc = sqlite3_bind_double(m_statement, index, v);
            } else if constexpr (std::is_same_v<T, QString>) {
                const QByteArray utf8 = v.toUtf8();
                rc = sqlite3_bind_text64(m_statement, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
            } else {
                rc = sqlite3_bind_blob64(m_statement, index, v.constData(), sqlite3_uint64(v.size()), SQLITE_TRANSIENT);
            }
        },
        value.variant());
    if (rc != SQLITE_OK)
        throw DatabaseError::fromConnection(m_connection.handle(), rc, m_sql);
}

void Statement::bindAll(const QList<SqlValue>& values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
}

int Statement::parameterCount() const
{
    return sqlite3_bind_parameter_count(m_statement);
}

bool Statement::step()
{
    if (m_done)
        return false;
    m_connection.checkWriteFault(m_statement, m_sql);
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    m_done = true;
    if (rc == SQLITE_DONE)
        return false;
    throw DatabaseError::fromConnection(m_connection.handle(), rc, m_sql);
}

qint64 Statement::execute()
{
    m_connection.startTriggerTargetCount();
    const quint64 triggerWritesBefore = m_connection.triggerTargetWrites();
    while (step()) {
    }
    const qint64 direct = sqlite3_changes64(m_connection.handle());
    if (sqlite3_stmt_readonly(m_statement))
        return 0;
    // A write aimed at a view is carried out by its INSTEAD OF triggers, for which
    // SQLite reports no changes; the rows they wrote into the storage count instead.
    const quint64 viaTriggers = m_connection.triggerTargetWrites() - triggerWritesBefore;
    return direct > 0 ? direct : qint64(viaTriggers);
}

void Statement::reset()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    m_done = false;
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_statement, column));
}

QString Statement::columnTableName(int column) const
{
    return QString::fromUtf8(sqlite3_column_table_name(m_statement, column));
}

SqlValue Statement::value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return SqlValue(qint64(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return SqlValue(sqlite3_column_double(m_statement, column));
    case SQLITE_TEXT:
        return SqlValue(text(column));
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
        return SqlValue(QByteArray(data, sqlite3_column_bytes(m_statement, column)));
    }
    default:
        return {};
    }
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

bool Statement::isInteger(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_INTEGER;
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

QString Statement::text(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    const QByteArrayView bytes(data, sqlite3_column_bytes(m_statement, column));
    // Decoded first, then made at its size in one allocation. Made with room for a
    // character per byte and squeezed, a Cyrillic text left the rest of its first block
    // as a small hole among the texts kept (the rows in memory hold every title).
    if (bytes.isEmpty() || bytes.size() > kDecodedOnStack) {
        QString text = QString::fromUtf8(bytes);
        text.squeeze();
        return text;
    }
    // Stateless: a sequence broken at the end is replaced, as QString::fromUtf8 does.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    char16_t decoded[kDecodedOnStack + 1]; // the decoder's most: a character per byte, and one
    auto* begin = reinterpret_cast<QChar*>(decoded);
    return QString(begin, decoder.appendToBuffer(begin, bytes) - begin);
}

} // namespace korvane
