#include "features/display/domain/task_label_table.h"
#include "support/qt_printers.h"
#include "support/test_values.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace korvane;

namespace {

using test::freshCopy;

// A new text each time, so that equal names do not share their characters.

TaskEntry taskWithId(const QString& id)
{
    TaskEntry task;
    task.id = id;
    return task;
}

QStringList namesOf(const TaskLabelTable& table, quint32 set)
{
    QStringList names;
    for (const quint32 label : table.labelsOf(set))
        names << table.labelName(label);
    return names;
}

// Ids that begin one another, equal names in separate texts (one number), names
// that differ only in case (two), an empty list and ids the names do not hold.
TEST(TaskLabelTable, FindsEachTasksNamesByItsIdText)
{
    const QString home = QStringLiteral("дом");
    TaskLabelNames labels;
    labels.insert(QStringLiteral("t1"), {home, QStringLiteral("работа")});
    labels.insert(QStringLiteral("t10"), {freshCopy(home), QStringLiteral("Дом")});
    labels.insert(QStringLiteral("t100"), {});
    labels.insert(QStringLiteral("6f1c2a4e-0000-4000-8000-000000000001"), {QStringLiteral("срочно")});
    const TaskLabelTable table(labels);

    struct Case
    {
        QString id;
        QStringList names;
    };
    const std::vector<Case> cases{
        {QStringLiteral("t1"), {"дом", "работа"}},
        {QStringLiteral("t10"), {"дом", "Дом"}},
        {QStringLiteral("t100"), {}},
        {QStringLiteral("t"), {}},
        {QStringLiteral("t1000"), {}},
        {QString(), {}},
        {QStringLiteral("6f1c2a4e-0000-4000-8000-000000000001"), {"срочно"}},
        {QStringLiteral("6f1c2a4e-0000-4000-8000-000000000002"), {}},
    };
    QList<TaskEntry> tasks;
    for (const Case& testCase : cases)
        tasks << taskWithId(freshCopy(testCase.id)); // ids read apart from the labels
    std::vector<qsizetype> positions(tasks.size());
    std::iota(positions.begin(), positions.end(), 0);
    const std::vector<quint32> sets = table.setsOf(tasks, positions);
    ASSERT_EQ(sets.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].id.toStdString());
        EXPECT_EQ(namesOf(table, sets[i]), cases[i].names);
    }
    // One number per exact name, however many texts hold it.
    EXPECT_EQ(table.labelsOf(sets[0])[0], table.labelsOf(sets[1])[0]);
    EXPECT_NE(table.labelsOf(sets[1])[0], table.labelsOf(sets[1])[1]);
}

// Thousands of tasks, each looked up a few steps after the texts ahead of it were
// asked for; only some positions, in another order than the list's.
TEST(TaskLabelTable, ManyTasksAndSomePositions)
{
    TaskLabelNames labels;
    QList<TaskEntry> tasks;
    const QStringList names{"a", "b", "c"};
    for (int i = 0; i < 3000; ++i) {
        const QString id = QStringLiteral("task-%1").arg(i);
        tasks << taskWithId(id);
        if (i % 3 != 0)
            labels.insert(freshCopy(id), {names.at(i % 3), names.at((i + 1) % 3)});
    }
    const TaskLabelTable table(labels);
    std::vector<qsizetype> positions;
    for (qsizetype position = tasks.size() - 1; position >= 0; position -= 2)
        positions.push_back(position);
    const std::vector<quint32> sets = table.setsOf(tasks, positions);
    for (size_t i = 0; i < positions.size(); ++i) {
        const int n = int(positions[i]);
        const QStringList expected = n % 3 == 0 ? QStringList() : QStringList{names.at(n % 3), names.at((n + 1) % 3)};
        ASSERT_EQ(namesOf(table, sets[i]), expected) << n;
    }
}

TEST(TaskLabelTable, EmptyNamesGiveNoLabels)
{
    const TaskLabelTable table{TaskLabelNames()};
    const QList<TaskEntry> tasks{taskWithId(QStringLiteral("t1"))};
    EXPECT_EQ(table.setsOf(tasks, {0}), std::vector<quint32>{0});
    EXPECT_TRUE(table.labelsOf(0).empty());
    EXPECT_TRUE(TaskLabelTable().setsOf(tasks, {0}) == std::vector<quint32>{0});
}

} // namespace
