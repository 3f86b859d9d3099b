/*
 * Checks that comment text becomes HTML with known people's mentions wrapped in an accent-coloured
 * span and everything else escaped.
 */
#include "features/tasks/presentation/task_comments.h"
#include "shared/theme/app_colors.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(MentionBodyHtmlTest, HighlightsWholeMentionsAndEscapesTheRest)
{
    const QString open = QStringLiteral("<span style=\"color:%1; font-weight:600;\">").arg(AppColors::accent().name());
    const QString close = QStringLiteral("</span>");
    // One label is the start of the other, so the first case fails if the shorter match wins.
    const QStringList labels{QStringLiteral("Анна"), QStringLiteral("Анна Петрова")};
    struct Case { QString body; QString html; };
    // An "@" after a letter or ">" stays plain; matching ignores case but keeps the typed letters.
    const Case cases[] = {
        {QStringLiteral("Спасибо, @Анна Петрова!"), QStringLiteral("Спасибо, ") + open + QStringLiteral("@Анна Петрова") + close + QStringLiteral("!")},
        {QStringLiteral("почта a@Анна"), QStringLiteral("почта a@Анна")},
        {QStringLiteral("<b>@анна</b>"), QStringLiteral("&lt;b&gt;@анна&lt;/b&gt;")},
        {QStringLiteral("@анна\nok"), open + QStringLiteral("@анна") + close + QStringLiteral("<br>ok")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mentionBodyHtml(c.body, labels), c.html) << c.body.toStdString();
}

} // namespace
} // namespace korvane
