/*
 * Checks that partial changes to an account's view preferences merge in the backend instead of
 * overwriting each other. SetUp stores a known starting text through writeWhole, the tests send
 * patches through apply, and stored() fetches the text back to compare it as JSON. Comparing whole
 * objects also catches keys that a patch should have left alone.
 */
#include "backend_test.h"

#include <QJsonDocument>

namespace korvane::test {
namespace {

using namespace Qt::Literals::StringLiterals;

QJsonObject viewPrefsTemplate(const QString& id, const QString& name)
{
    return {{"id", id}, {"name", name}, {"sections", QJsonArray()}};
}

// Two devices of one account change the view preferences apart; each sends only
// what it changed, and the backend applies it to what it holds.
class ViewPrefsPatchTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        account = http.signUp(u"prefs"_s);
        // The profile has to exist first, since writeWhole only patches a row.
        http.rest("POST", u"profiles"_s, account.accessToken, jsonBytes(QJsonObject{{"id", account.userId}}),
                  "resolution=merge-duplicates");
        // The tests count on this state: one colour, one "showCompleted" entry and the templates
        // t1 and t2, in that order.
        writeWhole(QJsonObject{{"accentColor", "#111111"},
                               {"showCompleted", QJsonArray{"p1"}},
                               {"projectTemplates", QJsonArray{viewPrefsTemplate(u"t1"_s, u"Первый"_s),
                                                               viewPrefsTemplate(u"t2"_s, u"Второй"_s)}}});
    }

    // An older version's upload: the whole text as one column.
    HttpResult writeWhole(const QJsonObject& prefs)
    {
        // The column holds JSON as text, so the object is serialised into a string inside the
        // request body; stored() undoes both layers.
        return http.rest("PATCH", u"profiles?id=eq."_s + account.userId, account.accessToken,
                         jsonBytes(QJsonObject{{"view_prefs", QString::fromUtf8(QJsonDocument(prefs).toJson(QJsonDocument::Compact))}}));
    }

    HttpResult apply(const QJsonObject& args) { return http.rpc(u"apply_view_prefs_patch"_s, account.accessToken, args); }

    QJsonObject stored()
    {
        const QJsonObject row = http.rest("GET", u"profiles?select=view_prefs&id=eq."_s + account.userId, account.accessToken)
                                    .array().first().toObject();
        return QJsonDocument::fromJson(row.value("view_prefs").toString().toUtf8()).object();
    }

    // Replaced on each SetUp; the helpers above act for whichever account is current.
    TestAccount account;
};

TEST_F(ViewPrefsPatchTest, ChangesFromTwoDevicesBothStay)
{
    // The laptop adds a template and sets the colour; the phone adds another and
    // drops "showCompleted". Neither had seen the other's change.
    ASSERT_EQ(apply({{"p_set", QJsonObject{{"accentColor", "#222222"}}},
                     {"p_put_templates", QJsonArray{viewPrefsTemplate(u"laptop"_s, u"С ноутбука"_s)}}})
                  .status,
              200);
    const HttpResult phone = apply({{"p_remove", QJsonArray{"showCompleted"}},
                                    {"p_put_templates", QJsonArray{viewPrefsTemplate(u"phone"_s, u"С телефона"_s)}}});
    ASSERT_EQ(phone.status, 200);
    EXPECT_EQ(phone.object(), (QJsonObject{{"status", "applied"}}));

    // Templates new to the backend go after the stored ones in order of arrival, and a removed key
    // is gone altogether rather than set to null.
    EXPECT_EQ(stored(), (QJsonObject{{"accentColor", "#222222"},
                                     {"projectTemplates",
                                      QJsonArray{viewPrefsTemplate(u"t1"_s, u"Первый"_s), viewPrefsTemplate(u"t2"_s, u"Второй"_s),
                                                 viewPrefsTemplate(u"laptop"_s, u"С ноутбука"_s),
                                                 viewPrefsTemplate(u"phone"_s, u"С телефона"_s)}}}));
}

TEST_F(ViewPrefsPatchTest, ATemplateDeletedOnOneDeviceAndChangedOnTheOtherComesBackChanged)
{
    const QJsonObject changed = viewPrefsTemplate(u"t1"_s, u"Первый, исправлен"_s);
    // A delete carries the copy its device last saw and takes effect when the stored template
    // still equals it. If the change comes first, the stored t1 differs and the delete does
    // nothing; if the delete comes first, the change puts t1 back. Both orders end with two
    // templates.
    const QJsonObject unchangedCopy = viewPrefsTemplate(u"t1"_s, u"Первый"_s);
    struct Case
    {
        const char* name;
        bool changeFirst;
    };
    for (const Case& c : {Case{"the change arrives first", true}, Case{"the delete arrives first", false}}) {
        SCOPED_TRACE(c.name);
        // Run again by hand so that each order starts from the same stored templates, not from the
        // previous result.
        SetUp();
        const QJsonObject change{{"p_put_templates", QJsonArray{changed}}};
        const QJsonObject remove{{"p_delete_templates", QJsonArray{unchangedCopy}}};
        ASSERT_EQ(apply(c.changeFirst ? change : remove).status, 200);
        ASSERT_EQ(apply(c.changeFirst ? remove : change).status, 200);
        const QJsonArray templates = stored().value("projectTemplates").toArray();
        EXPECT_TRUE(templates.contains(changed)) << QJsonDocument(templates).toJson().toStdString();
        EXPECT_TRUE(templates.contains(viewPrefsTemplate(u"t2"_s, u"Второй"_s)));
        EXPECT_EQ(templates.size(), 2);
    }
    // A delete of the copy that is stored removes it, once.
    const QJsonObject second{{"p_delete_templates", QJsonArray{viewPrefsTemplate(u"t2"_s, u"Второй"_s)}}};
    ASSERT_EQ(apply(second).status, 200);
    // The repeat finds nothing to delete and still succeeds, so a device can send the same patch
    // again after a lost answer.
    ASSERT_EQ(apply(second).status, 200);
    EXPECT_EQ(stored().value("projectTemplates").toArray(), QJsonArray{changed});
}

TEST_F(ViewPrefsPatchTest, AWholeTextFromAnOlderVersionStillWritesAndPatchesApplyToIt)
{
    // The whole text replaces everything, templates included, so the patch below has to create the
    // "projectTemplates" list itself.
    ASSERT_EQ(writeWhole(QJsonObject{{"accentColor", "#333333"}}).status, 204);
    EXPECT_EQ(stored(), (QJsonObject{{"accentColor", "#333333"}}));
    ASSERT_EQ(apply({{"p_put_templates", QJsonArray{viewPrefsTemplate(u"t9"_s, u"Девятый"_s)}}}).status, 200);
    EXPECT_EQ(stored(), (QJsonObject{{"accentColor", "#333333"},
                                     {"projectTemplates", QJsonArray{viewPrefsTemplate(u"t9"_s, u"Девятый"_s)}}}));
}

TEST_F(ViewPrefsPatchTest, MalformedPatchesAndStrangersAreRefused)
{
    // "p_set" takes an object of keys and values; an array is refused.
    EXPECT_EQ(apply({{"p_set", QJsonArray{"x"}}}).status, 400);
    // Templates are told apart by id, so one without it is refused.
    EXPECT_EQ(apply({{"p_put_templates", QJsonArray{QJsonObject{{"name", "без id"}}}}}).status, 400);
    // An argument name that the procedure does not have is answered with 404, not 400.
    EXPECT_EQ(apply({{"p_unknown", 1}}).status, 404);
    EXPECT_EQ(http.rpc(u"apply_view_prefs_patch"_s, QString(), {{"p_set", QJsonObject{{"accentColor", "#000000"}}}}).status, 401);
    // The starting colour is still there, so none of the refused calls changed it.
    EXPECT_EQ(stored().value("accentColor"), u"#111111"_s);
}

} // namespace
} // namespace korvane::test
