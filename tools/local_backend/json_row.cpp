/*
 * Converts values between JSON and the database, guided by the column types in TableCatalog.
 * toStored and filterOperand turn incoming values and filter texts into SQL values, and share
 * numberFromText so that a filter compares with the same form that was stored. toJson, readOrdered
 * and syncData go the other way; the last writes its text directly for speed. Input that does not
 * fit its column's type throws a RestError with status 400.
 */
#include "local_backend/json_row.h"

#include "database/sqlite/statement.h"
#include "local_backend/rest_error.h"
#include "local_backend/table_catalog.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

[[noreturn]] void badInput(SyncColumnType type, const QString& text)
{
    // The names are PostgreSQL's, to go with its error code 22P02. Callers reach this only for
    // number columns, so whatever is not Real is bigint.
    const QString typeName = type == SyncColumnType::Real ? u"double precision"_s : u"bigint"_s;
    throw RestError{400, u"22P02"_s, u"invalid input syntax for type %1: \"%2\""_s.arg(typeName, text)};
}

bool fitsInteger(double number)
{
    // The bounds are -2^63 and 2^63. The upper one is excluded because 2^63 - 1 has no exact
    // double, and casting a double outside the range to qint64 is undefined.
    return number >= -9223372036854775808.0 && number < 9223372036854775808.0;
}

SqlValue numberFromText(SyncColumnType type, const QString& text)
{
    // Booleans are kept as 1 and 0 in number columns. The match is exact, before any trimming.
    if (text == u"true"_s)
        return qint64(1);
    if (text == u"false"_s)
        return qint64(0);
    bool ok = false;
    if (type == SyncColumnType::Integer) {
        // Tried first so that large integers keep every digit, which a double would lose above
        // 2^53.
        const qint64 integer = text.trimmed().toLongLong(&ok);
        if (ok)
            return integer;
        const double real = text.trimmed().toDouble(&ok);
        // Whole numbers in another notation still count: "3.0" gives 3 and "1e3" gives 1000, while
        // "3.5" goes on to the error.
        if (ok && std::floor(real) == real && fitsInteger(real))
            return qint64(real);
    } else {
        const double real = text.trimmed().toDouble(&ok);
        if (ok)
            return real;
    }
    badInput(type, text);
}

// The table's column indexes with the names in the order QJsonObject keeps them.
const QList<int>& sortedColumnOrder(const SyncTable& table)
{
    // Worked out once per table name, so a table's columns must not change while the program runs.
    // The returned reference points into this hash; finish with it before asking for another
    // table, as an insert may move the lists.
    static QHash<QString, QList<int>> orders;
    auto order = orders.find(table.name);
    if (order == orders.end()) {
        const QStringList& columns = TableCatalog::columns(table);
        QList<int> indexes;
        for (int i = 0; i < columns.size(); ++i)
            indexes << i;
        // Sorts positions, not names: columns title, id, due give 2, 1, 0, and each position still
        // finds its value in the row.
        std::sort(indexes.begin(), indexes.end(), [&](int a, int b) { return columns.at(a) < columns.at(b); });
        order = orders.insert(table.name, indexes);
    }
    return *order;
}

void appendJsonString(QString& text, const QString& value)
{
    // Runs without anything to escape go in whole: this writes every text value of
    // every synced row, and the op log's data once more inside its ops.
    text += u'"';
    const QStringView view(value);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < view.size(); ++i) {
        const char16_t c = view[i].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        // Flushes the plain run before the character that needs escaping. For a"b, the a is copied
        // here, runStart moves to 2, and the b is added after the loop.
        text += view.sliced(runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
        case u'"': text += u"\\\""_s; break;
        case u'\\': text += u"\\\\"_s; break;
        case u'\b': text += u"\\b"_s; break;
        case u'\f': text += u"\\f"_s; break;
        case u'\n': text += u"\\n"_s; break;
        case u'\r': text += u"\\r"_s; break;
        case u'\t': text += u"\\t"_s; break;
        default: text += u"\\u%1"_s.arg(c, 4, 16, QLatin1Char('0'));
        }
    }
    text += view.sliced(runStart);
    text += u'"';
}

void appendJsonNumber(QString& text, double value)
{
    // JSON has no form for infinity or NaN.
    if (!std::isfinite(value)) {
        text += u"null"_s;
        return;
    }
    // The shortest digits that read back as the same double, so 0.1 stays 0.1.
    text += QString::fromLatin1(QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
}

} // namespace

void JsonRow::appendString(QString& text, const QString& value)
{
    appendJsonString(text, value);
}

SqlValue JsonRow::toStored(const SyncTable& table, const QString& column, const QJsonValue& value)
{
    const SyncColumnType type = TableCatalog::columnType(table, column);
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    case QJsonValue::Bool:
        return type == SyncColumnType::Text ? SqlValue(value.toBool() ? u"true"_s : u"false"_s)
                                            : SqlValue(qint64(value.toBool() ? 1 : 0));
    case QJsonValue::Double: {
        // Integers arrive exact (as 64-bit integers), never through a double.
        if (value.toVariant().typeId() == QMetaType::LongLong) {
            const qint64 integer = value.toInteger();
            if (type == SyncColumnType::Text)
                return QString::number(integer);
            if (type == SyncColumnType::Real)
                return double(integer);
            return integer;
        }
        const double number = value.toDouble();
        if (type == SyncColumnType::Text)
            return QString::number(number, 'g', 17);
        // A whole double within range is accepted as an integer. A fraction such as 2.5, or a
        // whole number too large such as 1e300, reaches the error below.
        if (type == SyncColumnType::Integer && std::floor(number) == number && fitsInteger(number))
            return qint64(number);
        if (type == SyncColumnType::Integer)
            badInput(type, QString::number(number, 'g', 17));
        return number;
    }
    case QJsonValue::String:
        // Ids are kept as text whatever type the catalog gives, and filterOperand makes the same
        // exception so that lookups by id match.
        if (type == SyncColumnType::Text || column == u"id"_s)
            return value.toString();
        return numberFromText(type, value.toString());
    case QJsonValue::Array:
        if (type != SyncColumnType::Text)
            badInput(type, u"[...]"_s);
        // Arrays and objects live in text columns as compact JSON; number columns refuse them.
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        if (type != SyncColumnType::Text)
            badInput(type, u"{...}"_s);
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return {};
}

QJsonValue JsonRow::toJson(const SyncTable& table, const QString& column, const SqlValue& value)
{
    if (value.isNull())
        return QJsonValue::Null;
    // Booleans are stored as integers, so only the catalog can tell a true from a plain 1. This
    // test must come before the general integer one.
    if (TableCatalog::isBoolean(table.name, column) && value.isInteger())
        return value.toInteger() != 0;
    if (value.isInteger())
        return value.toInteger();
    if (value.isReal())
        return value.toReal();
    return value.toText();
}

SqlValue JsonRow::filterOperand(const SyncTable& table, const QString& column, const QString& text)
{
    if (column == u"id"_s)
        return text;
    const SyncColumnType type = TableCatalog::columnType(table, column);
    if (type == SyncColumnType::Text)
        return text;
    return numberFromText(type, text);
}

QByteArray JsonRow::readOrdered(const SyncTable& table, const QStringList& columns, const Statement& row)
{
    QByteArray object = "{";
    for (int i = 0; i < columns.size(); ++i) {
        if (i > 0)
            object += ',';
        // Names and values are paired by index, so columns must list the row's columns in their
        // selected order. The keys keep that order, which a QJsonObject would sort.
        object += scalarText(columns.at(i)) + ':' + scalarText(toJson(table, columns.at(i), row.value(i)));
    }
    return object + '}';
}

QByteArray JsonRow::scalarText(const QJsonValue& value)
{
    // QJsonDocument writes only arrays and objects: wrap the value and cut the brackets off.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

QString JsonRow::syncData(const SyncTable& table, const Statement& row)
{
    // Written by hand, as QJsonDocument would write it (keys sorted, compact): this
    // runs for every changed row of every write, and going through QJsonObject was
    // most of its cost.
    const QStringList& columns = TableCatalog::columns(table);
    QString text;
    text.reserve(512);
    text += u'{';
    bool first = true;
    // i is a position in the catalog's column list, so the statement must select the table's
    // columns in exactly that order. Boolean columns are written as the stored 0 or 1, not as true
    // or false.
    for (const int i : sortedColumnOrder(table)) {
        if (!first)
            text += u',';
        first = false;
        appendJsonString(text, columns.at(i));
        text += u':';
        const SqlValue value = row.value(i);
        if (value.isNull())
            text += u"null"_s;
        else if (value.isInteger())
            text += QString::number(value.toInteger());
        else if (value.isReal())
            appendJsonNumber(text, value.toReal());
        else
            appendJsonString(text, value.toText());
    }
    text += u'}';
    return text;
}

} // namespace korvane
