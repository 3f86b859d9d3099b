/*
 * Feeds link and queue texts to two parsers and compares each result with the exact value
 * expected. Both tests run a table through a loop with non-fatal checks and a trace of the row, so
 * one failing row does not hide those after it.
 */
#include "features/widgets_bridge/domain/widget_action_request.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

using Type = WidgetActionType;

// Ids arrive trimmed ("%20abc%20" becomes "abc"), scheme and host match in any letter case, but
// the action does not ("Complete" is refused). A missing or blank token is replaced by action and
// id: tomorrow on abc gives "postponeTomorrow:abc".
TEST(WidgetActionRequestTest, TryParse)
{
    const struct
    {
        const char* link;
        // Holds nullopt where the link must be refused.
        std::optional<WidgetActionRequest> request;
    } cases[] = {
        {"korvane://widget-action?taskId=%20abc%20&action=complete&token=x1", WidgetActionRequest{Type::Complete, "abc", "x1"}},
        {"korvane:/widget-action?taskId=abc&action=tomorrow&token=x2", WidgetActionRequest{Type::PostponeTomorrow, "abc", "x2"}},
        {"KORVANE://WIDGET-ACTION?taskId=abc&action=complete&token=t", WidgetActionRequest{Type::Complete, "abc", "t"}},
        {"korvane://widget-action?taskId=abc&action=complete", WidgetActionRequest{Type::Complete, "abc", "complete:abc"}},
        {"korvane://widget-action?taskId=abc&action=tomorrow&token=%20",
         WidgetActionRequest{Type::PostponeTomorrow, "abc", "postponeTomorrow:abc"}},
        {"korvane://widget-action?taskId=abc&action=Complete", std::nullopt},
        {"korvane://widget-action?taskId=abc", std::nullopt},
        {"korvane://widget-action?taskId=%20&action=complete", std::nullopt},
        {"korvane://widget-action?action=complete", std::nullopt},
        {"korvane://quick-add?taskId=abc&action=complete", std::nullopt},
        {"https://app.korvane.app/widget-action?taskId=abc&action=complete", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(WidgetActionRequest::tryParse(QUrl(QString::fromUtf8(c.link))), c.request);
    }
}

// Unreadable text yields an empty list, while a bad entry is skipped alone: of the four in "skips"
// just "a" remains. A numeric id is taken as text, 42 becoming "42".
TEST(WidgetActionRequestTest, PendingQueueText)
{
    const struct
    {
        const char* name;
        std::optional<QString> text;
        QList<PendingWidgetAction> expected;
    } cases[] = {
        {"none", std::nullopt, {}},
        {"empty", QString(), {}},
        {"object", QStringLiteral("{}"), {}},
        {"not json", QStringLiteral("[{"), {}},
        {"number id", QStringLiteral(R"([{"action":"complete","taskId":42}])"), {{"complete", "42"}}},
        {"skips", QStringLiteral(R"([1,{"action":"tomorrow","taskId":"a"},{"taskId":"b"},{"action":"complete","taskId":""}])"),
         {{"tomorrow", "a"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parsePendingWidgetActions(c.text), c.expected);
    }
}

} // namespace
} // namespace korvane
