/*
 * Checks that a comment list on screen follows the stored comments without disturbing focus, typed
 * text or unchanged tiles. The fixture stores one comment by u-me and one by u-other before it
 * opens the list; the tests then write to the table directly and pump so that the list can react.
 * Tiles are found by object name and compared with pointers taken earlier. The last test changes
 * comments while a longer list is still filling and compares the outcome, place by place, with a
 * list opened afterwards.
 */
#include "features/tasks/presentation/task_comments.h"

#include "features/tasks/presentation/task_editor_fixture.h"
#include "features/tasks/presentation/wrapped_text.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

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
        // A widget has focus only in the active window, so the focus checks below depend on this.
        // EXPECT is used because googletest's fatal assertions don't work in a constructor.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        pump();
    }

    // The minute counts from 10:00 on one fixed day and sets the comment's age relative to the
    // others. It must stay within 0 to 59, or the QTime is invalid.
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
        // Hidden tiles are passed over, so one that lingers under the same name after its comment
        // changed or went is not taken for the current one. isHidden() asks about the tile itself,
        // not about whether its parents are shown.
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
    // The order matters: c-new is added, then edited, then deleted, so the list is back to two
    // tiles at the end. The last change hits the very comment being edited, whose typed text must
    // still win over the stored "Там".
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
        // Stops the test before a deleted field would be dereferenced.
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
    // The focus sits inside the tile that doesn't change, so rebuilding that tile would lose it
    // even if the new one looked the same.
    remove->setFocus();
    setBody(QStringLiteral("c-other"), QStringLiteral("Чужое, правленое"));
    pump();
    ASSERT_TRUE(mine && remove);
    EXPECT_EQ(tile(QStringLiteral("c-mine")), mine.data());
    EXPECT_TRUE(remove->hasFocus());
    // Looked up only after the change, since the changed comment may be shown by a new widget.
    QWidget* other = tile(QStringLiteral("c-other"));
    ASSERT_TRUE(other);
    auto* body = other->findChild<WrappedText*>(QStringLiteral("commentBody"));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->text(), QStringLiteral("Чужое, правленое"));
}

// What a list shows, top to bottom: each tile's name, text and place.
QStringList shownTiles(const TaskCommentList& list)
{
    QList<const QWidget*> tiles;
    for (const QWidget* tile : list.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (tile->objectName().startsWith(QStringLiteral("comment:")) && !tile->isHidden())
            tiles.append(tile);
    }
    // findChildren follows the order of the child list, which need not be the order on screen, so
    // the tiles are sorted by their top edge.
    std::sort(tiles.begin(), tiles.end(), [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    QStringList shown;
    for (const QWidget* tile : tiles) {
        // A tile without a body gives an empty text, so it shows up as a difference in the
        // comparison instead of a crash.
        const auto* body = tile->findChild<WrappedText*>(QStringLiteral("commentBody"));
        shown << QStringLiteral("%1 %2 y=%3 h=%4 w=%5")
                     .arg(tile->objectName(), body ? body->text() : QString())
                     .arg(tile->y())
                     .arg(tile->height())
                     .arg(tile->width());
    }
    return shown;
}

// Comments that come, change or go while the list is still making its tiles land where
// they belong: the list ends as one opened afterwards, tile for tile, at the same places.
TEST_F(TaskCommentListTest, ChangesWhileTheTilesAreStillMadeEndAsAFreshList)
{
    const QString longText = QStringLiteral("Длинный комментарий, который переносится на несколько строк в колонке "
                                            "панели, чтобы высота плитки зависела от её ширины. ");
    // Every third comment is long, so tile heights differ and a misplaced tile shifts those below
    // it. For at = 1 this stores c-01 by u-me at 10:11 with the short text; at = 39 gives 10:49.
    // With the fixture's two comments there are 42.
    for (int at = 0; at < 40; ++at)
        comment(QStringLiteral("c-%1").arg(at, 2, 10, QLatin1Char('0')), at % 2 ? QStringLiteral("u-me") : QStringLiteral("u-other"),
                at % 3 ? QStringLiteral("Комментарий %1").arg(at) : longText.repeated(2), 10 + at);
    auto* filling = new TaskCommentList(scope(), QStringLiteral("t"), QStringLiteral("p-work"), &window);
    filling->resize(600, 400);
    filling->show();
    // A single round of events, not a pump, so that the list is caught half made; the assertion
    // after it fails the test if the list has already finished.
    QCoreApplication::processEvents();
    ASSERT_LT(filling->tileCount(), 42) << "the list is still making its tiles";

    // One before the tiles made, one among the tiles still to come, and the last.
    comment(QStringLiteral("c-early"), QStringLiteral("u-other"), QStringLiteral("Раннее"), 0);
    // Later than the loop's last comment at 10:49, so it is the newest of all.
    comment(QStringLiteral("c-late"), QStringLiteral("u-me"), longText, 59);
    setBody(QStringLiteral("c-01"), longText);
    setBody(QStringLiteral("c-35"), QStringLiteral("Правленое в конце"));
    // Two comments gone balance the two added, so the total is 42 again. The count alone therefore
    // can't show that the changes arrived; the comparison at the end does.
    db().deleteWhere(db().taskComments(), QStringLiteral("id = ?1"), {QStringLiteral("c-02")});
    db().deleteWhere(db().taskComments(), QStringLiteral("id = ?1"), {QStringLiteral("c-30")});
    // The limit of 100 turns makes a list that never completes fail the next assertion instead of
    // hanging the test.
    for (int turn = 0; turn < 100 && filling->tileCount() < 42; ++turn)
        pump();
    ASSERT_EQ(filling->tileCount(), 42);

    auto* fresh = new TaskCommentList(scope(), QStringLiteral("t"), QStringLiteral("p-work"), &window);
    // The same size as the filling list, because the width decides how the long texts wrap and so
    // how tall the tiles are.
    fresh->resize(600, 400);
    fresh->show();
    for (int turn = 0; turn < 100 && fresh->tileCount() < 42; ++turn)
        pump();
    filling->adjustSize();
    fresh->adjustSize();
    pump();
    const QStringList expected = shownTiles(*fresh);
    ASSERT_EQ(expected.size(), 42);
    // The space after the id ends the match there, so a longer id with the same beginning would
    // not pass.
    EXPECT_TRUE(expected.first().startsWith(QStringLiteral("comment:c-early "))) << expected.first().toStdString();
    EXPECT_EQ(shownTiles(*filling), expected);
}

} // namespace
} // namespace korvane::test
