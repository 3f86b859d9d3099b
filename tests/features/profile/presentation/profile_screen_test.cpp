/*
 * Drives the profile screen, the account deletion dialog and the password form through their
 * fields and methods, with a fake for the account actions and a test database for the profile. The
 * usual path is to set the user and profile, act, let pending events run with settle(), and then
 * look at fields, snack text, recorded calls or the stored row. The dialog and the form are also
 * tested alone on a ModalRoute, whose finished signal carries the outcome. Two table tests cover
 * the password rules and error messages without any widgets.
 */
#include "shared/widgets/auth_field.h"
#include "features/profile/application/profile_controller.h"
#include "features/profile/domain/change_password_rules.h"
#include "features/profile/presentation/change_password_form.h"
#include "features/profile/presentation/delete_account_dialog.h"
#include "features/profile/presentation/profile_screen.h"
#include "features/tasks/domain/member_avatar_style.h"
#include "features/tasks/presentation/avatar_view.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/snack_bar.h"

#include "database/daos/profile_dao.h"
#include "features/auth/presentation/fake_account_actions.h"
#include "support/database_fixture.h"
#include "support/test_values.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::settle;

// Without createdAt the header has no joining date and hides that line.
AppUserPtr userWith(const QString& id, const QString& email, std::optional<QDateTime> createdAt = std::nullopt)
{
    return std::make_shared<const AppUser>(AppUser{id, email, createdAt});
}

// Gives an empty string when no snack bar is showing, so a failed comparison prints the texts
// instead of crashing on a null pointer.
QString snackText(QWidget* window)
{
    SnackBar* bar = AppSnack::current(window);
    return bar ? bar->text() : QString();
}

class ProfileScreenTest : public test::DatabaseFixture
{
protected:
    ProfileScreenTest()
        : controller(db().profileDao(), [this] { return userId; })
        , screen(actions, controller)
    {
        screen.resize(800, 900);
        screen.show();
    }

    // Must stay above the controller, whose lambda reads it on each call, just as actions and
    // controller must stay above the screen built from them.
    std::optional<QString> userId = QStringLiteral("user-1");
    test::FakeAccountActions actions;
    ProfileController controller;
    ProfileScreen screen;
};

TEST_F(ProfileScreenTest, FieldsFillFromTheProfileButNeverOverwriteTyping)
{
    screen.setUser(userWith(QStringLiteral("user-1"), QStringLiteral("a@b.c")));
    screen.setProfile(std::nullopt);
    EXPECT_TRUE(screen.nameField()->text().isEmpty());

    screen.nameField()->setText(QStringLiteral("Набираю"));
    ProfileEntry row;
    row.id = QStringLiteral("user-1");
    row.displayName = QStringLiteral("Анна");
    row.avatarUrl = QStringLiteral("https://backend.example.com/a.png");
    // The row arrives after text was put in the name field, so that text wins; the avatar field is
    // still untouched and takes the row's value.
    screen.setProfile(row);
    EXPECT_EQ(screen.nameField()->text(), QStringLiteral("Набираю"));
    EXPECT_EQ(screen.avatarField()->text(), QStringLiteral("https://backend.example.com/a.png"));
}

// The header's avatar is the members' one: this user's colour and initials, and the
// profile's picture address for the shared avatar cache.
TEST_F(ProfileScreenTest, AvatarIsTheMembersAvatarOfThisUser)
{
    auto* avatar = screen.findChild<AvatarView*>(QStringLiteral("avatar"));
    ASSERT_TRUE(avatar);
    screen.setUser(userWith(QStringLiteral("user-1"), QStringLiteral("a@b.c")));
    ProfileEntry row;
    row.id = QStringLiteral("user-1");
    row.displayName = QStringLiteral("Анна");
    row.avatarUrl = QStringLiteral(" https://backend.example.com/a.png ");
    screen.setProfile(row);
    // The row holds a space at each end of the address; the avatar gets it trimmed.
    EXPECT_EQ(avatar->address(), QStringLiteral("https://backend.example.com/a.png"));
    const QImage shown = avatar->grab().toImage();
    // The colour depends on both the name and the user id. The sample is taken four pixels below
    // the top edge, because it has to hit the background and not the initials.
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, 4).rgba(), memberAvatarArgb(QStringLiteral("Анна"), QStringLiteral("user-1")));

    row.avatarUrl.reset();
    screen.setProfile(row);
    EXPECT_TRUE(avatar->address().isEmpty());
}

TEST_F(ProfileScreenTest, SavingAnEmptiedFieldKeepsTheStoredValue)
{
    screen.setUser(userWith(QStringLiteral("user-1"), QStringLiteral("a@b.c")));
    screen.nameField()->setText(QStringLiteral("  Анна  "));
    screen.save();
    // The spaces around the typed name are trimmed before it is stored. Reading through the result
    // without a check relies on save() having created the row.
    EXPECT_EQ(db().profileDao().findProfile(QStringLiteral("user-1"))->displayName, QStringLiteral("Анна"));
    EXPECT_EQ(snackText(screen.window()), QStringLiteral("Профиль сохранён"));

    screen.setProfile(db().profileDao().findProfile(QStringLiteral("user-1")));
    screen.nameField()->clear();
    // An empty name counts as no change: the row keeps its value and the field is filled with it
    // again.
    screen.save();
    EXPECT_EQ(db().profileDao().findProfile(QStringLiteral("user-1"))->displayName, QStringLiteral("Анна"));
    EXPECT_EQ(screen.nameField()->text(), QStringLiteral("Анна"));
}

TEST_F(ProfileScreenTest, HeaderShowsWhatIsKnown)
{
    screen.setUser(userWith(QStringLiteral("user-1"), QStringLiteral("a@b.c"), QDateTime(QDate(2026, 5, 12), QTime(10, 0))));
    // The label is looked up by object name as a plain QWidget, so its text has to be read as a
    // property.
    EXPECT_EQ(screen.findChild<QWidget*>(QStringLiteral("memberSince"))->property("text").toString(),
              QStringLiteral("В Korvane с 12 мая 2026"));
    // Asks about visibility relative to the screen, so the answer does not depend on whether the
    // window itself is shown.
    EXPECT_TRUE(screen.findChild<QWidget*>(QStringLiteral("userId"))->isVisibleTo(&screen));

    // The same user without a creation date loses only the date line; a null user below hides the
    // id as well.
    screen.setUser(userWith(QStringLiteral("user-1"), QStringLiteral("a@b.c")));
    EXPECT_FALSE(screen.findChild<QWidget*>(QStringLiteral("memberSince"))->isVisibleTo(&screen));
    screen.setUser(nullptr);
    EXPECT_FALSE(screen.findChild<QWidget*>(QStringLiteral("userId"))->isVisibleTo(&screen));
}

TEST_F(ProfileScreenTest, CopyingTheIdPutsExactlyTheIdOnTheClipboard)
{
    // Differs from the fixture's userId, which shows that the copied id comes from the user given
    // to the screen.
    screen.setUser(userWith(QStringLiteral("4f1c-id"), QStringLiteral("a@b.c")));
    screen.copyUserId();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("4f1c-id"));
    EXPECT_EQ(snackText(screen.window()), QStringLiteral("ID скопирован"));
}

TEST_F(ProfileScreenTest, SignOutEverywhereOnlyAfterYes)
{
    screen.signOutEverywhere();
    // The dialog has to be open before its buttons can be looked up, hence the wait.
    settle();
    auto* cancel = screen.window()->findChild<AppButton*>(QStringLiteral("cancelButton"));
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    settle();
    EXPECT_TRUE(actions.calls.isEmpty());

    screen.signOutEverywhere();
    settle();
    // The cancelled dialog may still be among the window's children, so the last match is taken as
    // the button of the new one.
    QList<AppButton*> confirms = screen.window()->findChildren<AppButton*>(QStringLiteral("confirmButton"));
    ASSERT_FALSE(confirms.isEmpty());
    confirms.last()->click();
    settle();
    EXPECT_EQ(actions.calls, QStringList{QStringLiteral("signOutEverywhere")});
}

TEST_F(ProfileScreenTest, AFailedDeletionShowsAFixedSentenceNotTheServersText)
{
    screen.setUser(userWith(QStringLiteral("user-1"), QStringLiteral("Anna@Example.com")));
    actions.failure = QStringLiteral("permission denied for relation secret_table (42501)");
    screen.deleteAccount();
    settle();
    auto* dialog = screen.window()->findChild<DeleteAccountDialog*>();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->confirmField(), QStringLiteral("  anna@example.COM "));
    dialog->deleteButton()->click();
    settle();
    EXPECT_EQ(actions.calls, QStringList{QStringLiteral("deleteAccount")});
    EXPECT_EQ(snackText(screen.window()), QStringLiteral("Не удалось удалить аккаунт. Попробуйте позже."));
    // After a failure the screen must be usable again, so that the deletion can be tried once
    // more.
    EXPECT_FALSE(screen.isSaving());
    EXPECT_TRUE(screen.deleteButton()->isEnabled());
}

TEST(DeleteAccountDialogTest, EnablesOnlyForTheAccountsAddress)
{
    ModalRoute route;
    // The dialog keeps working with the route it is given, so the route is declared first and
    // outlives it.
    DeleteAccountDialog dialog(QStringLiteral("Anna@Example.com"), &route);
    QSignalSpy finished(&route, &ModalRoute::finished);
    // The whole address has to match: one letter short, as in example.co, or one too many, as in
    // example.comx, keeps the button disabled.
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"anna@example.co", false},
        {"anna@example.com", true},
        {"  ANNA@EXAMPLE.COM  ", true},
        {"anna@example.comx", false},
        {"Anna@Example.com", true},
    };
    for (const auto& [typed, enabled] : cases) {
        SCOPED_TRACE(typed);
        dialog.confirmField()->setText(QString::fromUtf8(typed));
        EXPECT_EQ(dialog.deleteButton()->isEnabled(), enabled);
    }
    dialog.cancelButton()->click();
    ASSERT_EQ(finished.size(), 1);
    // The first index picks the emission, the second its argument; cancelling reports false.
    EXPECT_FALSE(finished[0][0].toBool());
}

TEST(ChangePasswordRulesTest, LocalChecksInOrder)
{
    struct Case
    {
        const char* current;
        const char* next;
        const char* repeat;
        const char* problem;
    };
    // The first failing check decides the message: in the second row the new password is too short
    // and also differs from its repeat, but only the length is reported. Eight characters are just
    // enough, and an empty problem means the input is accepted. The last row shows that spaces at
    // either end are no problem.
    const Case cases[] = {
        {"", "12345678", "12345678", "Введите текущий пароль."},
        {"old", "1234567", "different", "Новый пароль должен быть не короче 8 символов."},
        {"old", "12345678", "12345679", "Пароли не совпадают."},
        {"12345678", "12345678", "12345678", "Новый пароль совпадает с текущим."},
        {"old", "12345678", "12345678", ""},
        {" old", "new pass ", "new pass ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        EXPECT_EQ(changePasswordProblem(QString::fromUtf8(c.current), QString::fromUtf8(c.next), QString::fromUtf8(c.repeat)),
                  QString::fromUtf8(c.problem));
    }
}

TEST(ChangePasswordRulesTest, ServerFailuresByWording)
{
    // Messages are picked by the wording of the failure, and the first row shows that case does
    // not matter. Text that matches nothing gets the general sentence, so the raw wording does not
    // reach the user.
    const std::pair<const char*, const char*> cases[] = {
        {"INVALID LOGIN CREDENTIALS", "Неверный текущий пароль."},
        {"New password should be different from the old password. (422, same_password)", "Новый пароль должен отличаться от текущего."},
        {"Password should be at least 6 characters. (422, weak_password, weak password)", "Слишком простой пароль."},
        {"SocketException: connection reset", "Нет соединения с сервером. Попробуйте позже."},
        {"network", "Нет соединения с сервером. Попробуйте позже."},
        {"something else", "Не удалось сменить пароль. Попробуйте ещё раз."},
    };
    for (const auto& [failure, message] : cases) {
        SCOPED_TRACE(failure);
        EXPECT_EQ(changePasswordErrorMessage(QString::fromUtf8(failure)), QString::fromUtf8(message));
    }
}

TEST(ChangePasswordFormTest, ChecksLocallyThenChangesAndCloses)
{
    test::FakeAccountActions actions;
    ModalRoute route;
    QWidget window;
    // Parented to the window, which deletes it; the route and the actions are declared earlier and
    // so outlive it.
    auto* form = new ChangePasswordForm(actions, &route, &window);
    QSignalSpy finished(&route, &ModalRoute::finished);
    form->currentField()->setText(QStringLiteral("old password"));
    form->nextField()->setText(QStringLiteral("old password"));
    form->repeatField()->setText(QStringLiteral("old password"));
    // All three fields are equal, so the length and repeat checks pass and the comparison with the
    // current password refuses the input. This happens within the call, without settle() and
    // without reaching the account actions.
    form->submit();
    EXPECT_EQ(form->errorMessage(), QStringLiteral("Новый пароль совпадает с текущим."));
    EXPECT_TRUE(actions.calls.isEmpty());
    EXPECT_FALSE(form->isSubmitting());

    actions.failure = QStringLiteral("Invalid login credentials");
    form->nextField()->setText(QStringLiteral("new password"));
    form->repeatField()->setText(QStringLiteral("new password"));
    form->submit();
    settle();
    EXPECT_EQ(form->errorMessage(), QStringLiteral("Неверный текущий пароль."));
    // A refusal by the server leaves the form open, so the user can correct the password.
    EXPECT_TRUE(finished.isEmpty());

    actions.failure.reset();
    // Return in the last field has to submit just as submit() does, with the texts still there
    // from the refused attempt.
    QTest::keyClick(form->repeatField()->lineEdit(), Qt::Key_Return);
    settle();
    // Looks at the last call only, since the refused attempt may have been recorded too.
    EXPECT_EQ(actions.calls.last(), QStringLiteral("changePassword:old password,new password"));
    ASSERT_EQ(finished.size(), 1);
    // True tells the opener that the password was changed.
    EXPECT_TRUE(finished[0][0].toBool());
}

TEST(ChangePasswordFormTest, OneEyeButtonRevealsAllThreeFields)
{
    test::FakeAccountActions actions;
    ModalRoute route;
    ChangePasswordForm form(actions, &route);
    // Only the middle field's button is used, yet all three fields must switch to plain text and
    // offer to hide it again.
    form.nextField()->toggleAction()->trigger();
    for (AuthField* field : {form.currentField(), form.nextField(), form.repeatField()}) {
        EXPECT_EQ(field->lineEdit()->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(field->toggleAction()->toolTip(), QStringLiteral("Скрыть пароль"));
    }
}

} // namespace
} // namespace korvane
