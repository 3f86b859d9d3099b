/*
 * Turns a failed account operation into the sentence a screen shows. authFailureText() gives the
 * failure's text, and the function for the operation in question searches it, in lower case, for
 * known English fragments. The first matching row decides, and a text that matches none gets that
 * operation's general sentence.
 */
#include "features/auth/domain/auth_wording.h"

#include "shared/backend/backend_error.h"

#include <QStringList>

#include <initializer_list>

namespace korvane {

namespace {

// A row only views its word list, so rows are good for the duration of a pick() call and must not
// be stored.
struct WordingRow
{
    // Any of these words in the failure text selects the row; none: the fallback row.
    std::initializer_list<const char*> anyOf;
    const char* message;
};

// An empty list matches nothing.
bool containsAny(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (text.contains(QLatin1String(word)))
            return true;
    return false;
}

// The search is case-sensitive and only the failure text is lowered, so the words in the rows must
// be written in lower case: "Network" in a row would never match.
QString pick(const QString& failureText, std::initializer_list<WordingRow> rows, const char* fallback)
{
    const QString text = failureText.toLower();
    for (const WordingRow& row : rows)
        if (containsAny(text, row.anyOf))
            return QString::fromUtf8(row.message);
    return QString::fromUtf8(fallback);
}

const char* const kNoConnection = "Нет соединения с сервером.";
const char* const kTooManyRequests = "Слишком много запросов. Подождите немного.";
const char* const kBadCode = "Неверный или просроченный код. Запросите новый.";
// The server's refusal of an address it cannot read as one.
const std::initializer_list<const char*> kEmailFormat{"invalid format", "email_address_invalid", "validate email"};
const char* const kBadEmail = "Неверный формат email.";

} // namespace

QString authFailureText(const std::exception& failure)
{
    // The full text matters to the tables: a status such as 429 may stand there and not in the
    // message.
    if (const auto* backend = dynamic_cast<const BackendError*>(&failure))
        return backend->text();
    return QString::fromUtf8(failure.what());
}

// For example, "Invalid login credentials" is lowered, misses the e-mail format row and matches
// "invalid login" in the second.
QString signInErrorMessage(const QString& failureText)
{
    return pick(failureText,
                {{kEmailFormat, kBadEmail},
                 {{"invalid login"}, "Неверный email или пароль."},
                 {{"email not confirmed"}, "Подтвердите email."},
                 {{"network"}, kNoConnection}},
                "Ошибка. Попробуйте ещё раз.");
}

// The "User already registered" that AuthRepository::signUp() throws is caught by the second row,
// so the two wordings must change together.
QString registrationErrorMessage(const QString& failureText)
{
    return pick(failureText,
                {{kEmailFormat, kBadEmail},
                 {{"already registered"},
                  "Этот email уже зарегистрирован. Войдите в аккаунт - а если не подтверждали почту, на экране "
                  "входа нажмите «Ввести код»."},
                 {{"weak password"}, "Слишком простой пароль."},
                 {{"network"}, kNoConnection},
                 {{"rate limit", "429"}, kTooManyRequests}},
                "Ошибка. Попробуйте ещё раз.");
}

// The answer for an unknown account does not say whether the account exists.
QString resetRequestErrorMessage(const QString& failureText)
{
    return pick(failureText,
                {{{"rate limit", "429"}, kTooManyRequests},
                 {{"not found", "user not"}, "Если такой аккаунт есть, код уже на почте."},
                 {{"network"}, kNoConnection}},
                "Не удалось отправить код. Попробуйте ещё раз.");
}

// The code row has to come before the password row: "Password token expired" contains both
// "expired" and "password" and should ask for a new code. A row placed after "password" sees only
// texts without that word.
QString newPasswordErrorMessage(const QString& failureText)
{
    return pick(failureText,
                {{{"expired", "invalid", "not found"}, kBadCode},
                 {{"weak", "password"}, "Пароль слишком простой. Используйте не менее 8 символов."},
                 {{"rate limit", "429"}, kTooManyRequests},
                 {{"network"}, kNoConnection}},
                "Не удалось сохранить пароль. Попробуйте ещё раз.");
}

QString confirmationErrorMessage(const QString& failureText)
{
    const QString text = failureText.toLower();
    if (containsAny(text, {"expired", "invalid", "not found"}))
        return QString::fromUtf8(kBadCode);
    // Both words are required, in either order, which a table row cannot express because one hit
    // selects it. A text with "already" alone goes on to the table below.
    if (text.contains(QLatin1String("already")) && text.contains(QLatin1String("confirmed")))
        return QStringLiteral("Email уже подтверждён - просто войдите.");
    return pick(failureText, {{{"network"}, kNoConnection}, {{"rate limit", "429"}, kTooManyRequests}},
                "Не удалось подтвердить. Попробуйте ещё раз.");
}

} // namespace korvane
