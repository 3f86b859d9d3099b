/*
 * Turns the change-password texts, and later the failure text of a rejected change, into the
 * Russian sentence to show. Both are chains of tests in which the order decides the answer.
 */
#include "features/profile/domain/change_password_rules.h"

namespace korvane {

namespace {

// The message below and the hint in the form's field spell out this 8, so change them together.
constexpr int kMinPasswordLength = 8;

} // namespace

QString changePasswordProblem(const QString& current, const QString& next, const QString& repeat)
{
    if (current.isEmpty())
        return QStringLiteral("Введите текущий пароль.");
    if (next.size() < kMinPasswordLength)
        return QStringLiteral("Новый пароль должен быть не короче 8 символов.");
    if (repeat != next)
        return QStringLiteral("Пароли не совпадают.");
    // Reached only when both new entries agree, so a mistyped repeat is reported first.
    if (next == current)
        return QStringLiteral("Новый пароль совпадает с текущим.");
    return {};
}

QString changePasswordErrorMessage(const QString& failureText)
{
    // Lower-cased once so that "Invalid login credentials" matches the lower-case fragments below.
    const QString text = failureText.toLower();
    if (text.contains(QStringLiteral("invalid login credentials")))
        return QStringLiteral("Неверный текущий пароль.");
    if (text.contains(QStringLiteral("should be different")))
        return QStringLiteral("Новый пароль должен отличаться от текущего.");
    if (text.contains(QStringLiteral("weak password")))
        return QStringLiteral("Слишком простой пароль.");
    if (text.contains(QStringLiteral("socket")) || text.contains(QStringLiteral("network"))
        || text.contains(QStringLiteral("connection")))
        return QStringLiteral("Нет соединения с сервером. Попробуйте позже.");
    // Also the answer for an empty failure text, which contains none of the fragments.
    return QStringLiteral("Не удалось сменить пароль. Попробуйте ещё раз.");
}

QString deleteAccountErrorMessage()
{
    return QStringLiteral("Не удалось удалить аккаунт. Попробуйте позже.");
}

} // namespace korvane
