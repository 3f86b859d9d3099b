/*
 * Builds the header lists for auth and REST requests. Both carry the public key as "apikey" and
 * the given bearer as "Authorization"; they differ in content type and in the version or schema
 * header.
 */
#include "shared/backend/backend_headers.h"

namespace korvane {

namespace {

const QByteArray kClientInfo = QByteArrayLiteral("korvane-desktop/0.1");

} // namespace

// The bearer is not checked: an empty one still produces a "Bearer " header, so a signed-out
// caller has to pass the public key itself.
HeaderList authHeaders(const QString& publicKey, const QString& bearer)
{
    return {
        {QByteArrayLiteral("apikey"), publicKey.toUtf8()},
        {QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + bearer.toUtf8()},
        {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json;charset=UTF-8")},
        {QByteArrayLiteral("X-Supabase-Api-Version"), QByteArrayLiteral("2024-01-01")},
        {QByteArrayLiteral("X-Client-Info"), kClientInfo},
    };
}

// One schema header is sent per call, with the value "public": Content-Profile for a write,
// Accept-Profile for a read.
HeaderList restHeaders(const QString& publicKey, const QString& bearer, bool write)
{
    return {
        {QByteArrayLiteral("apikey"), publicKey.toUtf8()},
        {QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + bearer.toUtf8()},
        {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")},
        {write ? QByteArrayLiteral("Content-Profile") : QByteArrayLiteral("Accept-Profile"), QByteArrayLiteral("public")},
        {QByteArrayLiteral("X-Client-Info"), kClientInfo},
    };
}

} // namespace korvane
