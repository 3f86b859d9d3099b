#include "features/tasks/presentation/task_comments.h"

#include "features/tasks/presentation/task_editor_fixture.h"
#include "features/tasks/presentation/wrapped_text.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

class TaskCommentListTest : public TaskEditorFixture
{
protected:
    TaskCommentListTest()
    {
        comment(QStringLiteral("c-mine"), QStringLiteral("u-me"), QStringLiteral("Моё"), 1);
        comment(QStringLiteral("c-other"), QStringLiteral("u-other"), QStringLiteral("Чужое"), 2);
        list = new TaskCommentList(scope(), QStringLiteral("t"), QStringLiteral("p-work"), &window);
        list->resize(600, 400);
        list->show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        pump();
    }

    void comment(const QString& id, const QString& userId, const QString& body, int minute)
    {
        TaskCommentsCompanion row = TaskCommentsCompanion::insert(id, QStringLiteral("t"), body);
        row.userId = userId;
        row.projectId = QStringLiteral("p-work");
        row.createdAt = QDateTime(QDate(2026, 3, 2), QTime(10, minute));
        db().insert(db().taskComments(), row);
    }

    void setBody(const QString& id, const QString& body)
    {
        TaskCommentsCompanion edit;
        edit.body = body;
        db().update(db().taskComments(), edit, QStringLiteral("id = ?1"), {id});
    }

    QWidget* tile(const QString& id) const
    {
        for (QWidget* found : list->findChildren<QWidget*>(QStringLiteral("comment:") + id)) {
            if (!found->isHidden())
                return found;
        }
        return nullptr;
    }

    TaskCommentList* list = nullptr;
};

// Comments coming, going or changing elsewhere leave the comment being edited alone:
// its field keeps the focus and every typed character.
TEST_F(TaskCommentListTest, AnEditInProgressSurvivesEveryLiveChange)
{
    tile(QStringLiteral("c-mine"))->findChild<QAbstractButton*>(QStringLiteral("commentEdit"))->click();
    pump();
    QPointer<QPlainTextEdit> field = list->findChild<QPlainTextEdit*>(QStringLiteral("commentEditField"));
    ASSERT_TRUE(field);
    field->setFocus();
    field->setPlainText(QStringLiteral("Моё, исправленное"));
    QPointer<QWidget> other = tile(QStringLiteral("c-other"));
    ASSERT_TRUE(other);

    struct Change
    {
        const char* name;
        std::function<void()> apply;
    };
    const QList<Change> changes{
        {"a new comment", [&] { comment(QStringLiteral("c-new"), QStringLiteral("u-other"), QStringLiteral("Новое"), 3); }},
        {"another comment changed", [&] { setBody(QStringLiteral("c-new"), QStringLiteral("Новое, правленое")); }},
        {"another comment gone",
         [&] { db().deleteWhere(db().taskComments(), QStringLiteral("id = ?1"), {QStringLiteral("c-new")}); }},
        {"the edited one changed on another device", [&] { setBody(QStringLiteral("c-mine"), QStringLiteral("Там")); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply();
        pump();
        ASSERT_FALSE(field.isNull());
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->toPlainText(), QStringLiteral("Моё, исправленное"));
        EXPECT_EQ(tile(QStringLiteral("c-other")), other.data()) << "an unchanged tile is not touched";
    }
    EXPECT_FALSE(tile(QStringLiteral("c-new")));
    EXPECT_EQ(list->tileCount(), 2);
}

// A tile whose comment changed shows the new text; the others stay the same widgets.
TEST_F(TaskCommentListTest, AChangedCommentIsShownAndTheRestStay)
{
    QPointer<QWidget> mine = tile(QStringLiteral("c-mine"));
    QPointer<QAbstractButton> remove = mine->findChild<QAbstractButton*>(QStringLiteral("commentDelete"));
    ASSERT_TRUE(remove);
    remove->setFocus();
    setBody(QStringLiteral("c-other"), QStringLiteral("Чужое, правленое"));
    pump();
    ASSERT_TRUE(mine && remove);
    EXPECT_EQ(tile(QStringLiteral("c-mine")), mine.data());
    EXPECT_TRUE(remove->hasFocus());
    QWidget* other = tile(QStringLiteral("c-other"));
    ASSERT_TRUE(other);
    auto* body = other->findChild<WrappedText*>(QStringLiteral("commentBody"));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->text(), QStringLiteral("Чужое, правленое"));
}

} // namespace
} // namespace korvane::test
