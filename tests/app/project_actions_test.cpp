/*
 * Drives project menu actions, the pinned note editor, the event form and their dialogs as live
 * widgets, then checks what the database, the clipboard and the widgets hold afterwards. The
 * fixture supplies the database and the provider scope; a test adds its rows, opens a dialog over
 * m_host, answers it, often through click(), and reads the stored rows back. Dialogs and pickers
 * appear and close through the event loop, so settle(), processEvents() or qWaitFor() has to stand
 * between such a step and its check. The delete tests put a scripted gate in the scope, which
 * fixes the role answer and counts the questions.
 */
#include "database/daos/members_dao.h"
#include "database/daos/pinned_info_dao.h"
#include "database/daos/project_dao.h"
#include "database/daos/section_dao.h"
#include "features/project_info/presentation/pinned_info_editor.h"
#include "features/projects/application/project_delete_gate.h"
#include "features/projects/application/project_providers.h"
#include "features/projects/presentation/event_form.h"
#include "features/projects/presentation/project_form_dialog.h"
#include "shared/widgets/name_prompt_dialog.h"
#include "database/daos/section_dao.h"
#include "app/project_actions_menu.h"
#include "app/refused_pinned_notes.h"
#include "database/sync/kept_pinned_note_store.h"
#include "features/projects/projects_fixture.h"
#include "shared/theme/app_motion.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/time_chip.h"

#include <QApplication>
#include <QCalendarWidget>
#include <sqlite3.h>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Answers the role question as told, or fails as a lost connection would.
class ScriptedDeleteGate : public ProjectDeleteGate
{
public:
    // Passed on as it is; nullopt is the answer for someone who is not a member.
    std::optional<QString> role;
    // Adds an error to the answer without clearing role, so a caller must look at the error before
    // it trusts the role.
    bool offline = false;
    // Lets a test prove that the gate was consulted exactly once, or not at all.
    int asked = 0;

protected:
    void askBackendForRole(const QString&, const QString&, QObject*,
                           std::function<void(std::optional<QString>, std::optional<QString>)> done) override
    {
        // The callback runs before this call returns, so the answer needs no waiting; the other
        // arguments are ignored.
        ++asked;
        done(role, offline ? std::optional<QString>(QStringLiteral("network")) : std::nullopt);
    }
};

// Gives the tests a shown window as the parent of their dialogs, and click() to answer them.
class ProjectActionsTest : public test::ProjectsFixture
{
protected:
    ProjectActionsTest()
    {
        // A child widget is visible only while its parents are shown, so without show() neither
        // click() nor the isVisible() checks could succeed.
        m_host.resize(900, 700);
        m_host.show();
    }

    // Clicks the button of that name in the dialog opened last over the host (one
    // closed before may still be fading out).
    bool click(const QString& name)
    {
        // Runs before the search so that a dialog just requested can appear, and again after the
        // click so that the answer has taken effect when the caller checks it.
        settle();
        const QList<QAbstractButton*> buttons = m_host.findChildren<QAbstractButton*>(name);
        // findChildren() follows the order of the child lists, where later dialogs come last, so
        // walking backwards meets the newest button first.
        for (auto it = buttons.crbegin(); it != buttons.crend(); ++it) {
            if ((*it)->isVisible()) {
                (*it)->click();
                settle();
                return true;
            }
        }
        // False means that no visible button has the name; callers wrap the call in ASSERT_TRUE so
        // that this ends the test.
        return false;
    }

    // A member of the derived class, so it goes, with the dialogs still under it, before the base
    // fixture that provides db() and scope().
    QWidget m_host;
};

// Each case takes its own shared project through the confirmation. The project may go only if the
// scripted role is high enough and no error came with it.
TEST_F(ProjectActionsTest, ASharedProjectIsDeletedOnlyWhenTheBackendSaysOwnerOrAdmin)
{
    struct Case
    {
        const char* name;
        std::optional<QString> role;
        // Outweighs the role: the unreachable case carries "owner" and still expects the project
        // to stay.
        bool offline;
        bool deleted;
    };
    const QList<Case> cases{
        {"member", QStringLiteral("member"), false, false},
        {"not a member", std::nullopt, false, false},
        {"backend unreachable", QStringLiteral("owner"), true, false},
        {"admin", QStringLiteral("admin"), false, true},
    };
    setCurrentUserId(QStringLiteral("me"));
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets fresh ids, p1 with task p1-t, then p2 with p2-t, so what one case
        // deletes or keeps cannot affect the next.
        const QString id = QStringLiteral("p") + QString::number(++number);
        addProject(id, QStringLiteral("Общий ") + QString::number(number));
        addTask(id + QStringLiteral("-t"), [&](TasksCompanion& t) { t.projectId = id; });
        // The second member makes the project a shared one; with "me" alone the gate would not be
        // asked, as the next test shows.
        db().membersDao().addMember(id, QStringLiteral("owner-user"), QStringLiteral("owner"));
        // The local row says admin; only the backend's answer counts.
        db().membersDao().addMember(id, QStringLiteral("me"), QStringLiteral("admin"));
        auto gate = std::make_shared<ScriptedDeleteGate>();
        gate->role = c.role;
        gate->offline = c.offline;
        // A scope per case keeps this gate and the member list read through it apart from those of
        // the other cases.
        ProviderScope scope;
        scope.overrideWithValue(databaseProvider, &db());
        // The conversion gives the override the base pointer type, while gate keeps the derived
        // type for reading asked later.
        scope.overrideWithValue(projectDeleteGateProvider, std::shared_ptr<ProjectDeleteGate>(gate));
        // Brings the member list into the scope before the action runs, since whether the gate is
        // asked depends on who the members are.
        valueOf(scope.read(allProjectMembersProvider));
        // Records navigation: a completed delete leaves for "/browse" exactly once, a refused one
        // goes nowhere.
        QStringList visited;
        ShellActions actions;
        actions.navigate = [&](const QString& location) { visited.append(location); };

        runProjectAction(&m_host, scope, actions, ProjectAction::Delete, *db().projectDao().findById(id),
                         QStringLiteral("/browse"));
        // The confirmation is offered in every case, even to a plain member. The refusal comes
        // from the gate's answer, which is why asked is 1 throughout.
        ASSERT_TRUE(click(QStringLiteral("confirmButton")));
        EXPECT_EQ(gate->asked, 1);
        EXPECT_EQ(db().projectDao().findById(id).has_value(), !c.deleted);
        // The task goes with its project by getting a deletedAt, so its row can still be read,
        // whereas the project is no longer found by its id.
        EXPECT_EQ(storedTask(id + QStringLiteral("-t")).deletedAt.has_value(), c.deleted);
        EXPECT_EQ(visited, c.deleted ? QStringList{QStringLiteral("/browse")} : QStringList());
    }
}

// The gate is left with no role, an answer that would refuse the delete if it were asked for. The
// project's going and asked staying 0 both show that a sole member skips the question.
TEST_F(ProjectActionsTest, AnUnsharedProjectIsDeletedWithoutAskingAndCancelKeepsIt)
{
    setCurrentUserId(QStringLiteral("me"));
    addProject(QStringLiteral("p"), QStringLiteral("Свой"));
    db().membersDao().addMember(QStringLiteral("p"), QStringLiteral("me"), QStringLiteral("owner"));
    auto gate = std::make_shared<ScriptedDeleteGate>();
    scope().overrideWithValue(projectDeleteGateProvider, std::shared_ptr<ProjectDeleteGate>(gate));
    valueOf(scope().read(allProjectMembersProvider));
    // One entry serves both runs, because cancelling leaves the stored project unchanged.
    const ProjectEntry project = *db().projectDao().findById(QStringLiteral("p"));
    runProjectAction(&m_host, scope(), {}, ProjectAction::Delete, project, QStringLiteral("/browse"));
    ASSERT_TRUE(click(QStringLiteral("cancelButton")));
    EXPECT_TRUE(db().projectDao().findById(QStringLiteral("p")).has_value());
    runProjectAction(&m_host, scope(), {}, ProjectAction::Delete, project, QStringLiteral("/browse"));
    ASSERT_TRUE(click(QStringLiteral("confirmButton")));
    EXPECT_FALSE(db().projectDao().findById(QStringLiteral("p")).has_value());
    EXPECT_EQ(gate->asked, 0);
}

// A live change (a sync download, a member joining) rebuilds the card or the header
// whose menu button opened a dialog: the dialog's answer still does its work.
TEST_F(ProjectActionsTest, ADialogStillActsWhenTheButtonThatOpenedItIsGone)
{
    // answer works on the open dialog and check reads the database; both run after the button that
    // opened the dialog has been deleted.
    struct Case
    {
        const char* name;
        ProjectAction action;
        std::function<void()> answer;
        std::function<void()> check;
    };
    // Types into the last line edit under the host, which belongs to the newest dialog. An ASSERT
    // in here leaves only the lambda, not the test.
    const auto type = [this](const QString& text) {
        settle();
        const QList<QLineEdit*> fields = m_host.findChildren<QLineEdit*>();
        ASSERT_FALSE(fields.isEmpty());
        fields.last()->setText(text);
    };
    const QList<Case> cases{
        {"Изменить проект", ProjectAction::Rename,
         [&] {
             type(QStringLiteral("Новое имя"));
             ASSERT_TRUE(click(QStringLiteral("submitButton")));
         },
         [&] { EXPECT_EQ(db().projectDao().findById(QStringLiteral("p"))->name, QStringLiteral("Новое имя")); }},
        {"Новый раздел", ProjectAction::AddSection,
         [&] {
             type(QStringLiteral("Этапы"));
             ASSERT_TRUE(click(QStringLiteral("submitButton")));
         },
         [&] {
             const QList<SectionEntry> sections = db().sectionDao().sectionsOf(QStringLiteral("p"));
             ASSERT_EQ(sections.size(), 1);
             EXPECT_EQ(sections.first().name, QStringLiteral("Этапы"));
         }},
        {"Удалить проект?", ProjectAction::Delete, [&] { ASSERT_TRUE(click(QStringLiteral("confirmButton"))); },
         [&] { EXPECT_FALSE(db().projectDao().findById(QStringLiteral("p")).has_value()); }},
    };
    setCurrentUserId(QStringLiteral("me"));
    auto gate = std::make_shared<ScriptedDeleteGate>();
    scope().overrideWithValue(projectDeleteGateProvider, std::shared_ptr<ProjectDeleteGate>(gate));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rename and new section leave the project in place, so it is added only when absent; the
        // section case therefore works on the project already renamed.
        if (!db().projectDao().findById(QStringLiteral("p")))
            addProject(QStringLiteral("p"), QStringLiteral("Старое"));
        valueOf(scope().read(allProjectMembersProvider));
        // Passed to the action as the widget it was started from. Its parent is the host, where
        // the dialog is looked for once the button is gone.
        auto* menuButton = new QPushButton(QStringLiteral("⋮"), &m_host);
        menuButton->show();
        runProjectAction(menuButton, scope(), {}, c.action, *db().projectDao().findById(QStringLiteral("p")),
                         QStringLiteral("/browse"));
        // The dialog has to be up before the button goes, as the case is about a dialog that
        // outlives its opener.
        settle();
        // Deleted at once and not with deleteLater(), so the button is certainly gone when the
        // dialog is answered.
        delete menuButton;
        c.answer();
        c.check();
    }
}

// The first save, based on revision 0, makes revision 1, which the editor loads. The other
// device's save, based on 1, makes 2. The editor's own save is still based on 1, so it no longer
// matches and leads to the choices instead of a write.
TEST_F(ProjectActionsTest, ANoteChangedMeanwhileGoesToTheConflictChoices)
{
    struct Case
    {
        const char* name;
        const char* choice;
        QString storedBody;
        // Text expected in the editor after the choice; empty skips that check, as when keeping
        // one's own.
        QString fieldText;
        // Keeping one's own text writes once more on top of revision 2 and gives 3; the other two
        // choices write nothing and leave it at 2.
        qint64 revision;
    };
    const QList<Case> cases{
        {"keep mine", "Сохранить свою", QStringLiteral("мой текст"), QString(), 3},
        {"load theirs", "Загрузить новую версию", QStringLiteral("чужой текст"), QStringLiteral("чужой текст"), 2},
        {"copy mine", "Скопировать свой текст", QStringLiteral("чужой текст"), QStringLiteral("мой текст"), 2},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("p") + QString::number(++number);
        addProject(id, QStringLiteral("Проект ") + QString::number(number));
        db().pinnedInfoDao().saveBody(id, QStringLiteral("первый"), 0, false);
        auto* editor = new PinnedInfoEditor(scope(), id, nullptr, &m_host);
        editor->show();
        settle();
        // A save is based on the revision loaded here, so the other device's write has to come
        // after this point for the two to disagree.
        ASSERT_TRUE(editor->isLoaded());
        EXPECT_EQ(editor->loadedRevision(), 1);
        // Another device saves first.
        db().pinnedInfoDao().saveBody(id, QStringLiteral("чужой текст"), 1, false);
        editor->field()->setPlainText(QStringLiteral("мой текст"));
        editor->save();
        EXPECT_EQ(db().pinnedInfoDao().findForProject(id)->body, QStringLiteral("чужой текст")) << "never overwritten silently";
        // The Russian wording of a choice is also its button's object name, which is what click()
        // searches for.
        ASSERT_TRUE(click(QString::fromUtf8(c.choice)));
        EXPECT_EQ(db().pinnedInfoDao().findForProject(id)->body, c.storedBody);
        EXPECT_EQ(db().pinnedInfoDao().findForProject(id)->revision, c.revision);
        if (!c.fieldText.isEmpty())
            EXPECT_EQ(editor->field()->toPlainText(), c.fieldText);
        if (QString::fromUtf8(c.choice) == QStringLiteral("Скопировать свой текст"))
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("мой текст"));
        // Takes this case's editor out of the host before the next case adds its own.
        delete editor;
    }
}

// Refused texts are kept per project and offered in an editor. One that arrives while an earlier
// one is being decided has not been seen yet, so it must survive that decision and come back in a
// second offer.
TEST_F(ProjectActionsTest, ATextRefusedWhileItsChoicesAreOpenIsOfferedWhenTheyClose)
{
    addProject(QStringLiteral("p"), QStringLiteral("Проект"));
    db().pinnedInfoDao().saveBody(QStringLiteral("p"), QStringLiteral("чужой текст"), 0, false);
    // Built on the connection of the same database that the follower is given, so both work on the
    // same kept texts.
    KeptPinnedNoteStore kept(db().connection());
    kept.keepRefused(QStringLiteral("p"), QStringLiteral("n1"), QStringLiteral("первый"), 1);
    QObject context;
    followRefusedPinnedNotes(&m_host, scope(), db(), &context);
    // Tells the offers apart by the text in the field, since an editor already answered can still
    // exist beside the current one. Returns null when no visible editor holds the text.
    const auto editorHolding = [this](const QString& text) {
        for (PinnedInfoEditor* editor : m_host.findChildren<PinnedInfoEditor*>()) {
            if (editor->isVisible() && editor->field()->toPlainText() == text)
                return editor;
        }
        // The lambda's return type is deduced, so the null needs the cast to match the other
        // return.
        return static_cast<PinnedInfoEditor*>(nullptr);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return editorHolding(QStringLiteral("первый")) != nullptr; }, 5000));

    // The upload refuses another text while the person looks at the first.
    kept.keepRefused(QStringLiteral("p"), QStringLiteral("n2"), QStringLiteral("второй"), 2);
    // The answer settles the first text only. By now the kept record is both texts joined by a
    // blank line, and it has to stay whole.
    ASSERT_TRUE(click(QStringLiteral("Загрузить новую версию")));
    EXPECT_EQ(kept.kept(QStringLiteral("p")), QStringLiteral("первый\n\nвторой")) << "the unseen text was forgotten";
    // After loading, the same editor shows the stored text and is found by that. Closing it ends
    // the first offer and makes room for the next; the button is searched inside this editor so
    // that no other dialog gets the click.
    editorHolding(QStringLiteral("чужой текст"))->findChild<QAbstractButton*>(QStringLiteral("cancelButton"))->click();

    const QString both = QStringLiteral("первый\n\nвторой");
    ASSERT_TRUE(QTest::qWaitFor([&] { return editorHolding(both) != nullptr; }, 5000)) << "the gathered texts were not offered";
    // Nothing new arrived during the second offer, so this answer does clear the kept record, and
    // the stored note is still the other person's text.
    ASSERT_TRUE(click(QStringLiteral("Загрузить новую версию")));
    EXPECT_FALSE(kept.kept(QStringLiteral("p")).has_value());
    EXPECT_EQ(db().pinnedInfoDao().findForProject(QStringLiteral("p"))->body, QStringLiteral("чужой текст"));
}

// Sends one over-long name through three ways in, which lead to two kinds of dialog: the project
// form and the single-field name prompt.
TEST_F(ProjectActionsTest, OverLongNamesShowTheLimitAndKeepTheText)
{
    addProject(QStringLiteral("p"), QStringLiteral("Дом"));
    const ProjectEntry project = *db().projectDao().findById(QStringLiteral("p"));
    // One character over the limit of 80; the letter is a single QChar, so size() is 81.
    const QString tooLong = QString(81, QChar(0x0416));
    const QString limit = QStringLiteral("Название не может быть длиннее 80 символов");
    // Submits the open dialog with `text` typed; its field and the error it shows.
    using Submit = std::function<std::pair<QLineEdit*, QString>(const QString& text)>;
    // With no form open the field comes back null, and the case then fails at ASSERT_NE instead of
    // crashing here. The return type is written out because the braced returns could not be
    // deduced.
    const Submit projectForm = [this](const QString& text) -> std::pair<QLineEdit*, QString> {
        const QList<ProjectFormDialog*> forms = m_host.findChildren<ProjectFormDialog*>();
        if (forms.isEmpty())
            return {nullptr, QString()};
        QLineEdit* field = forms.last()->findChild<QLineEdit*>(QStringLiteral("projectNameField"));
        field->setText(text);
        forms.last()->submit();
        return {field, forms.last()->error()};
    };
    // Keeps the same contract as projectForm, so the loop can treat both dialogs alike.
    const Submit namePrompt = [this](const QString& text) -> std::pair<QLineEdit*, QString> {
        const QList<NamePromptDialog*> prompts = m_host.findChildren<NamePromptDialog*>();
        if (prompts.isEmpty())
            return {nullptr, QString()};
        prompts.last()->field()->setText(text);
        prompts.last()->submit();
        return {prompts.last()->field(), prompts.last()->error()};
    };
    struct Case
    {
        const char* name;
        std::function<void()> open;
        Submit submit;
    };
    const QList<Case> cases{
        {"create form", [this] { showCreateProjectDialog(&m_host, scope(), [](std::optional<QString>) {}); }, projectForm},
        {"edit form", [this] { editProjectWithForm(&m_host, scope(), QStringLiteral("p")); }, projectForm},
        {"menu's new section",
         [this, project] { runProjectAction(&m_host, scope(), {}, ProjectAction::AddSection, project, QStringLiteral("/browse")); },
         namePrompt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        settle();
        const auto [field, error] = c.submit(tooLong);
        // Gives a form that wrongly accepted the name time to close, so that the visibility check
        // below means something.
        settle();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(error, limit);
        EXPECT_TRUE(field->isVisible()) << "the dialog stays open";
        EXPECT_EQ(field->text(), tooLong);
        ASSERT_TRUE(click(QStringLiteral("cancelButton")));
    }
    // None of the three attempts wrote anything: one project with its old name, and no section.
    EXPECT_EQ(db().projectDao().allNames(), QStringList{QStringLiteral("Дом")});
    EXPECT_TRUE(db().sectionDao().sectionsOf(QStringLiteral("p")).isEmpty());
}

// Renaming to a name another project has is refused inside the open form, which
// keeps the typed name and the new colour for the next try.
TEST_F(ProjectActionsTest, ATakenNameIsRefusedInTheOpenFormWithTheTypedNameAndColourKept)
{
    addProject(QStringLiteral("p"), QStringLiteral("Дом"));
    addProject(QStringLiteral("w"), QStringLiteral("Работа"));
    editProjectWithForm(&m_host, scope(), QStringLiteral("p"));
    settle();
    QList<ProjectFormDialog*> forms = m_host.findChildren<ProjectFormDialog*>();
    ASSERT_EQ(forms.size(), 1);
    // Becomes null when the form is deleted, so the checks below can tell a closed form from an
    // open one without touching freed memory.
    QPointer<ProjectFormDialog> form = forms.first();
    auto* field = form->findChild<QLineEdit*>(QStringLiteral("projectNameField"));
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("Работа"));
    // Changed together with the name to show that refusing one does not throw the other away.
    form->setColor(QStringLiteral("#4D8DFF"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();

    ASSERT_TRUE(form) << "the form closed before the name was checked";
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(form->error(), QStringLiteral("Проект с таким названием уже есть"));
    EXPECT_EQ(field->text(), QStringLiteral("Работа"));
    EXPECT_EQ(form->color(), QStringLiteral("#4D8DFF"));
    EXPECT_EQ(db().projectDao().findById(QStringLiteral("p"))->name, QStringLiteral("Дом"));

    // setText() emits textChanged but not textEdited, so the refusal has to clear for a change
    // made from code too.
    field->setText(QStringLiteral("Дача"));
    EXPECT_TRUE(form->error().isEmpty()) << "typing clears the refusal";
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    const ProjectEntry stored = *db().projectDao().findById(QStringLiteral("p"));
    EXPECT_EQ(stored.name, QStringLiteral("Дача"));
    // The colour was set before the refusal and not again, so the second submit has stored the
    // edit that the form kept.
    EXPECT_EQ(stored.color, QStringLiteral("#4D8DFF"));
    // Either state counts as closed: deleted, which empties the QPointer, or hidden and still
    // waiting to be deleted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form || !form->isVisible(); }, 5000)) << "a stored change closes the form";
}

// Bases with no, one and two trailing slashes must give the same link: the base, "/p/" and the
// project id. The id here is itself "p", hence the repeated letter at the end.
TEST_F(ProjectActionsTest, TheMembersLinkHasOneSlashWhateverTheBaseEndsWith)
{
    addProject(QStringLiteral("p"), QStringLiteral("Дом"));
    const ProjectEntry project = *db().projectDao().findById(QStringLiteral("p"));
    for (const QString& base : {QStringLiteral("https://korvane.app"), QStringLiteral("https://korvane.app/"),
                                QStringLiteral("https://korvane.app//")}) {
        SCOPED_TRACE(base.toStdString());
        ShellActions actions;
        actions.webAppBaseUrl = base;
        runProjectAction(&m_host, scope(), actions, ProjectAction::CopyLink, project, QStringLiteral("/browse"));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://korvane.app/p/p"));
    }
}

// Tests both sides of the limit: 20000 characters leave the button enabled, 20001 disable it.
TEST_F(ProjectActionsTest, TheNoteCounterStopsSavesOverTheLimit)
{
    addProject(QStringLiteral("p"), QStringLiteral("Проект"));
    // On the stack despite having a parent: it is destroyed at the end of the test, before the
    // host, and so is not deleted twice.
    PinnedInfoEditor editor(scope(), QStringLiteral("p"), nullptr, &m_host);
    editor.show();
    settle();
    // Revision 0 stands for a project that has no stored note yet.
    EXPECT_EQ(editor.loadedRevision(), 0);
    editor.field()->setPlainText(QString(20000, QLatin1Char('a')));
    EXPECT_TRUE(editor.saveButton()->isEnabled());
    EXPECT_EQ(editor.counterText(), QStringLiteral("20000 / 20000"));
    editor.field()->setPlainText(QString(20001, QLatin1Char('a')));
    EXPECT_FALSE(editor.saveButton()->isEnabled());
    // Called directly, past the disabled button, because save() must keep the limit by itself.
    editor.save();
    EXPECT_FALSE(db().pinnedInfoDao().findForProject(QStringLiteral("p")).has_value());
}

} // namespace
} // namespace korvane

namespace korvane {
namespace {

// Takes one form through two refusals to a stored event, then saves that event again untouched. A
// refused submit leaves the form usable, so the same object is corrected and submitted again.
TEST_F(ProjectActionsTest, TheEventFormStoresTimesFeeAndPlaceInItsProject)
{
    addProject(QStringLiteral("e"), QStringLiteral("Концерты"));
    EventForm form(scope(), QStringLiteral("e"), QStringLiteral("Концерты"), std::nullopt, QDate(2026, 3, 10), nullptr,
                   &m_host);
    form.show();
    form.submit();
    EXPECT_EQ(form.error(), QStringLiteral("Введите название мероприятия"));
    form.titleField()->setText(QStringLiteral("Ночной концерт"));
    form.setStartTime(QTime(22, 0));
    // An end earlier than the start belongs to the next day: 22:00 on 10 March with 1:30 ends on
    // 11 March.
    form.setEndTime(QTime(1, 30));
    form.feeField()->setText(QStringLiteral("-10"));
    form.submit();
    EXPECT_EQ(form.error(), QStringLiteral("Сумма не может быть отрицательной"));
    // The space groups thousands and the comma starts the decimals, so this is 1500.50, stored in
    // hundredths as 150050.
    form.feeField()->setText(QStringLiteral("1 500,50"));
    form.submit();
    EXPECT_EQ(form.error(), QString());
    const QList<TaskEntry> events = db().taskDao().projectTasks(QStringLiteral("e"));
    ASSERT_EQ(events.size(), 1);
    const TaskEntry& event = events.first();
    EXPECT_EQ(event.dueDate, QDateTime(QDate(2026, 3, 10), QTime(22, 0)));
    EXPECT_EQ(event.endsAt, QDateTime(QDate(2026, 3, 11), QTime(1, 30)));
    EXPECT_EQ(event.feeAmount, 150050);
    EXPECT_EQ(event.feeCurrency, QStringLiteral("₽"));

    // Opening it again and saving untouched keeps the fee (its field holds no-break spaces).
    EventForm edit(scope(), QStringLiteral("e"), QStringLiteral("Концерты"), event, std::nullopt, nullptr, &m_host);
    // 0xA0 is the no-break space. The form must be able to read back the text it wrote itself, or
    // an untouched save would lose the fee.
    EXPECT_TRUE(edit.feeField()->text().contains(QChar(0xA0)));
    edit.submit();
    EXPECT_EQ(edit.error(), QString());
    EXPECT_EQ(storedTask(event.id).feeAmount, 150050);
    // The end must still fall on 11 March; the step to the next day is not added a second time.
    EXPECT_EQ(storedTask(event.id).endsAt, event.endsAt);
}

// The shown widget of that type and name, anywhere in the application (pickers open
// in windows of their own).
template<typename Widget>
Widget* shownWidget(const QString& name)
{
    // Hidden widgets are passed over because a closed picker can exist for a while under the same
    // name. Null means that none is shown.
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* found = qobject_cast<Widget*>(widget);
        if (found && found->objectName() == name && found->isVisible())
            return found;
    }
    return nullptr;
}

// The open time picker's field.
QTimeEdit* openTimeField()
{
    return shownWidget<QTimeEdit>(QStringLiteral("timeField"));
}

// A time is entered and confirmed, nullopt cancels. The ASSERT leaves only this helper, so callers
// check openTimeField() themselves beforehand.
void answerTimePicker(const std::optional<QTime>& time)
{
    QTimeEdit* field = openTimeField();
    ASSERT_NE(field, nullptr);
    if (time)
        field->setTime(*time);
    for (AppButton* button : field->parentWidget()->findChildren<AppButton*>()) {
        if (button->text() == (time ? QStringLiteral("Готово") : QStringLiteral("Отмена")))
            button->click();
    }
    QApplication::processEvents();
    // processEvents() leaves deleteLater() requests pending, so they are sent by hand to have the
    // closed picker gone before the next one opens.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Checks what each picker suggests, and that a suggestion alone sets nothing: the end is offered
// but cancelled, so the event is stored without one.
TEST_F(ProjectActionsTest, TheEventFormsTimesArePickedInTheTimePicker)
{
    // The override is static and outlives the test body, so the last line sets it back.
    AppMotion::setReducedOverride(true);
    addProject(QStringLiteral("e"), QStringLiteral("Концерты"));
    EventForm form(scope(), QStringLiteral("e"), QStringLiteral("Концерты"), std::nullopt, QDate(2026, 3, 10), nullptr,
                   &m_host);
    form.show();
    auto* start = form.findChild<TimeChip*>(QStringLiteral("startTime"));
    auto* end = form.findChild<TimeChip*>(QStringLiteral("endTime"));
    ASSERT_TRUE(start && end);

    // The start opens at 19:00 and the end an hour after the start.
    start->openPicker();
    QApplication::processEvents();
    ASSERT_NE(openTimeField(), nullptr);
    EXPECT_EQ(openTimeField()->time(), QTime(19, 0));
    answerTimePicker(QTime(20, 15));
    EXPECT_EQ(start->time(), QTime(20, 15));
    end->openPicker();
    QApplication::processEvents();
    ASSERT_NE(openTimeField(), nullptr);
    // One hour after the 20:15 just picked, not after the 19:00 first suggested.
    EXPECT_EQ(openTimeField()->time(), QTime(21, 15));
    // A cancelled picker sets nothing.
    answerTimePicker(std::nullopt);
    EXPECT_EQ(end->time(), std::nullopt);

    form.titleField()->setText(QStringLiteral("Концерт"));
    form.submit();
    EXPECT_EQ(form.error(), QString());
    const QList<TaskEntry> events = db().taskDao().projectTasks(QStringLiteral("e"));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().dueDate, QDateTime(QDate(2026, 3, 10), QTime(20, 15)));
    EXPECT_EQ(events.first().endsAt, std::nullopt);
    AppMotion::setReducedOverride(std::nullopt);
}


// The open day picker's calendar.
QCalendarWidget* openEventCalendar()
{
    return shownWidget<QCalendarWidget>(QStringLiteral("eventDayCalendar"));
}

// The day and the start time are set separately and joined only in the stored due date, so
// changing the day must leave 20:15 alone.
TEST_F(ProjectActionsTest, TheEventDayReadsWithACapitalAndIsPickedInTheCalendar)
{
    AppMotion::setReducedOverride(true);
    addProject(QStringLiteral("e"), QStringLiteral("Концерты"));
    EventForm form(scope(), QStringLiteral("e"), QStringLiteral("Концерты"), std::nullopt, QDate(2026, 3, 10), nullptr,
                   &m_host);
    form.show();
    form.setStartTime(QTime(20, 15));
    auto* day = form.findChild<AppButton*>(QStringLiteral("eventDay"));
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->text(), QStringLiteral("Вторник, 10 марта 2026"));

    // The calendar opens on the day and offers three years back to six ahead.
    day->click();
    QApplication::processEvents();
    QCalendarWidget* calendar = openEventCalendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 10));
    EXPECT_EQ(calendar->minimumDate(), QDate(2023, 1, 1));
    // Both bounds are a 1 January, so 2032 is offered with its first day only.
    EXPECT_EQ(calendar->maximumDate(), QDate(2032, 1, 1));
    calendar->setSelectedDate(QDate(2026, 4, 2));
    // Selecting a date does not confirm it. QCalendarWidget emits activated on a double click or
    // Return, so emitting it here stands for the person's confirmation.
    Q_EMIT calendar->activated(QDate(2026, 4, 2));
    QApplication::processEvents();
    EXPECT_EQ(form.day(), QDate(2026, 4, 2));
    EXPECT_EQ(day->text(), QStringLiteral("Четверг, 2 апреля 2026"));

    // A cancelled picker keeps the day; the time stays through both.
    day->click();
    QApplication::processEvents();
    ASSERT_NE(openEventCalendar(), nullptr);
    for (AppButton* button : openEventCalendar()->parentWidget()->findChildren<AppButton*>()) {
        if (button->text() == QStringLiteral("Отмена"))
            button->click();
    }
    QApplication::processEvents();
    EXPECT_EQ(form.day(), QDate(2026, 4, 2));

    form.titleField()->setText(QStringLiteral("Концерт"));
    form.submit();
    EXPECT_EQ(form.error(), QString());
    const QList<TaskEntry> events = db().taskDao().projectTasks(QStringLiteral("e"));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().dueDate, QDateTime(QDate(2026, 4, 2), QTime(20, 15)));
    AppMotion::setReducedOverride(std::nullopt);
}


// A full disk and an I/O error both end in the same plain message, with the typed title kept and
// no event stored.
TEST_F(ProjectActionsTest, AFailedEventSaveSaysSoInWordsAndKeepsTheForm)
{
    addProject(QStringLiteral("e"), QStringLiteral("Концерты"));
    EventForm form(scope(), QStringLiteral("e"), QStringLiteral("Концерты"), std::nullopt, QDate(2026, 3, 10), nullptr,
                   &m_host);
    form.show();
    form.titleField()->setText(QStringLiteral("Ночной концерт"));
    for (const int fault : {SQLITE_FULL, SQLITE_IOERR}) {
        SCOPED_TRACE(fault);
        // The fault covers the submit alone and is lifted at once, so the checks below read
        // through a working connection.
        db().connection().setWriteFault(fault);
        form.submit();
        db().connection().setWriteFault(std::nullopt);
        EXPECT_EQ(form.error(), QStringLiteral("Не удалось сохранить. Попробуйте ещё раз."));
        EXPECT_EQ(form.titleField()->text(), QStringLiteral("Ночной концерт"));
        EXPECT_TRUE(db().taskDao().projectTasks(QStringLiteral("e")).isEmpty());
    }
    // The same form succeeds once writing works, and exactly one event shows that the failed tries
    // left nothing behind.
    form.submit();
    EXPECT_EQ(form.error(), QString());
    EXPECT_EQ(db().taskDao().projectTasks(QStringLiteral("e")).size(), 1);
}

} // namespace
} // namespace korvane
