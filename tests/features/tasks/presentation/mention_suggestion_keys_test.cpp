#include "features/tasks/presentation/mention_body_text.h"
#include "features/tasks/presentation/task_comments.h"
#include "features/tasks/presentation/task_detail_dialog.h"
#include "features/tasks/presentation/task_detail_panel.h"
#include "features/tasks/presentation/task_editor_fixture.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <vector>

namespace korvane::test {

namespace {

// The task's comment composer in the real panel, with two people whose names both
// match "@bo".
class MentionSuggestionKeysTest : public TaskEditorFixture
{
protected:
    MentionSuggestionKeysTest()
    {
        addMember(QStringLiteral("u-boris"), QStringLiteral("boris"));
        addMember(QStringLiteral("u-bogdan"), QStringLiteral("bogdan"));
        showTaskDetailPanel(&window, scope(), storedTask(QStringLiteral("t")));
        pump();
        composer = window.findChild<TaskCommentComposer*>();
        suggestions = composer ? composer->findChild<MentionSuggestions*>() : nullptr;
        if (composer)
            composer->field()->clear(); // a draft kept by an earlier test
    }

    void addMember(const QString& id, const QString& name)
    {
        ProfilesCompanion profile = ProfilesCompanion::insert(id);
        profile.displayName = name;
        db().insert(db().profiles(), profile);
        db().membersDao().addMember(QStringLiteral("p-work"), id, QStringLiteral("member"));
        settle();
    }

    void type(const QString& text)
    {
        composer->field()->setFocus();
        QTest::keyClicks(composer->field(), text);
        pump();
    }

    void press(Qt::Key key)
    {
        QTest::keyClick(composer->field(), key);
        pump();
    }

    bool panelOpen() const { return window.findChild<TaskDetailPanel*>() != nullptr; }

    TaskCommentComposer* composer = nullptr;
    MentionSuggestions* suggestions = nullptr;
};

} // namespace

// Keys pressed while "@bo" shows both people: which one lands in the field, if any,
// and whether the list is still open. Nothing is ever sent, and the panel stays.
TEST_F(MentionSuggestionKeysTest, KeysOnTheSuggestionsPickMoveOrCloseAndNeverSend)
{
    const struct {
        const char* name;
        std::vector<Qt::Key> keys;
        int picked; // row whose name replaces "@bo"; -1: none
        bool open;
    } cases[] = {
        {"Enter picks the first", {Qt::Key_Return}, 0, false},
        {"keypad Enter picks the first", {Qt::Key_Enter}, 0, false},
        {"Tab picks the first", {Qt::Key_Tab}, 0, false},
        {"Down then Enter picks the second", {Qt::Key_Down, Qt::Key_Return}, 1, false},
        {"Up wraps round to the last", {Qt::Key_Up, Qt::Key_Tab}, 1, false},
        {"Down twice wraps back to the first", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 0, false},
        {"arrows alone only move", {Qt::Key_Down}, -1, true},
        {"Escape closes them", {Qt::Key_Escape}, -1, false},
    };
    ASSERT_NE(composer, nullptr);
    ASSERT_NE(suggestions, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        composer->field()->clear();
        type(QStringLiteral("hi @bo"));
        ASSERT_TRUE(suggestions->isOpen());
        ASSERT_EQ(suggestions->candidates().size(), 2);
        const QList<MentionCandidate> shown = suggestions->candidates();
        for (Qt::Key key : c.keys)
            press(key);
        const QString expected = c.picked < 0 ? QStringLiteral("hi @bo")
                                              : QStringLiteral("hi @") + shown.at(c.picked).insertLabel() + QLatin1Char(' ');
        EXPECT_EQ(composer->field()->toPlainText(), expected);
        EXPECT_EQ(suggestions->isOpen(), c.open);
        if (c.open)
            EXPECT_EQ(suggestions->highlighted(), 1);
        EXPECT_TRUE(composer->field()->hasFocus());
        EXPECT_TRUE(panelOpen()) << "the keys never reach the panel";
        EXPECT_EQ(count(QStringLiteral("task_comments")), 0);
    }
}

// Picked with Enter, the person is mentioned when the next Enter sends the comment.
TEST_F(MentionSuggestionKeysTest, EnterPicksThenEnterSendsWithTheMention)
{
    ASSERT_NE(composer, nullptr);
    type(QStringLiteral("@bor"));
    ASSERT_EQ(suggestions->candidates().size(), 1);
    press(Qt::Key_Return);
    EXPECT_EQ(composer->field()->toPlainText(), QStringLiteral("@boris "));
    EXPECT_EQ(count(QStringLiteral("task_comments")), 0);
    type(QStringLiteral("look"));
    press(Qt::Key_Return);
    EXPECT_EQ(count(QStringLiteral("task_comments")), 1);
    EXPECT_EQ(count(QStringLiteral("task_comment_mentions")), 1);
    EXPECT_TRUE(composer->field()->toPlainText().isEmpty());
}

// Escape keeps the list closed while that mention is typed on; Enter then sends as
// usual, and a later "@" opens the list again.
TEST_F(MentionSuggestionKeysTest, AfterEscapeEnterSendsAndANewAtSignOpensAgain)
{
    ASSERT_NE(composer, nullptr);
    type(QStringLiteral("@bo"));
    press(Qt::Key_Escape);
    type(QStringLiteral("r"));
    EXPECT_FALSE(suggestions->isOpen());
    type(QStringLiteral(" and @bo"));
    EXPECT_TRUE(suggestions->isOpen());
    press(Qt::Key_Escape);
    press(Qt::Key_Return);
    EXPECT_TRUE(panelOpen());
    EXPECT_EQ(count(QStringLiteral("task_comments")), 1);
    EXPECT_TRUE(composer->field()->toPlainText().isEmpty());
}

// Without suggestions the keys keep their usual meaning: Enter sends, Escape goes
// to the panel.
TEST_F(MentionSuggestionKeysTest, WithoutSuggestionsEnterSendsAndEscapeClosesThePanel)
{
    ASSERT_NE(composer, nullptr);
    type(QStringLiteral("@zed"));
    EXPECT_FALSE(suggestions->isOpen());
    press(Qt::Key_Return);
    EXPECT_EQ(count(QStringLiteral("task_comments")), 1);
    press(Qt::Key_Escape);
    EXPECT_FALSE(panelOpen());
}

} // namespace korvane::test
