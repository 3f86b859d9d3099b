/*
 * Maps table rows to C++ structs and back, driven by one list of column definitions. makeColumn
 * binds each column to a field of the row struct and of the partial update, and Table loops over
 * these bindings to read rows, validate updates, collect values for writing and produce text, JSON
 * and hashes. List order matters: it fixes the result index each field is read from and the order
 * of every output. Read failures leave as RowReadError naming table and column, while broken rules
 * are gathered and thrown together as InvalidDataError.
 */
#pragma once

#include "database/converters/date_time_millis_converter.h"
#include "database/schema/field_codec.h"
#include "database/schema/member_class.h"
#include "database/schema/invalid_data_error.h"
#include "database/schema/table_info.h"
#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "database/value.h"

#include <QDebug>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <functional>
#include <utility>

namespace korvane {

// A stored value keyed by result-column name, for reading joined rows by prefix.
using ResultRow = QHash<QString, SqlValue>;

// One present column of a partial update, in column order.
using ColumnValues = QList<std::pair<QString, SqlValue>>;

// A column bound to its field in the row struct and in the partial update. The
// accessors are plain function pointers made from the member pointers, so reading
// ten thousand rows costs no virtual calls or allocations per field.
template<typename Entry, typename Companion>
struct ColumnDef
{
    ColumnInfo info;
    // For a column whose field is not optional, both readers throw RowReadError on NULL before any
    // conversion takes place.
    void (*read)(Entry&, const SqlValue&) = nullptr;
    void (*readStatement)(Entry&, const Statement&, int column) = nullptr;
    SqlValue (*entryValue)(const Entry&) = nullptr;
    QString (*entryText)(const Entry&) = nullptr;
    bool (*isPresent)(const Companion&) = nullptr;
    SqlValue (*companionValue)(const Companion&) = nullptr;
    QString (*companionText)(const Companion&) = nullptr;
    // Makes the column present in a partial update with a stored value (NULL allowed).
    void (*assign)(Companion&, const SqlValue&) = nullptr;

    // The option methods return a changed copy and leave the original as it was, so calls can be
    // chained inside a column list.
    ColumnDef primaryKey() const { return with([](ColumnInfo& c) { c.primaryKey = true; }); }
    ColumnDef length(int min, int max) const
    {
        // Both bounds are inclusive: length(1, 5) accepts texts of 1 to 5 code units.
        return with([=](ColumnInfo& c) {
            c.minLength = min;
            c.maxLength = max;
        });
    }
    ColumnDef constraint(const QString& text) const { return with([=](ColumnInfo& c) { c.constraint = text; }); }
    // The CHECK that a boolean column holds 0 or 1.
    ColumnDef booleanCheck() const
    {
        // Reads the SQL name already stored in the column, which makeColumn sets before any option
        // runs. There is one constraint text per column, so this and constraint() replace each
        // other and the last call wins.
        return with([](ColumnInfo& c) { c.constraint = QStringLiteral("CHECK (%1 IN (0, 1))").arg(quoteIdentifier(c.sqlName)); });
    }
    ColumnDef defaultsTo(const SqlValue& value) const
    {
        return with([=](ColumnInfo& c) {
            c.defaultKind = ColumnInfo::DefaultKind::Constant;
            c.defaultValue = value;
        });
    }
    // Only the kind is recorded here; the value itself is made for each insert, when
    // insertValues() asks for the client default.
    ColumnDef defaultsToNow() const { return with([](ColumnInfo& c) { c.defaultKind = ColumnInfo::DefaultKind::Now; }); }
    ColumnDef defaultsToUuid() const { return with([](ColumnInfo& c) { c.defaultKind = ColumnInfo::DefaultKind::Uuid; }); }

private:
    template<typename F>
    ColumnDef with(F change) const
    {
        ColumnDef copy = *this;
        change(copy.info);
        return copy;
    }
};

// The member pointers are template arguments, so the lambdas below need no captures. That is what
// lets them convert to the plain function pointers of ColumnDef; a lambda that captured anything
// would not compile here.
template<auto EntryField, auto CompanionField>
auto makeColumn(const QString& sqlName, const QString& fieldName)
{
    using Entry = typename MemberClass<decltype(EntryField)>::Class;
    using Field = typename MemberClass<decltype(EntryField)>::Type;
    using Companion = typename MemberClass<decltype(CompanionField)>::Class;
    using Codec = FieldCodec<Field>;

    ColumnDef<Entry, Companion> column;
    column.info.sqlName = sqlName;
    column.info.fieldName = fieldName;
    column.info.kind = Codec::kind;
    column.info.nullable = IsOptional<Field>::value;
    column.read = [](Entry& entry, const SqlValue& value) {
        // Decided at compile time: for an optional field the check disappears and NULL goes on to
        // the codec.
        if constexpr (!IsOptional<Field>::value) {
            if (value.isNull())
                throw RowReadError(RowReadError::Kind::NullValue, QStringLiteral("NULL in a non-null column"));
        }
        entry.*EntryField = Codec::fromSql(value);
    };
    column.readStatement = [](Entry& entry, const Statement& statement, int index) {
        if constexpr (!IsOptional<Field>::value) {
            if (statement.isNull(index))
                throw RowReadError(RowReadError::Kind::NullValue, QStringLiteral("NULL in a non-null column"));
        }
        entry.*EntryField = Codec::fromStatement(statement, index);
    };
    column.entryValue = [](const Entry& entry) { return Codec::toSql(entry.*EntryField); };
    column.entryText = [](const Entry& entry) { return Codec::text(entry.*EntryField); };
    column.isPresent = [](const Companion& companion) { return (companion.*CompanionField).isPresent(); };
    column.companionValue = [](const Companion& companion) {
        const auto& holder = companion.*CompanionField;
        // The partial update holds the inner type even for an optional field, so null is handled
        // here and the inner type's codec only sees real values.
        return holder.isNull() ? SqlValue() : FieldCodec<typename IsOptional<Field>::Inner>::toSql(holder.value());
    };
    column.companionText = [](const Companion& companion) {
        const auto& holder = companion.*CompanionField;
        // Absence is tested before null, so value() is reached only for a present, non-null
        // holder.
        if (!holder.isPresent())
            return QStringLiteral("Value.absent()");
        if (holder.isNull())
            return QStringLiteral("Value(null)");
        return QStringLiteral("Value(%1)").arg(FieldCodec<typename IsOptional<Field>::Inner>::text(holder.value()));
    };
    column.assign = [](Companion& companion, const SqlValue& value) {
        using Inner = typename IsOptional<Field>::Inner;
        // NULL is accepted even for a column that is not nullable; validateIntegrity() is what
        // reports it, as NotNullable.
        companion.*CompanionField = value.isNull() ? Value<Inner>::null() : Value<Inner>(FieldCodec<Inner>::fromSql(value));
    };
    return column;
}

// The typed side of a table: rows, partial updates, validation and text forms, all
// driven by the one list of columns.
template<typename EntryT, typename CompanionT>
class Table : public TableInfo
{
public:
    using Entry = EntryT;
    using Companion = CompanionT;
    using Column = ColumnDef<Entry, Companion>;

    // The base class is built before the members, so infos() reads the column list before it is
    // moved into m_columns.
    Table(const QString& name, const QString& entryName, const QString& companionName, bool synced,
          QList<Column> columns, QList<QStringList> uniqueKeys = {})
        : TableInfo(name, synced, infos(columns), std::move(uniqueKeys))
        , m_entryName(entryName)
        , m_companionName(companionName)
        , m_columns(std::move(columns))
    {
    }

    // The same table under another name in a statement ("excluded", a join alias).
    Table createAlias(const QString& alias) const
    {
        // Only the copy gets the alias. Its actualTableName() stays the same, so error messages
        // still name the real table.
        Table aliased = *this;
        aliased.setAlias(alias);
        return aliased;
    }

    // A row from the statement's current result, columns in declaration order from `first`.
    Entry readRow(const Statement& statement, int first = 0) const
    {
        Entry entry;
        for (int i = 0; i < m_columns.size(); ++i) {
            const Column& column = m_columns.at(i);
            try {
                // Fields are matched by position, not by name: with first = 3, the first declared
                // column is read from result index 3. The statement must therefore select all
                // columns in declaration order, as selectList() does.
                column.readStatement(entry, statement, first + i);
            } catch (const RowReadError& error) {
                throw located(error, column);
            }
        }
        return entry;
    }

    // A row from a result keyed by column name; with a prefix, keys are "prefix.column".
    Entry map(const ResultRow& row, const QString& tablePrefix = {}) const
    {
        // With prefix "m" the column "id" is looked up as "m.id"; without a prefix it is just
        // "id".
        const QString keyPrefix = tablePrefix.isEmpty() ? QString() : tablePrefix + QLatin1Char('.');
        Entry entry;
        // A key that the row lacks yields a default SqlValue, the same value companionValue gives
        // for null.
        for (const Column& column : m_columns)
            readColumn(entry, column, row.value(keyPrefix + column.info.sqlName));
        return entry;
    }

    // Collects every broken rule instead of stopping at the first, with at most one report per
    // column. The result is empty when the update is acceptable.
    QList<IntegrityReport> validateIntegrity(const Companion& companion, bool isInserting = false) const
    {
        QList<IntegrityReport> reports;
        for (const Column& column : m_columns) {
            const ColumnInfo& info = column.info;
            // Date-time columns leave the loop before any test, so an absent or null one produces
            // no report.
            if (info.kind == ColumnKind::DateTime)
                continue;
            // An absent column matters only on insert. In an update it means that the stored value
            // stays as it is.
            if (!column.isPresent(companion)) {
                if (isInserting && info.requiredOnInsert())
                    reports.append({info.fieldName, IntegrityReport::Reason::Missing});
                continue;
            }
            const SqlValue value = column.companionValue(companion);
            if (value.isNull()) {
                if (!info.nullable)
                    reports.append({info.fieldName, IntegrityReport::Reason::NotNullable});
                continue;
            }
            // SQLite keeps NaN as NULL, and infinity has no JSON form for the upload.
            if (value.isReal() && !std::isfinite(value.toReal()))
                reports.append({info.fieldName, IntegrityReport::Reason::NotFinite});
            if (value.isText()) {
                // A character outside the basic plane, such as most emoji, counts as 2.
                const qsizetype length = value.toText().size(); // UTF-16 code units
                // Either bound may be unset. With bounds 1 and 5, an empty text is TooShort and
                // one of 6 units is TooLong.
                if (info.minLength && length < *info.minLength)
                    reports.append({info.fieldName, IntegrityReport::Reason::TooShort});
                else if (info.maxLength && length > *info.maxLength)
                    reports.append({info.fieldName, IntegrityReport::Reason::TooLong});
            }
        }
        return reports;
    }

    void checkIntegrity(const Companion& companion, bool isInserting) const
    {
        // The whole list goes into the exception, so a caller can show all problems at once.
        const QList<IntegrityReport> reports = validateIntegrity(companion, isInserting);
        if (!reports.isEmpty())
            throw InvalidDataError(actualTableName(), reports);
    }

    // The present columns, in column order.
    ColumnValues toColumns(const Companion& companion) const
    {
        ColumnValues values;
        for (const Column& column : m_columns) {
            // A column present with null is kept and writes NULL; only absent columns are left
            // out.
            if (column.isPresent(companion))
                values.append({column.info.sqlName, column.companionValue(companion)});
        }
        return values;
    }

    // The present columns plus every absent column's client default, computed now.
    ColumnValues insertValues(const Companion& companion) const
    {
        ColumnValues values;
        // The clock is read once per row, so all defaults of one insert are given the same moment.
        const qint64 now = nowMillis();
        for (const Column& column : m_columns) {
            // Presence decides, not the value: a column explicitly set to null keeps its null and
            // does not receive the default.
            if (column.isPresent(companion))
                values.append({column.info.sqlName, column.companionValue(companion)});
            else if (column.info.hasClientDefault())
                values.append({column.info.sqlName, column.info.clientDefault(now)});
        }
        return values;
    }

    // {"fieldName": value, ...} in column order; date-times as epoch milliseconds.
    QByteArray toJson(const Entry& entry) const
    {
        QStringList pairs;
        for (const Column& column : m_columns) {
            const SqlValue value = column.entryValue(entry);
            QJsonValue json;
            // Booleans are stored as integers, so without this step 1 would be written as a number
            // instead of true. NULL takes the other branch, or it would turn into false.
            if (column.info.kind == ColumnKind::Boolean && !value.isNull())
                json = value.toInteger() != 0;
            else
                json = QJsonValue::fromVariant(value.toVariant());
            // QJsonDocument takes only an array or object at the top, so a single value is wrapped
            // in an array and the brackets are cut off again: [5] becomes 5. This leaves the
            // escaping of strings to Qt.
            const QByteArray encoded = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
            // The field name is inserted without escaping, which holds as long as it is a C++
            // identifier, as in KORVANE_COLUMN_DEF. Both placeholders are filled in one call, so a
            // "%1" inside a value stays literal.
            pairs << QStringLiteral("\"%1\":%2").arg(column.info.fieldName, QString::fromUtf8(encoded.mid(1, encoded.size() - 2)));
        }
        // Joined by hand because QJsonObject would sort the keys and lose the column order.
        return (QLatin1Char('{') + pairs.join(QLatin1Char(',')) + QLatin1Char('}')).toUtf8();
    }

    QString toString(const Entry& entry) const
    {
        QStringList fields;
        for (const Column& column : m_columns)
            fields << column.info.fieldName + QStringLiteral(": ") + column.entryText(entry);
        return m_entryName + QLatin1Char('(') + fields.join(QLatin1String(", ")) + QLatin1Char(')');
    }

    QString toString(const Companion& companion) const
    {
        QStringList fields;
        for (const Column& column : m_columns)
            fields << column.info.fieldName + QStringLiteral(": ") + column.companionText(companion);
        // The rowid is not in the column list, so it is added separately. Every companion type
        // passed here must have a rowid holder.
        fields << QStringLiteral("rowid: ") + (companion.rowid.isPresent() ? QStringLiteral("Value(%1)").arg(companion.rowid.value()) : QStringLiteral("Value.absent()"));
        return m_companionName + QLatin1Char('(') + fields.join(QLatin1String(", ")) + QLatin1Char(')');
    }

    // Each step's result seeds the next, so column order affects the hash. It works on the text
    // forms: entries whose fields all print alike hash alike.
    size_t hash(const Entry& entry, size_t seed = 0) const
    {
        for (const Column& column : m_columns)
            seed = qHashMulti(seed, column.entryText(entry));
        return seed;
    }

    const QList<Column>& columnDefs() const { return m_columns; }

private:
    // Static because it runs while the base class is being built, when m_columns does not exist
    // yet.
    static QList<ColumnInfo> infos(const QList<Column>& columns)
    {
        QList<ColumnInfo> result;
        for (const Column& column : columns)
            result << column.info;
        return result;
    }

    // The keyed counterpart of the try block in readRow().
    void readColumn(Entry& entry, const Column& column, const SqlValue& value) const
    {
        try {
            column.read(entry, value);
        } catch (const RowReadError& error) {
            throw located(error, column);
        }
    }

    // Keeps the kind, so callers can still tell NULL from a bad format, and puts the place in
    // front: "notes.title: NULL in a non-null column".
    RowReadError located(const RowReadError& error, const Column& column) const
    {
        return RowReadError(error.kind(), QStringLiteral("%1.%2: %3").arg(actualTableName(), column.info.sqlName,
                                                                         QString::fromUtf8(error.what())));
    }

    QString m_entryName;
    QString m_companionName;
    QList<Column> m_columns;
};

} // namespace korvane

// A table is declared once as a column list, C(field type, fieldName, "sql_name",
// .options()); these expand it into the row struct, the partial update and the table.
#define KORVANE_ENTRY_FIELD(Type, field, sql, ...) Type field{};
// An optional type is stripped to its inner type, since the holder itself can express null.
#define KORVANE_COMPANION_FIELD(Type, field, sql, ...) ::korvane::Value<typename ::korvane::IsOptional<Type>::Inner> field;
// The options follow the makeColumn call directly, so they must begin with a dot. The trailing
// comma makes each expansion one element of a list, and the place of expansion must have Entry and
// Companion in scope.
#define KORVANE_COLUMN_DEF(Type, field, sql, ...) ::korvane::makeColumn<&Entry::field, &Companion::field>(QStringLiteral(sql), QStringLiteral(#field)) __VA_ARGS__,
