/*
 * Checks that the empty inbox's hint spells out the quick-add shortcut found in the bindings it is
 * given. An empty set of bindings must give the same Ctrl+N text as the defaults.
 */
#include "features/settings/domain/logical_key.h"
#include "features/task_views/presentation/inbox_empty_hint.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(InboxEmptyHintTest, NamesTheQuickAddKeysAsBoundNow)
{
    ShortcutBindings rebound = defaultShortcutBindings();
    // Puts another QuickAdd binding over the default one; the hint must then read Ctrl+Shift+J.
    rebound.insert(AppShortcutAction::QuickAdd, ShortcutBinding{characterKeyId(U'j'), true, false, true});
    const struct
    {
        const char* name;
        ShortcutBindings bindings;
        QString hint;
    } cases[] = {
        {"default", defaultShortcutBindings(), QStringLiteral("Нажмите Ctrl+N или кнопку «+», чтобы быстро зафиксировать новую задачу.")},
        {"no entry", ShortcutBindings{}, QStringLiteral("Нажмите Ctrl+N или кнопку «+», чтобы быстро зафиксировать новую задачу.")},
        {"rebound", rebound, QStringLiteral("Нажмите Ctrl+Shift+J или кнопку «+», чтобы быстро зафиксировать новую задачу.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as std::string, which gtest prints as readable text on a mismatch.
        EXPECT_EQ(inboxEmptyHint(c.bindings).toStdString(), c.hint.toStdString());
    }
}

} // namespace
} // namespace korvane
