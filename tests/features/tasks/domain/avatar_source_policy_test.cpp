/*
 * Checks which avatar URLs a policy built from a list of host names lets through. One policy
 * judges a table of URLs: https passes on a named host or its subdomain, and plain http passes for
 * the loopback address.
 */
#include "features/tasks/domain/avatar_source_policy.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(AvatarSourcePolicyTest, AllowsOnlyHttpsFromTheNamedHosts)
{
    const AvatarSourcePolicy policy({QStringLiteral("backend.example.com"), QStringLiteral("127.0.0.1")});
    struct Case
    {
        const char* url;
        bool allowed;
    };
    // The name "evilbackend.example.com" ends like a listed host but has no dot before that
    // ending, so matching must respect whole host labels.
    const Case cases[] = {
        {"https://backend.example.com/storage/v1/a.png", true},
        {"https://cdn.backend.example.com/a.png", true},
        {"http://backend.example.com/a.png", false},
        {"https://evilbackend.example.com/a.png", false},
        {"https://backend.example.com.evil.org/a.png", false},
        {"https://user@backend.example.com/a.png", false},
        {"file:///etc/passwd", false},
        {"http://127.0.0.1:54321/a.png", true},
        {"ftp://backend.example.com/a.png", false},
        {"not a url", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(policy.allows(QUrl(QString::fromUtf8(c.url))), c.allowed);
    }
}

} // namespace
} // namespace korvane
