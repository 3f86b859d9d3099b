/*
 * Uploads pictures to the backend's avatar storage and reads them back over HTTP. The fixture's
 * upload() sends a user's token and fetch() sends no credentials, so the tests can tell the
 * owner's right to write from everyone's right to read. Refused uploads are followed by a read
 * that must find nothing stored.
 */
#include "backend_test.h"

#include "support/local_backend_process.h"


namespace korvane::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// The server judges pictures by their signature only.
QByteArray pngBytes()
{
    // The eight signature bytes are followed by plain text, so this passes as a PNG without being
    // a picture that could be decoded.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray("IHDR picture bytes");
}

class AvatarStorageTest : public BackendTest
{
protected:
    HttpResult upload(const QString& name, const QString& token, const QByteArray& body)
    {
        // The headers are built here because auth() would send the public key as bearer when the
        // token is empty, while an anonymous upload must carry no Authorization at all. The type
        // stays image/png for each body, so a refusal can't come from the header.
        const QByteArray key = LocalBackendProcess::publicKey().toUtf8();
        BackendHttp::Headers headers{{"apikey", key}, {"Content-Type", "image/png"}};
        if (!token.isEmpty())
            headers.append({"Authorization", "Bearer " + token.toUtf8()});
        return http.send("PUT", u"/storage/v1/object/avatars/"_s + name, body, headers);
    }
    HttpResult fetch(const QString& name) { return http.send("GET", u"/storage/v1/object/public/avatars/"_s + name); }
};

TEST_F(AvatarStorageTest, OwnerUploadsAndAnyoneReadsWithoutKey)
{
    const TestAccount alice = http.signUp(u"avatar-owner"_s);
    // The 404 before the upload shows that the picture read later comes from this test.
    EXPECT_EQ(fetch(alice.userId).status, 404);
    ASSERT_EQ(upload(alice.userId, alice.accessToken, pngBytes()).status, 200);

    const HttpResult read = fetch(alice.userId);
    EXPECT_EQ(read.status, 200);
    EXPECT_EQ(read.body, pngBytes());
    EXPECT_EQ(read.headers.value("content-type"), "image/png");
    // The header tells browsers to keep to the declared type instead of guessing one from the
    // bytes.
    EXPECT_EQ(read.headers.value("x-content-type-options"), "nosniff");
}

TEST_F(AvatarStorageTest, RefusesOtherUsersNamesNonImagesAndOddNames)
{
    const TestAccount alice = http.signUp(u"avatar-a"_s);
    const TestAccount bob = http.signUp(u"avatar-b"_s);
    struct Case
    {
        const char* what;
        QString name;
        QString token;
        QByteArray body;
        int status;
    };
    // Each upload breaks one rule and is otherwise valid. The large one has the right owner and
    // signature, but 2,097,152 bytes of filler on top of the 26 from pngBytes().
    const QList<Case> cases{
        {"anonymous", alice.userId, {}, pngBytes(), 401},
        {"someone else's picture", alice.userId, bob.accessToken, pngBytes(), 403},
        {"not an image", bob.userId, bob.accessToken, "<svg onload=alert(1)>", 415},
        {"too large", bob.userId, bob.accessToken, pngBytes() + QByteArray(2 * 1024 * 1024, 'x'), 413},
        {"path outside the folder", u"..%2F..%2Fetc"_s, bob.accessToken, pngBytes(), 400},
    };
    for (const Case& c : cases)
        EXPECT_EQ(upload(c.name, c.token, c.body).status, c.status) << c.what;
    // Both uploads under this name, the anonymous one and bob's, were refused, so it must still be
    // empty.
    EXPECT_EQ(fetch(alice.userId).status, 404) << "nothing was written";
    EXPECT_EQ(fetch(u"..%2Fsecret"_s).status, 400);
}

} // namespace
} // namespace korvane::test
