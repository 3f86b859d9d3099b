#include "features/tasks/domain/member_avatar_style.h"
#include "features/tasks/presentation/member_avatar_view.h"

#include <QImage>

#include <gtest/gtest.h>

namespace korvane::test {

// The editor's avatars (assignee, comments) must match the task rows' for one person:
// same fill, picked by the user id, whatever the name.
TEST(MemberAvatarViewTest, FillsWithTheMembersRowColourPickedByTheSeed)
{
    const struct
    {
        QString name;
        QString seed;
    } cases[] = {{QStringLiteral("Анна Петрова"), QStringLiteral("user-17")},
                 {QStringLiteral("Борис"), QStringLiteral("user-4")},
                 {QStringLiteral("Вера"), QString()}};
    for (const auto& c : cases) {
        MemberAvatarView avatar(c.name, c.seed, 28);
        const QImage image = avatar.grab().toImage();
        // Near the top of the circle, clear of the initials and of the edge.
        EXPECT_EQ(image.pixelColor(14, 4).rgba(), memberAvatarArgb(c.name, c.seed)) << c.name.toStdString();
    }
    EXPECT_EQ(memberAvatarArgb(QStringLiteral("Анна"), QStringLiteral("user-17")),
              memberAvatarArgb(QStringLiteral("Анна Петрова"), QStringLiteral("user-17")));
}

} // namespace korvane::test
