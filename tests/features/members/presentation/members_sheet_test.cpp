/*
 * Drives the members sheet over the fixture's database and fake backend and checks its rows, its
 * permissions, its add and remove flows, and the way it opens. A typical test stores memberships,
 * builds the sheet through open() and reads it back through rows() or tileOf(), which settle
 * pending work before they look. The last two tests go through showMembersSheet() instead, so the
 * modal layer, its geometry and the keyboard focus are covered as well. The signed-in user stays
 * "me", so what the sheet offers changes with the role stored for "me" or with the owner id handed
 * to it.
 */
#include "features/members/presentation/member_tile.h"
#include "features/members/presentation/members_sheet.h"
#include "features/members/presentation/members_ui_fixture.h"
#include "features/members/presentation/role_picker.h"
#include "shared/widgets/clamped_text_label.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/draggable_sheet_frame.h"
#include "shared/widgets/modal_layer.h"
#include "shared/widgets/modal_route.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace korvane {
namespace {

class MembersSheetTest : public test::MembersUiFixture
{
protected:
    // The owner is the project creator's user id and may be left out. A second call builds the new
    // sheet before it destroys the old one, so tiles and pointers taken from the earlier sheet are
    // dangling afterwards.
    MembersSheet* open(std::optional<QString> owner = std::nullopt)
    {
        m_sheet = std::make_unique<MembersSheet>(scope(), QStringLiteral("p"), owner, true, &host);
        m_sheet->resize(440, 760);
        m_sheet->show();
        // The rows come from queries that finish after the constructor, so the sheet is handed out
        // only once they have had a chance to run.
        settleAll();
        return m_sheet.get();
    }

    // "name|subtitle|editable" of each row; rows after the first sorted, as
    // memberships written in one millisecond have no order of their own.
    QStringList rows()
    {
        QStringList shown = shownRows();
        // Two rows or fewer leave at most one behind the first, so there is nothing to sort.
        if (shown.size() > 2) {
            QStringList rest = shown.mid(1);
            rest.sort();
            // The first row keeps its place because the tests assert it: "me, Вера, Борис" becomes
            // "me, Борис, Вера".
            shown = QStringList{shown.first()} + rest;
        }
        return shown;
    }

    // Rows in the order of the sheet's own tiles. Both labels are found by object name and
    // dereferenced at once, so a rename in the tile widget has to be repeated here.
    QStringList shownRows()
    {
        settleAll();
        QStringList shown;
        for (MemberTile* tile : m_sheet->tiles()) {
            shown << tile->findChild<ClampedTextLabel*>(QStringLiteral("memberName"))->fullText() + u'|'
                         + tile->findChild<ClampedTextLabel*>(QStringLiteral("memberSubtitle"))->fullText() + u'|'
                         + (tile->isEditable() ? QStringLiteral("edit") : QStringLiteral("-"));
        }
        return shown;
    }

    // Null when no tile belongs to the user, so callers assert before they dereference. The
    // pointer is good only while the sheet keeps that tile; after a change that may rebuild it,
    // look it up again.
    MemberTile* tileOf(const QString& userId)
    {
        settleAll();
        for (MemberTile* tile : m_sheet->tiles()) {
            if (tile->member().userId == userId)
                return tile;
        }
        return nullptr;
    }

    // Being a member of the derived class, it is destroyed before the fixture's host window that
    // was passed to its constructor.
    std::unique_ptr<MembersSheet> m_sheet;
};

// "me" has no membership row here and is known only as the owner id given to open(). The sheet has
// to make up that row itself; with no profile stored, its name is the address that the fixture's
// signedInEmail returns.
TEST_F(MembersSheetTest, TheCreatorWithoutARowIsShownFirstAsOwnerAndManages)
{
    addMember(QStringLiteral("b"), QStringLiteral("member"), QStringLiteral("Борис"));
    addMember(QStringLiteral("v"), QStringLiteral("viewer"), QStringLiteral("Вера"));
    open(QStringLiteral("me"));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("anna@example.ru (вы)|Владелец|-"),
                                   QStringLiteral("Борис|Создаёт и редактирует задачи|edit"),
                                   QStringLiteral("Вера|Только просмотр, без изменений|edit")}));
    EXPECT_TRUE(m_sheet->viewerManages());
    EXPECT_TRUE(m_sheet->findChild<QWidget*>(QStringLiteral("inviteLinksSection")));
    // Asserted rather than expected, since the next line dereferences the field.
    ASSERT_TRUE(m_sheet->addField());
    EXPECT_TRUE(m_sheet->addField()->isVisible());
}

TEST_F(MembersSheetTest, AMembershipChangeFromAnotherDeviceKeepsTheOtherTilesAndTheirFocus)
{
    addMember(QStringLiteral("b"), QStringLiteral("member"), QStringLiteral("Борис"));
    addMember(QStringLiteral("v"), QStringLiteral("viewer"), QStringLiteral("Вера"));
    open(QStringLiteral("me"));
    // Qt gives a widget real keyboard focus only inside the active window, so hasFocus() below
    // would fail without this wait.
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    // QPointer turns null when the tile is deleted. That is how the test can tell a tile that was
    // kept from one that was destroyed and rebuilt with the same content.
    const QPointer<MemberTile> boris = tileOf(QStringLiteral("b"));
    ASSERT_TRUE(boris && boris->rolePicker());
    boris->rolePicker()->setFocus();
    ASSERT_TRUE(boris->rolePicker()->hasFocus());

    // A download brings a new member and Вера's new role.
    addMember(QStringLiteral("s"), QStringLiteral("member"), QStringLiteral("Светлана"));
    const auto vera = db().membersDao().findMember(QStringLiteral("p"), QStringLiteral("v"));
    // Written through the DAO and not through the sheet, so the open sheet can learn of it only by
    // watching the database.
    db().membersDao().updateMemberRole(vera->id, QStringLiteral("admin"));

    // Retries until the list matches or the time runs out, as the two writes may reach the sheet
    // in separate updates.
    QTRY_COMPARE(rows(), (QStringList{QStringLiteral("anna@example.ru (вы)|Владелец|-"),
                                      QStringLiteral("Борис|Создаёт и редактирует задачи|edit"),
                                      QStringLiteral("Вера|Управляет участниками и задачами|edit"),
                                      QStringLiteral("Светлана|Создаёт и редактирует задачи|edit")}));
    ASSERT_TRUE(boris) << "an unchanged member keeps its tile";
    // The same object as before, not just an equal row: a rebuilt tile would drop the focus and
    // close a picker the user is working with.
    EXPECT_EQ(tileOf(QStringLiteral("b")), boris.data());
    EXPECT_TRUE(boris->rolePicker()->hasFocus());
    EXPECT_FALSE(m_sheet->findChild<QWidget*>(QStringLiteral("noMembers"))->isVisible());
}

// The sheet is told that the owner is "o", so "me" gets its rights from its membership row alone.
// An admin edits plain members but not the owner, another admin or itself, and a viewer edits
// nobody. Subtitles follow the same split: the row of "b" describes what the role may do while it
// is editable and gives just the role's name while it is not.
TEST_F(MembersSheetTest, RolesDecideWhatEachViewerGets)
{
    addMember(QStringLiteral("o"), QStringLiteral("owner"), QStringLiteral("Ольга"));
    addMember(QStringLiteral("a"), QStringLiteral("admin"), QStringLiteral("Артём"));
    addMember(QStringLiteral("b"), QStringLiteral("member"), QStringLiteral("Борис"));
    struct Case
    {
        const char* myRole;
        QStringList rows;
        bool manages;
    };
    const Case cases[] = {
        {"admin",
         {"Ольга|Владелец|-", "Артём|Администратор|-", "Борис|Создаёт и редактирует задачи|edit", "Я (вы)|Администратор|-"},
         true},
        {"viewer",
         {"Ольга|Владелец|-", "Артём|Администратор|-", "Борис|Участник|-", "Я (вы)|Наблюдатель|-"},
         false},
    };
    // The row has to exist before the loop, which looks it up by user and rewrites its role for
    // each case.
    addMember(QStringLiteral("me"), QStringLiteral("admin"), QStringLiteral("Я"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myRole);
        const auto row = db().membersDao().findMember(QStringLiteral("p"), QStringLiteral("me"));
        db().membersDao().updateMemberRole(row->id, QString::fromLatin1(c.myRole));
        open(QStringLiteral("o"));
        // Both lists are sorted whole, unlike in rows(), so this test says nothing about which row
        // comes first.
        QStringList shown = shownRows();
        QStringList expected = c.rows;
        shown.sort();
        expected.sort();
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(m_sheet->viewerManages(), c.manages);
        // The section and the add field have to be absent for a viewer, not merely hidden, hence
        // the comparison with null.
        EXPECT_EQ(m_sheet->findChild<QWidget*>(QStringLiteral("inviteLinksSection")) != nullptr, c.manages);
        EXPECT_EQ(m_sheet->addField() != nullptr, c.manages);
        // Destroyed before the next role is written. Otherwise this sheet would react to that
        // change and still exist while open() builds the next one.
        m_sheet.reset();
    }
}

TEST_F(MembersSheetTest, AddingShowsTheRefusalKeepsBlanksQuietAndClearsOnSuccess)
{
    addMember(QStringLiteral("me"), QStringLiteral("owner"), QStringLiteral("Я"));
    // Stands in for the profile lookup: one known address gets a profile and anything else an
    // empty answer. value(0) gives a default pair when a select has no filter, so such a call gets
    // the empty answer too.
    remote->onSelect = [](const test::FakeRemoteCalls::Select& select) {
        const QString asked = select.filters.value(0).second;
        if (!asked.contains(QStringLiteral("boris@example.ru")))
            return QJsonArray();
        return QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("u-boris")},
                                      {QStringLiteral("email"), QStringLiteral("boris@example.ru")},
                                      {QStringLiteral("display_name"), QStringLiteral("Борис")}}};
    };
    open();
    // Opening the sheet may already have asked the backend something, so the count is taken now
    // and compared instead of being expected to be zero.
    const qsizetype asked = remote->selects.size();
    m_sheet->addField()->setText(QStringLiteral("   "));
    m_sheet->addMember();
    settleAll();
    EXPECT_EQ(remote->selects.size(), asked) << "blank text asks nobody";
    EXPECT_TRUE(m_sheet->errorText().isEmpty());

    // This attempt is submitted with the Return key and the next one with the button, so both ways
    // of sending are covered.
    m_sheet->addField()->setText(QStringLiteral("nobody"));
    QTest::keyClick(m_sheet->addField(), Qt::Key_Return);
    settleAll();
    EXPECT_EQ(m_sheet->errorText(), QStringLiteral("Участник не найден. Введите точный email или ID пользователя."));
    // The refused text stays in the field, so the user can correct it instead of typing it again.
    EXPECT_EQ(m_sheet->addField()->text(), QStringLiteral("nobody"));

    m_sheet->addField()->setText(QStringLiteral("boris@example.ru"));
    m_sheet->addButton()->click();
    settleAll();
    EXPECT_TRUE(m_sheet->errorText().isEmpty());
    EXPECT_TRUE(m_sheet->addField()->text().isEmpty());
    // The new row shows the name from the fake profile and the subtitle of a plain member, the
    // role a newly added person starts with.
    EXPECT_TRUE(rows().contains(QStringLiteral("Борис|Создаёт и редактирует задачи|edit")));
}

TEST_F(MembersSheetTest, RemovingAsksFirstAndRoleChangesSkipTheSameRole)
{
    addMember(QStringLiteral("me"), QStringLiteral("owner"), QStringLiteral("Я"));
    addMember(QStringLiteral("b"), QStringLiteral("member"), QStringLiteral("Борис"));
    open();
    MemberTile* boris = tileOf(QStringLiteral("b"));
    ASSERT_TRUE(boris && boris->isEditable());
    // A copy, so its id can still be used for lookups after the tile, and later the row itself, is
    // gone.
    const ProjectMember member = boris->member();

    // Handing over the role the member already has must leave the stored row as it was; the choice
    // made in the picker after it must be written.
    m_sheet->changeRole(member, MemberRole::Member);
    settleAll();
    EXPECT_EQ(db().membersDao().memberById(member.id)->role, QStringLiteral("member"));
    boris->rolePicker()->choose(MemberRole::Viewer);
    settleAll();
    EXPECT_EQ(db().membersDao().memberById(member.id)->role, QStringLiteral("viewer"));

    // Looked up afresh because the role change may have replaced the tile that boris points to.
    tileOf(QStringLiteral("b"))->removeButton()->click();
    // click() returns false when no visible button has that name, so the assertion also proves
    // that a question was put up before anything was deleted.
    ASSERT_TRUE(click(QStringLiteral("cancelButton")));
    EXPECT_TRUE(db().membersDao().memberById(member.id).has_value());
    tileOf(QStringLiteral("b"))->removeButton()->click();
    ASSERT_TRUE(click(QStringLiteral("confirmButton")));
    EXPECT_FALSE(db().membersDao().memberById(member.id).has_value());
    EXPECT_EQ(rows(), QStringList{QStringLiteral("Я (вы)|Владелец|-")});
}

// With neither an owner id nor a membership row there is nobody to show. The label is also
// present, though hidden, in a filled sheet, so its text is compared and not just its existence.
TEST_F(MembersSheetTest, NoOwnerAndNoMembersReadsNoMembers)
{
    open();
    settleAll();
    auto* empty = m_sheet->findChild<QLabel*>(QStringLiteral("noMembers"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->text(), QStringLiteral("Нет участников"));
}

TEST_F(MembersSheetTest, OpensAtTheRightEdgeFrom700AndAsASheetBelow)
{
    addMember(QStringLiteral("me"), QStringLiteral("owner"), QStringLiteral("Я"));
    // The two widths on either side of the switch: 699 still gives the bottom sheet, 700 already
    // the side panel.
    for (const int width : {699, 700}) {
        SCOPED_TRACE(width);
        host.resize(width, 800);
        settleAll();
        QPointer<ModalRoute> route = showMembersSheet(&host, scope(), QStringLiteral("p"), QStringLiteral("me"));
        settleAll();
        const QList<ModalLayer*> layers = host.findChildren<ModalLayer*>();
        // The last layer found is taken as the newest, in case one from the previous round is
        // still a child of the window.
        ModalLayer* layer = layers.isEmpty() ? nullptr : layers.last();
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->presentation(), width < 700 ? ModalPresentation::Sheet : ModalPresentation::SidePanel);
        if (width >= 700) {
            const QRect box = layer->restingPanelGeometry();
            // The panel is 440 wide and keeps 24 from the top, right and bottom edges: x is 700 -
            // 24 - 440 = 236 and the height is 800 - 48 = 752.
            EXPECT_EQ(box, QRect(700 - 24 - 440, 24, 440, 800 - 48));
        } else {
            // Dragged between 0.4 and 0.95 of the height, opening at 0.7.
            auto* frame = layer->findChild<DraggableSheetFrame*>();
            ASSERT_TRUE(frame);
            EXPECT_DOUBLE_EQ(frame->sizes().minimum, 0.4);
            EXPECT_DOUBLE_EQ(frame->sizes().maximum, 0.95);
            // 0.7 of the window height of 800.
            EXPECT_EQ(layer->panel()->height(), 560);
        }
        // The guest links live on a page of their own.
        ASSERT_TRUE(click(QStringLiteral("guestLinksButton")));
        EXPECT_EQ(visited.last(), QStringLiteral("/projects/p/guest"));
        // A closed route may already be deleted, which leaves the QPointer null, so either state
        // counts as closed.
        EXPECT_TRUE(!route || route->isClosed());
        settleAll();
    }
}

// Opening the panel puts the keys in the e-mail field of a viewer who may add people,
// at both widths; a viewer who may not keeps the focus on the panel, and a role that
// comes later hands it to the field that comes with it.
TEST_F(MembersSheetTest, OpeningFocusesTheEmailFieldOfAViewerWhoMayAddPeople)
{
    addMember(QStringLiteral("me"), QStringLiteral("owner"), QStringLiteral("Я"));
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    // One width on each side of 700, so the field must take the focus in the sheet as well as in
    // the side panel.
    for (const int width : {390, 1280}) {
        SCOPED_TRACE(width);
        host.resize(width, 800);
        settleAll();
        QPointer<ModalRoute> route = showMembersSheet(&host, scope(), QStringLiteral("p"), QStringLiteral("me"));
        settleAll();
        // The cast gives null when the focus is nowhere or on something other than a line edit,
        // and the assertion stops the test there.
        auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(field);
        EXPECT_EQ(field->objectName(), QStringLiteral("addMemberField"));
        // The keys go to whatever widget holds the focus, not to the field by name, so the text
        // arriving there shows that a user could type straight away.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("boris@example.ru"));
        EXPECT_EQ(field->text(), QStringLiteral("boris@example.ru"));
        route->close();
        settleAll();
    }

    const auto me = db().membersDao().findMember(QStringLiteral("p"), QStringLiteral("me"));
    db().membersDao().updateMemberRole(me->id, QStringLiteral("viewer"));
    // The owner is now "o", so "me" is no longer taken for the creator and the viewer role just
    // written applies.
    QPointer<ModalRoute> route = showMembersSheet(&host, scope(), QStringLiteral("p"), QStringLiteral("o"));
    settleAll();
    auto* sheet = host.findChildren<MembersSheet*>().last();
    EXPECT_EQ(QApplication::focusWidget(), sheet);
    EXPECT_FALSE(sheet->addField());

    db().membersDao().updateMemberRole(me->id, QStringLiteral("admin"));
    // The field is created only after the sheet notices the new role, so the check settles and
    // looks again for up to five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        settleAll();
        return sheet->addField() && sheet->addField()->isVisible();
    }, 5000));
    // The focus moves from the sheet to the new field without a click.
    EXPECT_EQ(QApplication::focusWidget(), sheet->addField());
    route->close();
    settleAll();
}

} // namespace
} // namespace korvane
