#pragma once

#include <QString>

namespace korvane {

// The code-exchange pair: a random URL-safe verifier kept until the mailed link
// comes back, and the challenge sent now, base64url(SHA-256(verifier)), method "s256".
QString generateCodeVerifier();
QString codeChallengeFor(const QString& verifier);

inline constexpr const char* kCodeChallengeMethod = "s256";

} // namespace korvane
