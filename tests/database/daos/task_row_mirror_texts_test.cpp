// The rows in memory hold one copy of each text many tasks repeat (project, section,
// user ids, currency, recurrence rule), however the rows were read, and still equal
// the stored rows.
#include "database/daos/task_row_mirror.h"
#include "task_dao_test_support.h"

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

class TaskRowMirrorTextsTest : public TaskDaoFixture
{
protected:
    void addRepeatingTask(const QString& id)
    {
        addTask(id, [](TasksCompanion& task) {
            task.projectId = QStringLiteral("p1");
            task.sectionId = QStringLiteral("s1");
            task.userId = QStringLiteral("u1");
            task.assigneeUserId = QStringLiteral("u2");
            task.updatedByUserId = QStringLiteral("u1");
            task.feeCurrency = QStringLiteral("RUB");
            task.feeAmount = qint64(100);
            task.recurrenceRule = QStringLiteral("every week");
        });
    }

    // The text of each repeated field of the task in memory, by name.
    static std::vector<std::pair<const char*, const std::optional<QString>*>> repeatedTextsOf(const MirroredTask& task)
    {
        return {{"project", &task.projectId()},          {"section", &task.sectionId()},
                {"user", &task.userId()},                {"assignee", &task.assigneeUserId()},
                {"updated by", &task.updatedByUserId()}, {"currency", &task.feeCurrency()},
                {"recurrence", &task.recurrenceRule()}};
    }

    void expectOneCopyEach(TaskRowMirror& mirror, const QStringList& ids)
    {
        mirror.catchUp();
        const MirroredTask* first = mirror.find(ids.first());
        ASSERT_NE(first, nullptr);
        for (const QString& id : ids) {
            SCOPED_TRACE(id.toStdString());
            const MirroredTask* row = mirror.find(id);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->entry(), *db().selectOne(db().tasks(), QStringLiteral("WHERE id = ?1"), {id}))
                << "the row in memory equals the stored one";
            const auto texts = repeatedTextsOf(*row);
            const auto firstTexts = repeatedTextsOf(*first);
            for (size_t field = 0; field < texts.size(); ++field) {
                ASSERT_TRUE(texts[field].second->has_value()) << texts[field].first;
                EXPECT_EQ((*texts[field].second)->constData(), (*firstTexts[field].second)->constData())
                    << texts[field].first << " is one copy shared by the rows";
            }
        }
    }
};

TEST_F(TaskRowMirrorTextsTest, RowsReadInFullAndRowsReadOneByOneShareOneCopyOfEachRepeatedText)
{
    addRepeatingTask(QStringLiteral("a"));
    addRepeatingTask(QStringLiteral("b"));
    const std::shared_ptr<TaskRowMirror> mirror = tasks().rowMirror();
    expectOneCopyEach(*mirror, {QStringLiteral("a"), QStringLiteral("b")});

    // Written after the first read: these rows are read one by one.
    addRepeatingTask(QStringLiteral("c"));
    addRepeatingTask(QStringLiteral("d"));
    expectOneCopyEach(*mirror, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
}

} // namespace
} // namespace korvane::test
