/*
 * Checks how ViewPrefsPatch::between reduces two versions of the view preferences to what one
 * write changed. Plain keys are reported as set or removed, while entries of projectTemplates are
 * matched by id and reported one by one. If a list cannot be matched that way, the whole key is
 * sent.
 */
#include "features/settings/domain/view_prefs_patch.h"

#include "support/qt_printers.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace korvane {
namespace {

QJsonObject prefsTemplate(const QString& id, const QString& name)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
}

// The accent colour is the same on both sides and so drops out of the patch, except where the
// state before is empty and it counts as newly set.
QJsonObject prefsWithTemplates(const QJsonArray& templates)
{
    return {{QStringLiteral("accentColor"), QStringLiteral("#111111")}, {QStringLiteral("projectTemplates"), templates}};
}

TEST(ViewPrefsPatchBetweenTest, NamesOnlyWhatOneWriteChanged)
{
    const QJsonObject a = prefsTemplate(QStringLiteral("a"), QStringLiteral("A"));
    const QJsonObject b = prefsTemplate(QStringLiteral("b"), QStringLiteral("B"));
    const QJsonObject a2 = prefsTemplate(QStringLiteral("a"), QStringLiteral("A, правка"));
    struct Case
    {
        const char* name;
        QJsonObject before;
        QJsonObject after;
        ViewPrefsPatch expected;
    };
    // The expected patch lists, in order, the keys set, the keys removed, the templates added or
    // changed and the templates deleted. A deleted template is given as it was before the write,
    // and an untouched one such as b beside a2 is not named.
    const QList<Case> cases{
        {"nothing changed", prefsWithTemplates({a}), prefsWithTemplates({a}), {}},
        {"a key set and one removed",
         {{QStringLiteral("showCompleted"), QJsonArray{QStringLiteral("p1")}}},
         {{QStringLiteral("accentColor"), QStringLiteral("#222222")}},
         {{{QStringLiteral("accentColor"), QStringLiteral("#222222")}}, {QStringLiteral("showCompleted")}, {}, {}}},
        {"a template added", prefsWithTemplates({a}), prefsWithTemplates({a, b}), {{}, {}, {b}, {}}},
        {"the first template ever", {}, prefsWithTemplates({a}),
         {{{QStringLiteral("accentColor"), QStringLiteral("#111111")}}, {}, {a}, {}}},
        {"a template changed", prefsWithTemplates({a, b}), prefsWithTemplates({a2, b}), {{}, {}, {a2}, {}}},
        {"a template deleted, with the copy it had", prefsWithTemplates({a, b}), prefsWithTemplates({b}), {{}, {}, {}, {a}}},
        {"an entry without an id: the list goes whole", prefsWithTemplates({QJsonObject{}}), prefsWithTemplates({a}),
         {{{QStringLiteral("projectTemplates"), QJsonArray{a}}}, {}, {}, {}}},
        {"a list that is no array: the key goes whole", {{QStringLiteral("projectTemplates"), QStringLiteral("x")}},
         {{QStringLiteral("projectTemplates"), QJsonArray{a}}},
         {{{QStringLiteral("projectTemplates"), QJsonArray{a}}}, {}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ViewPrefsPatch patch = ViewPrefsPatch::between(c.before, c.after);
        // Patches are compared in the form that is sent, so a difference that does not reach the
        // parameters goes unnoticed; isEmpty is checked apart from it.
        EXPECT_EQ(patch.toRpcParameters(), c.expected.toRpcParameters());
        EXPECT_EQ(patch.isEmpty(), c.expected.isEmpty());
    }
}

} // namespace
} // namespace korvane
