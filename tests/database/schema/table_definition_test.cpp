/*
 * Runs the schema's table definitions against a live test database: rows go in as companions,
 * whose fields can be absent, null or set, and come back as typed entries. The round trip walks
 * the column definitions themselves, so it needs no list of columns per table. The other tests pin
 * what such a walk can't show, such as table order, validation reports, partial updates and the
 * text, JSON and CREATE forms.
 */
#include "support/database_fixture.h"

#include <QRegularExpression>

namespace korvane {
namespace {

class TableDefinitionTest : public test::DatabaseFixture
{
};

// Gives the same value for a column on each call, so roundTrip can compute it again to compare
// with what was stored. Text is as long as the column's minimum, and a single x when there is
// none, to get past the length check on insert.
SqlValue sampleFor(const ColumnInfo& column)
{
    switch (column.kind) {
    case ColumnKind::Text:
        return SqlValue(QStringLiteral("x").repeated(qMax(1, column.minLength.value_or(1))));
    case ColumnKind::Integer:
        return SqlValue(qint64(7));
    case ColumnKind::Real:
        return SqlValue(2.5);
    case ColumnKind::Boolean:
        return SqlValue(true);
    case ColumnKind::DateTime:
        return SqlValue(qint64(1'700'000'000'000));
    }
    return {};
}

// Inserts a row with only the required columns, reads it back and checks every
// client default, then updates one column and soft-deletes where the table can.
template<typename TableT>
void roundTrip(KorvaneDatabase& db, const TableT& table)
{
    SCOPED_TRACE(table.actualTableName().toStdString());
    typename TableT::Companion row;
    for (const auto& column : table.columnDefs()) {
        if (column.info.requiredOnInsert())
            column.assign(row, sampleFor(column.info));
    }
    // Read before the insert, so a time default filled in during it can't be smaller.
    const qint64 before = nowMillis();
    db.insert(table, row);
    const auto rows = db.select(table);
    // One row means the table was empty before. ASSERT leaves only roundTrip, so the tables after
    // this one still run.
    ASSERT_EQ(rows.size(), 1);
    const auto entry = rows.first();
    for (const auto& column : table.columnDefs()) {
        SCOPED_TRACE(column.info.sqlName.toStdString());
        const SqlValue stored = column.entryValue(entry);
        switch (column.info.defaultKind) {
        case ColumnInfo::DefaultKind::Constant:
            EXPECT_EQ(stored, column.info.defaultValue);
            break;
        case ColumnInfo::DefaultKind::Now:
            EXPECT_GE(stored.toInteger(), before);
            break;
        case ColumnInfo::DefaultKind::Uuid:
            EXPECT_EQ(stored.toText().size(), 36);
            break;
        case ColumnInfo::DefaultKind::None:
            // Without a default the column holds the sample given above or, if it wasn't required,
            // NULL.
            if (column.info.requiredOnInsert())
                EXPECT_EQ(stored, sampleFor(column.info));
            else
                EXPECT_TRUE(stored.isNull());
        }
    }
    EXPECT_EQ(db.select(table).first(), entry) << "a row read twice is equal";
    EXPECT_EQ(table.hash(entry), table.hash(db.select(table).first()));

    const QString key = table.primaryKey();
    // If the key matched no column this would be null. In SQL a comparison with NULL matches no
    // row, so the update below would count 0 instead of 1.
    const SqlValue id = [&] {
        for (const auto& column : table.columnDefs()) {
            if (column.info.sqlName == key)
                return column.entryValue(entry);
        }
        return SqlValue();
    }();
    // Tries the first integer column outside the key and stops there. 42 differs from the sample
    // 7, so an update that left the sample in place shows.
    for (const auto& column : table.columnDefs()) {
        if (column.info.kind != ColumnKind::Integer || column.info.primaryKey)
            continue;
        typename TableT::Companion change;
        column.assign(change, SqlValue(qint64(42)));
        EXPECT_EQ(db.update(table, change, QStringLiteral("%1 = ?").arg(quoteIdentifier(key)), {id}), 1);
        EXPECT_EQ(column.entryValue(db.select(table).first()), SqlValue(qint64(42)));
        break;
    }
    // Tables without deleted_at skip this. The loop finds the typed definition of the same name,
    // because that is what can assign to a companion.
    if (const auto* deletedAt = table.column(QStringLiteral("deleted_at"))) {
        for (const auto& column : table.columnDefs()) {
            if (column.info.sqlName != deletedAt->sqlName)
                continue;
            typename TableT::Companion change;
            column.assign(change, SqlValue(nowMillis()));
            db.update(table, change, QStringLiteral("%1 = ?").arg(quoteIdentifier(key)), {id});
            EXPECT_EQ(db.select(table, QStringLiteral("WHERE deleted_at IS NULL")).size(), 0);
        }
    }
}

TEST_F(TableDefinitionTest, EveryTableRoundTripsWithItsDefaults)
{
// The schema's table list expands this once per table. Only the accessor name is used; the type it
// returns picks the roundTrip instance.
#define KORVANE_ROUND_TRIP(Class, field, sql) roundTrip(db(), db().field());
    KORVANE_SCHEMA_TABLES(KORVANE_ROUND_TRIP)
#undef KORVANE_ROUND_TRIP
}

TEST_F(TableDefinitionTest, SchemaOrderAndKinds)
{
    const QList<const TableInfo*> tables = db().allSchemaEntities();
    ASSERT_EQ(tables.size(), 25);
    // Compares addresses: the list must point at the objects the accessors return, not at copies.
    EXPECT_EQ(tables.first(), &db().projects());
    EXPECT_EQ(tables.at(3), &db().tasks());
    EXPECT_EQ(&db().tasks(), &db().tasks()) << "built once";
    QStringList local;
    for (const TableInfo* table : tables) {
        // Collected in schema order, so the check below fixes the order of the local tables as
        // well as their names.
        if (!table->isSynced())
            local << table->actualTableName();
    }
    EXPECT_EQ(local, QString("settings member_profiles mention_receipts task_patch_intents notification_receipts "
                             "pending_attachment_uploads").split(QLatin1Char(' ')));
}

TEST_F(TableDefinitionTest, ValidationReportsByFieldName)
{
    struct Case
    {
        const char* name;
        TasksCompanion row;
        // Decides whether a required column left absent is an error: it is for a new row, but not
        // for an update that leaves it alone.
        bool inserting;
        QStringList reported;
    };
    TasksCompanion noTitle;
    noTitle.id = QStringLiteral("t");
    TasksCompanion longTitle = TasksCompanion::insert(QStringLiteral("t"), QString(241, QLatin1Char('a')));
    // 240 Cyrillic letters take 480 bytes in UTF-8 and must pass, so the limit can't be counted in
    // bytes.
    TasksCompanion maxTitle = TasksCompanion::insert(QStringLiteral("t"), QString(240, QChar(0x0436)));
    TasksCompanion emptyTitle = TasksCompanion::insert(QStringLiteral("t"), QString());
    TasksCompanion nullPriority;
    // Null is a value to be written, unlike absent, so it is reported on an update too.
    nullPriority.priority = Value<qint64>::null();
    // An emoji takes two UTF-16 units: 121 of them make 242, over the limit of 240, though a
    // reader sees 121 characters.
    TasksCompanion surrogates = TasksCompanion::insert(QStringLiteral("t"), QString::fromUtf8("😀").repeated(121));
    const QList<Case> cases{
        {"missing title on insert", noTitle, true, {QStringLiteral("title")}},
        {"missing title on update is fine", noTitle, false, {}},
        {"241 characters", longTitle, true, {QStringLiteral("title")}},
        {"240 characters", maxTitle, true, {}},
        {"empty title", emptyTitle, false, {QStringLiteral("title")}},
        {"NULL in a non-null column", nullPriority, false, {QStringLiteral("priority")}},
        {"length counts UTF-16 units", surrogates, true, {QStringLiteral("title")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList reported;
        for (const IntegrityReport& report : db().tasks().validateIntegrity(c.row, c.inserting))
            reported << report.column;
        EXPECT_EQ(reported, c.reported);
    }
    EXPECT_THROW(db().insert(db().tasks(), noTitle), InvalidDataError);
    EXPECT_TRUE(db().select(db().tasks()).isEmpty()) << "refused before any SQL";
}

TEST_F(TableDefinitionTest, UpdatesWriteOnlyPresentColumns)
{
    TasksCompanion row = TasksCompanion::insert(QStringLiteral("t1"), QStringLiteral("Купить хлеб"));
    row.dueDate = QDateTime(QDate(2024, 5, 1), QTime(9, 30));
    row.note = QStringLiteral("белый");
    db().insert(db().tasks(), row);

    // With no column present there is nothing to set, so the count is 0 although t1 exists.
    EXPECT_EQ(db().update(db().tasks(), TasksCompanion{}, QStringLiteral("id = ?"), {QStringLiteral("t1")}), 0);
    TasksCompanion change;
    change.note = Value<QString>::null();
    change.title = QStringLiteral("Купить батон");
    // ?1 has to mean the caller's first argument even though the update also has two new values to
    // write.
    EXPECT_EQ(db().update(db().tasks(), change, QStringLiteral("id = ?1"), {QStringLiteral("t1")}), 1);
    const TaskEntry task = *db().selectOne(db().tasks(), QStringLiteral("WHERE id = ?"), {QStringLiteral("t1")});
    EXPECT_EQ(task.title, QStringLiteral("Купить батон"));
    EXPECT_FALSE(task.note);
    EXPECT_EQ(task.dueDate->time(), QTime(9, 30)) << "absent columns keep their value";
}

TEST_F(TableDefinitionTest, TextFormsAndJson)
{
    SettingsCompanion setting = SettingsCompanion::insert(QStringLiteral("theme_mode"), QStringLiteral("dark"));
    setting.updatedAt = QDateTime(QDate(2024, 1, 5), QTime(9, 30));
    db().insert(db().settings(), setting);
    const SettingEntry entry = db().select(db().settings()).first();
    EXPECT_EQ(db().settings().toString(entry), QStringLiteral("SettingEntry(key: theme_mode, value: dark, updatedAt: 2024-01-05 09:30:00.000)"));
    // JSON gives the time as integer milliseconds, where toString above prints it as a date.
    EXPECT_EQ(QString::fromUtf8(db().settings().toJson(entry)),
              QStringLiteral("{\"key\":\"theme_mode\",\"value\":\"dark\",\"updatedAt\":%1}").arg(toSqlMillis(*setting.updatedAt.optional())));

    FiltersCompanion filter;
    filter.name = QStringLiteral("Сегодня");
    EXPECT_EQ(db().filters().toString(filter),
              QStringLiteral("FiltersCompanion(id: Value.absent(), userId: Value.absent(), name: Value(Сегодня), query: Value.absent(), "
                             "sortOrder: Value.absent(), createdAt: Value.absent(), updatedAt: Value.absent(), deletedAt: Value.absent(), "
                             "rowid: Value.absent())"));
    HabitsCompanion habit = HabitsCompanion::insert(QStringLiteral("h"), QStringLiteral("Бег"));
    habit.target = 3.0;
    db().insert(db().habits(), habit);
    // The comma in the pattern ends the number, so neither target: 3 nor target: 3.05 would match.
    EXPECT_TRUE(db().habits().toString(db().select(db().habits()).first()).contains(QStringLiteral("target: 3.0,")));
}

TEST_F(TableDefinitionTest, CreateTextAndPrefixedMap)
{
    EXPECT_EQ(db().taskLabels().createTableSql(),
              QStringLiteral("CREATE TABLE IF NOT EXISTS \"task_labels\" (\"id\" TEXT NOT NULL, \"task_id\" TEXT NOT NULL "
                             "REFERENCES tasks (id) ON DELETE CASCADE, \"label_id\" TEXT NOT NULL REFERENCES labels (id) ON DELETE "
                             "CASCADE, PRIMARY KEY (\"id\"), UNIQUE (\"task_id\", \"label_id\"));"));
    // In an SQLite upsert, excluded names the row that could not be inserted. The alias changes
    // the name used for the table and keeps the real one beside it.
    const auto excluded = db().settings().createAlias(QStringLiteral("excluded"));
    EXPECT_EQ(excluded.aliasedName(), QStringLiteral("excluded"));
    EXPECT_EQ(excluded.actualTableName(), QStringLiteral("settings"));

    // The bare key is a decoy: a reader that ignored the prefix would return unprefixed.
    ResultRow row{{QStringLiteral("s.key"), SqlValue(QStringLiteral("k"))},
                  {QStringLiteral("s.value"), SqlValue(QStringLiteral("v"))},
                  {QStringLiteral("s.updated_at"), SqlValue(qint64(0))},
                  {QStringLiteral("key"), SqlValue(QStringLiteral("unprefixed"))}};
    const SettingEntry entry = db().settings().map(row, QStringLiteral("s"));
    EXPECT_EQ(entry.key, QStringLiteral("k"));
    row.remove(QStringLiteral("s.value"));
    // A column missing from the row throws instead of yielding a default.
    EXPECT_THROW(db().settings().map(row, QStringLiteral("s")), RowReadError);
}

} // namespace
} // namespace korvane
