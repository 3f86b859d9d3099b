/*
 * Tests each account screen on its own, with a fake in place of the account layer. The fake
 * records calls as strings, can hold an answer back until its gate opens, and can fail with a raw
 * server message. Tests fill in fields, submit, let pending work finish with settle(), and then
 * compare the recorded calls, the sentence shown and the location requested. An empty call list
 * proves that input was stopped before any request. Countdown tests use a fake clock, so they need
 * no real waiting.
 */
#include "features/auth/domain/auth_wording.h"
#include "shared/widgets/auth_field.h"
#include "features/auth/presentation/code_field.h"
#include "features/auth/presentation/forgot_password_screen.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/register_screen.h"
#include "features/auth/presentation/reset_password_screen.h"
#include "features/auth/presentation/resend_cooldown.h"
#include "features/auth/presentation/verify_email_screen.h"
#include "shared/widgets/app_button.h"
#include "shared/backend/credential_store_status.h"

#include "features/auth/presentation/fake_account_actions.h"
#include "support/fake_timer_source.h"
#include "support/layout_request_counter.h"
#include "support/test_values.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace korvane {
namespace {

using test::settle;

// The location is the signal's first argument. An empty result stands for no navigation, which
// lets table tests compare it directly.
QString lastLocation(const QSignalSpy& spy)
{
    return spy.isEmpty() ? QString() : spy.last().at(0).toString();
}

class AuthScreensTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so recorded calls, failures and holds do not
    // carry over between tests; within one test they do.
    test::FakeAccountActions actions;
};

TEST_F(AuthScreensTest, LoginStartsWithRememberTickedAndFillsOnlyEmptyFields)
{
    // Holds back the remembered pair so that the user can type before it arrives, the race this
    // test is about.
    actions.holdRemembered = true;
    actions.remembered = RememberedSignIn{QStringLiteral("saved@example.com"), QStringLiteral("secret")};
    LoginScreen screen(actions);
    EXPECT_TRUE(screen.rememberBox()->isChecked());
    QTest::keyClicks(screen.emailField()->lineEdit(), QStringLiteral("typed@example.com"));
    // The answer arrives after the typing: the filled e-mail must be kept, while the empty
    // password is still filled in.
    actions.gate.open();
    actions.holdRemembered = false;
    settle();
    EXPECT_EQ(screen.emailField()->text(), QStringLiteral("typed@example.com"));
    EXPECT_EQ(screen.passwordField()->text(), QStringLiteral("secret"));

    LoginScreen untouched(actions);
    settle();
    EXPECT_EQ(untouched.emailField()->text(), QStringLiteral("saved@example.com"));

    // A remembered e-mail may come without a password; the empty password must leave its field
    // empty.
    actions.remembered = RememberedSignIn{QStringLiteral("only@example.com"), QString()};
    LoginScreen emailOnly(actions);
    settle();
    EXPECT_EQ(emailOnly.emailField()->text(), QStringLiteral("only@example.com"));
    EXPECT_TRUE(emailOnly.passwordField()->text().isEmpty());
}

// With the e-mail filled in from memory the caret waits in the password; with nothing
// remembered, or the password remembered too, it stays in the e-mail.
TEST_F(AuthScreensTest, ARememberedEmailPutsTheCaretInThePassword)
{
    const struct {
        const char* name;
        std::optional<RememberedSignIn> remembered;
        bool inPassword;
    } cases[] = {
        {"e-mail only", RememberedSignIn{QStringLiteral("only@example.com"), QString()}, true},
        {"nothing", std::nullopt, false},
        {"e-mail and password", RememberedSignIn{QStringLiteral("saved@example.com"), QStringLiteral("secret")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        actions.remembered = c.remembered;
        LoginScreen screen(actions);
        screen.show();
        // Qt reports a focus widget only within the active window, so the screen has to be shown
        // and activated before the caret's place can be checked.
        QApplication::setActiveWindow(&screen);
        settle();
        QWidget* expected = c.inPassword ? screen.passwordField()->lineEdit() : screen.emailField()->lineEdit();
        EXPECT_EQ(QApplication::focusWidget(), expected);
    }
}

TEST_F(AuthScreensTest, LoginIgnoresASecondRequestWhileBusyAndTrimsOnlyTheEmail)
{
    // The second argument is where to go after a successful sign-in; it comes back unchanged at
    // the end, query included.
    LoginScreen screen(actions, QStringLiteral("/join?x=1"));
    settle();
    screen.emailField()->setText(QStringLiteral("  anna@example.com "));
    // Spaces may be part of a password, so these must reach the call untouched, while the e-mail
    // loses its own.
    screen.passwordField()->setText(QStringLiteral(" pass word "));
    screen.rememberBox()->setChecked(false);
    QSignalSpy navigation(&screen, &LoginScreen::navigationRequested);
    // Keeps the first sign-in unanswered, so the Return key and the second submit() both arrive
    // while the screen is busy.
    actions.hold = true;
    screen.submit();
    QTest::keyClick(screen.passwordField()->lineEdit(), Qt::Key_Return);
    screen.submit();
    // One entry for three attempts. Its parts are the trimmed e-mail, the password with its
    // spaces, and 0 for the unticked box.
    EXPECT_EQ(actions.calls, QStringList{QStringLiteral("signIn:anna@example.com, pass word ,0")});
    EXPECT_FALSE(screen.submitButton()->isEnabled());
    EXPECT_EQ(screen.submitButton()->text(), QStringLiteral("Вход…"));
    actions.gate.open();
    settle();
    EXPECT_EQ(lastLocation(navigation), QStringLiteral("/join?x=1"));
    // The button must come back after the answer, or the screen could not be used again.
    EXPECT_TRUE(screen.submitButton()->isEnabled());
    EXPECT_EQ(screen.submitButton()->text(), QStringLiteral("Войти"));
}

TEST_F(AuthScreensTest, LoginShowsTheFixedSentenceAndStays)
{
    LoginScreen screen(actions);
    settle();
    QSignalSpy navigation(&screen, &LoginScreen::navigationRequested);
    // The raw text with its status and code must not reach the user; the screen maps it to its own
    // sentence.
    actions.failure = QStringLiteral("Invalid login credentials (400, invalid_credentials)");
    screen.emailField()->setText(QStringLiteral("anna@example.com"));
    screen.submit();
    settle();
    EXPECT_EQ(screen.errorMessage(), QStringLiteral("Неверный email или пароль."));
    EXPECT_TRUE(navigation.isEmpty());
}

TEST_F(AuthScreensTest, LinksKeepTheReturnPath)
{
    LoginScreen withNext(actions, QStringLiteral("/inbox"));
    QSignalSpy spy(&withNext, &LoginScreen::navigationRequested);
    withNext.findChild<QPushButton*>(QStringLiteral("registerLink"))->click();
    withNext.findChild<QPushButton*>(QStringLiteral("forgotLink"))->click();
    withNext.findChild<QPushButton*>(QStringLiteral("verifyLink"))->click();
    // An assertion that stops the test, because the lines below index into the spy. The clicks
    // emit at once, so no settle() is needed.
    ASSERT_EQ(spy.size(), 3);
    // The slash of the return path is encoded as %2F, so the path stays a single query value.
    EXPECT_EQ(spy[0][0].toString(), QStringLiteral("/auth/register?next=%2Finbox"));
    EXPECT_EQ(spy[1][0].toString(), QStringLiteral("/auth/forgot?next=%2Finbox"));
    EXPECT_EQ(spy[2][0].toString(), QStringLiteral("/auth/verify?next=%2Finbox"));

    LoginScreen bare(actions);
    QSignalSpy bareSpy(&bare, &LoginScreen::navigationRequested);
    bare.findChild<QPushButton*>(QStringLiteral("registerLink"))->click();
    EXPECT_EQ(lastLocation(bareSpy), QStringLiteral("/auth/register"));
    // Read as a property, so the test needs no knowledge of the label's class.
    EXPECT_EQ(bare.findChild<QWidget*>(QStringLiteral("subtitle"))->property("text").toString(),
              QStringLiteral("Войдите в аккаунт"));
}

TEST_F(AuthScreensTest, PasswordToggleShowsAndHides)
{
    LoginScreen screen(actions);
    AuthField* field = screen.passwordField();
    EXPECT_EQ(field->lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field->toggleAction()->toolTip(), QStringLiteral("Показать пароль"));
    field->toggleAction()->trigger();
    EXPECT_EQ(field->lineEdit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(field->toggleAction()->toolTip(), QStringLiteral("Скрыть пароль"));
    // A field that hides nothing has no toggle, and the accessor returns null for it.
    EXPECT_EQ(screen.emailField()->toggleAction(), nullptr);
}

TEST_F(AuthScreensTest, RegistrationChecksLengthThenMovesToTheCodeScreen)
{
    RegisterScreen screen(actions, QStringLiteral("/inbox"));
    QSignalSpy navigation(&screen, &RegisterScreen::navigationRequested);
    screen.emailField()->setText(QStringLiteral(" new@example.com "));
    // Seven characters, one short of the minimum of 8, so the sentence appears without settle()
    // and no call is made.
    screen.passwordField()->setText(QStringLiteral("1234567"));
    screen.submit();
    EXPECT_EQ(screen.errorMessage(), QStringLiteral("Пароль должен быть не короче 8 символов."));
    EXPECT_TRUE(actions.calls.isEmpty());

    screen.passwordField()->setText(QStringLiteral("12345678"));
    screen.submit();
    settle();
    // Only the corrected attempt was recorded, with the spaces around the address removed.
    EXPECT_EQ(actions.calls, QStringList{QStringLiteral("signUp:new@example.com,12345678")});
    EXPECT_EQ(lastLocation(navigation), QStringLiteral("/auth/verify?email=new%40example.com&next=%2Finbox"));
}

TEST_F(AuthScreensTest, RegistrationOfAKnownAddressStaysWithTheSentence)
{
    RegisterScreen screen(actions);
    QSignalSpy navigation(&screen, &RegisterScreen::navigationRequested);
    screen.emailField()->setText(QStringLiteral("anna@example.com"));
    screen.passwordField()->setText(QStringLiteral("12345678"));
    actions.failure = QStringLiteral("User already registered");
    screen.submit();
    settle();
    // Only the opening sentence is compared, so the advice after it can change without breaking
    // the test.
    EXPECT_TRUE(screen.errorMessage().startsWith(QStringLiteral("Этот email уже зарегистрирован.")));
    EXPECT_TRUE(navigation.isEmpty());
}

// An address that cannot be one is stopped before any request, with a sentence
// about the address; the field's error goes as soon as the field is right.
TEST_F(AuthScreensTest, AddressAndPasswordErrorsComeBeforeSendingAndGoOnceFixed)
{
    LoginScreen login(actions);
    RegisterScreen registration(actions);
    // Pairs each screen's fields with callbacks, so two unrelated screen classes run through the
    // same list of addresses.
    const struct
    {
        const char* name;
        AuthField* email;
        AuthField* password;
        std::function<void()> submit;
        std::function<QString()> error;
    } screens[] = {
        {"sign-in", login.emailField(), login.passwordField(), [&] { login.submit(); }, [&] { return login.errorMessage(); }},
        {"registration", registration.emailField(), registration.passwordField(), [&] { registration.submit(); },
         [&] { return registration.errorMessage(); }},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.name);
        // The empty address belongs in this list too: both screens answer it with the format
        // sentence, whereas the password-reset screen asks for an e-mail instead.
        for (const char* bad : {"", "anna", "anna@", "anna@example", "an na@example.com", "a@b@c.ru"}) {
            SCOPED_TRACE(bad);
            s.email->setText(QString::fromUtf8(bad));
            // Long enough to pass its own check, so the address is the only possible cause of the
            // error.
            s.password->setText(QStringLiteral("long password"));
            s.submit();
            EXPECT_EQ(s.error(), QStringLiteral("Неверный формат email."));
        }
        s.email->setText(QStringLiteral("anna@example.com"));
        // No submit() in between: changing the text alone has to clear the error.
        EXPECT_EQ(s.error(), QString());
    }
    EXPECT_TRUE(actions.calls.isEmpty());

    registration.passwordField()->setText(QStringLiteral("short"));
    registration.submit();
    EXPECT_EQ(registration.errorMessage(), QStringLiteral("Пароль должен быть не короче 8 символов."));
    // Ten characters in place of five; the password error goes the same way as the address error,
    // on editing.
    registration.passwordField()->setText(QStringLiteral("long enough"));
    EXPECT_EQ(registration.errorMessage(), QString());

    // The server's own refusal of the format reads the same.
    EXPECT_EQ(signInErrorMessage(QStringLiteral("Unable to validate email address: invalid format (400, validation_failed)")),
              QStringLiteral("Неверный формат email."));
    EXPECT_EQ(registrationErrorMessage(QStringLiteral("Email address \"x@y\" is invalid (400, email_address_invalid)")),
              QStringLiteral("Неверный формат email."));
}

TEST_F(AuthScreensTest, ResetRequestAnswersTheSameForUnknownAddresses)
{
    struct Case
    {
        // std::nullopt lets the request succeed; otherwise this is the raw text it fails with.
        std::optional<QString> failure;
        bool movesOn;
        const char* error;
    };
    const Case cases[] = {
        {std::nullopt, true, ""},
        {QStringLiteral("User not found (404)"), true, ""}, // never tells which addresses exist
        {QStringLiteral("Email rate limit exceeded (429)"), false, "Слишком много запросов. Подождите немного."},
        {QStringLiteral("network"), false, "Нет соединения с сервером."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        actions.failure = c.failure;
        // A new screen for each row, so an error or a navigation from the row before cannot affect
        // the result.
        ForgotPasswordScreen screen(actions, QStringLiteral("/inbox"));
        QSignalSpy navigation(&screen, &ForgotPasswordScreen::navigationRequested);
        screen.emailField()->setText(QStringLiteral(" a@b.c "));
        screen.submit();
        settle();
        EXPECT_EQ(lastLocation(navigation), c.movesOn ? QStringLiteral("/auth/reset?email=a%40b.c&next=%2Finbox") : QString());
        EXPECT_EQ(screen.errorMessage(), QString::fromUtf8(c.error));
    }
    ForgotPasswordScreen empty(actions);
    // The rows above have left their calls in the shared fake; without clearing them the check for
    // no request would fail.
    actions.calls.clear();
    empty.submit();
    EXPECT_EQ(empty.errorMessage(), QStringLiteral("Введите email."));
    EXPECT_TRUE(actions.calls.isEmpty());
}

TEST_F(AuthScreensTest, CodeFieldKeepsDigitsOnlyUpToSix)
{
    CodeField field;
    // Filtering comes before cutting. In the row that starts with letters the digits are 98765432,
    // of which the first six, 987654, stay; cutting to six characters first would have left only
    // 98.
    const std::pair<const char*, const char*> cases[] = {
        {"123456", "123456"}, {"12a3-4 5", "12345"}, {"1234567890", "123456"}, {"код 98 76 54 32", "987654"}, {"abc", ""},
    };
    for (const auto& [typed, kept] : cases) {
        SCOPED_TRACE(typed);
        field.lineEdit()->clear();
        QApplication::clipboard()->setText(QString::fromUtf8(typed));
        // Pasting delivers the whole text in one go, unlike typing, so the field has to filter it
        // as a block.
        field.lineEdit()->paste();
        EXPECT_EQ(field.text(), QString::fromUtf8(kept));
    }
    field.lineEdit()->clear();
    // Typed one key at a time, the digits are 9876543; the seventh is refused once six are in.
    QTest::keyClicks(field.lineEdit(), QStringLiteral("9x8y7z6543"));
    EXPECT_EQ(field.text(), QStringLiteral("987654"));
}

TEST_F(AuthScreensTest, ResendCooldownCountsDownOnceASecond)
{
    // Created before the screen, so the countdown that starts with the screen already runs on fake
    // time.
    test::FakeTimerSource clock;
    ResetPasswordScreen screen(actions, QStringLiteral("a@b.c"));
    AppButton* resend = screen.resendButton();
    EXPECT_EQ(screen.emailField()->text(), QStringLiteral("a@b.c"));
    EXPECT_FALSE(resend->isEnabled());
    EXPECT_EQ(resend->text(), QStringLiteral("Отправить код повторно (60 с)"));
    clock.advance(1000);
    EXPECT_EQ(resend->text(), QStringLiteral("Отправить код повторно (59 с)"));
    // 59 of the 60 seconds have now passed, so the button reads 1 and must still be disabled.
    clock.advance(58000);
    EXPECT_EQ(resend->text(), QStringLiteral("Отправить код повторно (1 с)"));
    EXPECT_FALSE(resend->isEnabled());
    // Calls the method past the disabled button: the cooldown itself has to block the request, not
    // just the button.
    screen.resend();
    EXPECT_TRUE(actions.calls.isEmpty());
    clock.advance(1000);
    EXPECT_EQ(resend->text(), QStringLiteral("Отправить код повторно"));
    EXPECT_TRUE(resend->isEnabled());
    // Time running on after the end must leave the count at 0 and not take it below.
    clock.advance(5000);
    EXPECT_EQ(screen.cooldown()->seconds(), 0);

    resend->click();
    settle();
    EXPECT_EQ(actions.calls, QStringList{QStringLiteral("reset:a@b.c")});
    EXPECT_EQ(screen.infoMessage(), QStringLiteral("Новый код отправлен на a@b.c."));
    // A successful resend starts the full 60 seconds again.
    EXPECT_EQ(resend->text(), QStringLiteral("Отправить код повторно (60 с)"));
}

TEST_F(AuthScreensTest, AFailedResendLeavesTheButtonUsable)
{
    test::FakeTimerSource clock;
    // Opened without an address, so no countdown is running and the button can be used at once.
    VerifyEmailScreen screen(actions);
    EXPECT_TRUE(screen.resendButton()->isEnabled());
    screen.resend();
    // With no address the resend stops at this sentence, and nothing is sent.
    EXPECT_EQ(screen.errorMessage(), QStringLiteral("Введите email, чтобы получить код."));
    EXPECT_TRUE(actions.calls.isEmpty());

    screen.emailField()->setText(QStringLiteral("a@b.c"));
    // The call is made this time but fails; a failure must not start the cooldown, or the user
    // would wait for a code that was not sent.
    actions.failure = QStringLiteral("Email already confirmed");
    screen.resend();
    settle();
    EXPECT_EQ(screen.errorMessage(), QStringLiteral("Email уже подтверждён - просто войдите."));
    EXPECT_TRUE(screen.resendButton()->isEnabled());
    EXPECT_EQ(screen.cooldown()->seconds(), 0);
}

TEST_F(AuthScreensTest, VerifyChecksTheCodeAndSignsIn)
{
    test::FakeTimerSource clock;
    VerifyEmailScreen screen(actions, QStringLiteral("a@b.c"), QStringLiteral("/inbox"));
    QSignalSpy navigation(&screen, &CodeEntryScreen::navigationRequested);
    // One digit short of six, so it is refused before any call.
    screen.codeField()->setText(QStringLiteral("12345"));
    screen.submit();
    EXPECT_EQ(screen.errorMessage(), QStringLiteral("Введите 6-значный код из письма."));
    EXPECT_TRUE(actions.calls.isEmpty());
    screen.codeField()->setText(QStringLiteral("123456"));
    // Return in the code field has to submit just as the button does.
    QTest::keyClick(screen.codeField()->lineEdit(), Qt::Key_Return);
    settle();
    EXPECT_EQ(actions.calls, QStringList{QStringLiteral("verifySignup:a@b.c,123456")});
    EXPECT_EQ(lastLocation(navigation), QStringLiteral("/inbox"));
}

TEST_F(AuthScreensTest, ResetSavesTheNewPasswordAfterTheCode)
{
    test::FakeTimerSource clock;
    ResetPasswordScreen screen(actions, QStringLiteral("a@b.c"));
    QSignalSpy navigation(&screen, &CodeEntryScreen::navigationRequested);
    screen.codeField()->setText(QStringLiteral("654321"));
    // The code is complete, but the short password must hold everything back: sending the code now
    // could use it up before the new password is acceptable.
    screen.passwordField()->setText(QStringLiteral("short"));
    screen.submit();
    EXPECT_EQ(screen.errorMessage(), QStringLiteral("Пароль должен быть не короче 8 символов."));
    screen.passwordField()->setText(QStringLiteral("long enough"));
    screen.submit();
    settle();
    // The order matters: the code is checked first, and the password is updated only afterwards. A
    // single verifyReset entry also shows that the refused attempt sent nothing.
    EXPECT_EQ(actions.calls, (QStringList{QStringLiteral("verifyReset:a@b.c,654321"),
                                          QStringLiteral("updatePassword:long enough")}));
    // No return path was given, so the screen falls back to the default location.
    EXPECT_EQ(lastLocation(navigation), QStringLiteral("/today"));

    // Starts a separate scenario on the same fake: the code is well formed but refused by the
    // server.
    actions.calls.clear();
    actions.failure = QStringLiteral("Token has expired or is invalid (403, otp_expired)");
    ResetPasswordScreen failing(actions, QStringLiteral("a@b.c"));
    failing.codeField()->setText(QStringLiteral("000000"));
    failing.passwordField()->setText(QStringLiteral("long enough"));
    failing.submit();
    settle();
    EXPECT_EQ(failing.errorMessage(), QStringLiteral("Неверный или просроченный код. Запросите новый."));
}

// Without a credential store nothing can be remembered: the box is off and
// disabled, and the page says why.
TEST_F(AuthScreensTest, WithoutACredentialStoreRememberIsOffAndTheReasonShown)
{
    // The status is one object for the whole process, so it is set before the screen is built and
    // cleared again further down; otherwise later screens would open with the box disabled.
    CredentialStoreStatus::instance().setProblem(CredentialStoreStatus::missingStoreText());
    LoginScreen screen(actions);
    settle();
    EXPECT_FALSE(screen.rememberBox()->isEnabled());
    EXPECT_FALSE(screen.rememberBox()->isChecked());
    auto* reason = screen.findChild<QWidget*>(QStringLiteral("rememberProblem"));
    ASSERT_NE(reason, nullptr);
    // The screen is never shown here, so isVisible() would be false in any case; isVisibleTo()
    // asks whether the line would appear along with the screen.
    EXPECT_TRUE(reason->isVisibleTo(&screen));
    EXPECT_EQ(reason->property("text").toString(), CredentialStoreStatus::missingStoreText());

    // The store answers again (unlocked, say): the box can be ticked.
    CredentialStoreStatus::instance().setProblem({});
    // The same screen follows the change without being rebuilt, so it must be listening to the
    // status.
    EXPECT_TRUE(screen.rememberBox()->isEnabled());
    EXPECT_FALSE(reason->isVisibleTo(&screen));
}

TEST_F(AuthScreensTest, AnIdleSignInPageStopsLayingItselfOut)
{
    using test::LayoutRequestCounter;
    using test::runEventLoopFor;
    LoginScreen screen(actions);
    screen.resize(900, 700);
    screen.show();
    // Lets the first layout passes finish, so they are not counted as idle work.
    runEventLoopFor(300);

    LayoutRequestCounter counter;
    runEventLoopFor(1000);
    // Allows a few stray requests in a second; a page that keeps triggering its own layout would
    // go well past 3.
    EXPECT_LE(counter.count, 3);

    // A message line shown later still gets its room, and the page settles again.
    auto* link = screen.findChild<QPushButton*>(QStringLiteral("forgotLink"));
    // Taken before the error appears, to show later that the line really pushed the content and
    // did not just overlap it.
    const int linkTop = link->mapTo(&screen, QPoint(0, 0)).y();
    actions.failure = QStringLiteral("Invalid login credentials (400, invalid_credentials)");
    screen.emailField()->setText(QStringLiteral("anna@example.com"));
    screen.submit();
    runEventLoopFor(300);
    auto* error = screen.findChild<QWidget*>(QStringLiteral("errorMessage"));
    ASSERT_TRUE(error->isVisible());
    // Being visible is not enough: the line needs a height, and its parent must be tall enough to
    // hold its bottom edge.
    EXPECT_GT(error->height(), 0);
    EXPECT_GE(error->parentWidget()->height(), error->geometry().bottom());
    EXPECT_NE(link->mapTo(&screen, QPoint(0, 0)).y(), linkTop);
    // Discards the requests caused by showing the error, so only the idle second that follows is
    // measured.
    counter.count = 0;
    runEventLoopFor(1000);
    EXPECT_LE(counter.count, 3);
}

} // namespace
} // namespace korvane
