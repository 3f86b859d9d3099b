#pragma once

#include <QString>

namespace korvane {

class ProviderScope;

// Starts removing every invite and guest link text kept on this device for
// `userId`: the account has signed out, and its links must not stay readable for
// whoever signs in next. The removal runs on after the account's session has gone.
void forgetLinkSecretsAtSignOut(ProviderScope& scope, const QString& userId);

} // namespace korvane
