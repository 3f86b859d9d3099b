/*
 * Drives the backend's REST interface to check optimistic locking on a project's pinned note. The
 * fixture stores a live note at revision 1, and the tests write to it by PATCH or by a merging
 * POST, then read it back to see what was kept. A changing write must carry the stored revision
 * plus one, an exact replay passes, and a project holds one live note at a time. Refused writes
 * must leave the stored text and revision alone.
 */
#include "backend_test.h"

namespace korvane::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Two devices of one owner save the project's pinned note; the one whose base
// revision is no longer the stored one is refused, whichever way it writes.
class PinnedNoteRevisionTest : public BackendTest
{
protected:
    // The base class goes first, as http is used right after it. Project and note ids are built
    // from the new account's id, so they differ between accounts. The note's insert is an ASSERT
    // because every test counts on revision 1 being stored; the note in turn needs the project row
    // before it.
    void SetUp() override
    {
        BackendTest::SetUp();
        owner = http.signUp(u"note-owner"_s);
        projectId = u"project-"_s + owner.userId;
        noteId = u"note-"_s + owner.userId;
        http.rest("POST", u"projects"_s, owner.accessToken,
                  jsonBytes(QJsonObject{{"id", projectId}, {"name", "P"}, {"user_id", owner.userId}}));
        ASSERT_EQ(http.rest("POST", u"project_pinned_info"_s, owner.accessToken,
                            jsonBytes(QJsonObject{{"id", noteId}, {"project_id", projectId}, {"body", "первый"}, {"revision", 1}, {"created_by", owner.userId}}))
                      .status,
                  201);
    }

    // Reads the note as the owner sees it over REST. With no row in the answer, first() gives an
    // undefined value and the result is an empty object, so the checks on its fields fail instead
    // of crashing.
    QJsonObject stored()
    {
        return http.rest("GET", u"project_pinned_info?id=eq."_s + noteId, owner.accessToken).array().first().toObject();
    }

    HttpResult patch(const QJsonObject& fields)
    {
        return http.rest("PATCH", u"project_pinned_info?id=eq."_s + noteId, owner.accessToken, jsonBytes(fields));
    }

    // Sends the same change as patch() would, but as an insert that merges into the row with this
    // id. The id and project_id are added here so a case can list the same fields for both ways of
    // writing.
    HttpResult upsert(const QJsonObject& fields)
    {
        QJsonObject row = fields;
        row.insert("id", noteId);
        row.insert("project_id", projectId);
        return http.rest("POST", u"project_pinned_info"_s, owner.accessToken, jsonBytes(row), "resolution=merge-duplicates");
    }

    TestAccount owner;
    QString projectId;
    QString noteId;
};

TEST_F(PinnedNoteRevisionTest, AWriteOnAnOldRevisionIsRefusedAndTheStoredTextStays)
{
    struct Case
    {
        const char* name;
        bool useUpsert;
        QJsonObject fields;
        bool accepted;
    };
    // Each case starts from what the cases before it left: revision 2, "от A" after the first.
    const QList<Case> cases{
        {"next revision", false, {{"body", "от A"}, {"revision", 2}}, true},
        {"replay of that same write", false, {{"body", "от A"}, {"revision", 2}}, true},
        {"another device on the old base", false, {{"body", "от B"}, {"revision", 2}}, false},
        {"same, as an upsert", true, {{"body", "от B"}, {"revision", 2}}, false},
        {"a revision that skips one", false, {{"body", "от B"}, {"revision", 4}}, false},
        {"text without a new revision", false, {{"body", "от B"}}, false},
        {"an older revision", true, {{"body", "от B"}, {"revision", 1}}, false},
        {"a clear without a new revision", false, {{"deleted_at", qint64(1767225600000)}}, false},
        {"a clear on the old base", false, {{"deleted_at", qint64(1767225600000)}, {"revision", 2}}, false},
        {"the same, as an upsert", true, {{"deleted_at", qint64(1767225600000)}, {"revision", 2}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the write, so that a refused case is compared with what was really stored
        // at that moment.
        const QJsonObject before = stored();
        const HttpResult result = c.useUpsert ? upsert(c.fields) : patch(c.fields);
        if (c.accepted) {
            EXPECT_LT(result.status, 300);
            continue;
        }
        EXPECT_EQ(result.status, 400);
        // P0001 is PostgreSQL's code for an exception raised by a database function; the message
        // is what tells this conflict from others.
        EXPECT_EQ(result.object().value("code"), u"P0001"_s);
        EXPECT_EQ(result.object().value("message"), u"pinned_info_conflict"_s);
        EXPECT_EQ(stored().value("body"), before.value("body"));
        EXPECT_EQ(stored().value("revision"), before.value("revision"));
    }
    EXPECT_EQ(stored().value("body"), u"от A"_s);
    EXPECT_EQ(stored().value("revision").toInteger(), 2);
}

TEST_F(PinnedNoteRevisionTest, AClearOnTheStoredRevisionPassesOnceAndANewNoteMayFollow)
{
    // The fixture left revision 1, so 2 is the next one and the clear is accepted.
    ASSERT_EQ(patch({{"deleted_at", qint64(1767225600000)}, {"revision", 2}}).status, 204);
    // Its answer lost, the clear comes again: the same row, nothing changes.
    EXPECT_EQ(patch({{"deleted_at", qint64(1767225600000)}, {"revision", 2}}).status, 204);
    EXPECT_EQ(stored().value("revision").toInteger(), 2);
    // Clearing only marks the row: it can still be read by id, with deleted_at set.
    EXPECT_FALSE(stored().value("deleted_at").isNull());
    // The cleared note no longer counts as live, so another id may start again at revision 1 in
    // the same project.
    EXPECT_EQ(http.rest("POST", u"project_pinned_info"_s, owner.accessToken,
                        jsonBytes(QJsonObject{{"id", QString(noteId + u"-next"_s)}, {"project_id", projectId},
                                              {"body", "новая"}, {"revision", 1}, {"created_by", owner.userId}}))
                  .status,
              201);
}

TEST_F(PinnedNoteRevisionTest, ASecondLiveNoteOfTheProjectIsRefusedAsAConflict)
{
    const QString secondId = noteId + u"-second"_s;
    const QJsonObject second{{"id", secondId}, {"project_id", projectId}, {"body", "второй"}, {"revision", 1},
                             {"created_by", owner.userId}};
    // The id is new, so there is nothing to merge with; the refusal comes from the fixture's live
    // note in the same project.
    const HttpResult inserted = http.rest("POST", u"project_pinned_info"_s, owner.accessToken, jsonBytes(second),
                                          "resolution=merge-duplicates");
    EXPECT_EQ(inserted.status, 400);
    EXPECT_EQ(inserted.object().value("message"), u"pinned_info_conflict"_s);
    // A cleared note may be written, but not brought back beside the live one.
    ASSERT_EQ(http.rest("POST", u"project_pinned_info"_s, owner.accessToken,
                        jsonBytes(QJsonObject{{"id", secondId}, {"project_id", projectId}, {"body", "второй"},
                                              {"revision", 1}, {"deleted_at", qint64(1767225600000)},
                                              {"created_by", owner.userId}}))
                  .status,
              201);
    // A null deleted_at would make the note live again. Revision 2 correctly follows the stored 1,
    // so the live note is the only ground for refusing.
    const HttpResult revived = http.rest("PATCH", u"project_pinned_info?id=eq."_s + secondId, owner.accessToken,
                                         jsonBytes(QJsonObject{{"deleted_at", QJsonValue()}, {"revision", 2}}));
    EXPECT_EQ(revived.object().value("message"), u"pinned_info_conflict"_s);

    const QJsonArray live = http.rest("GET", u"project_pinned_info?deleted_at=is.null&project_id=eq."_s + projectId,
                                      owner.accessToken).array();
    ASSERT_EQ(live.size(), 1);
    EXPECT_EQ(live.first().toObject().value("body"), u"первый"_s);
}

} // namespace
} // namespace korvane::test
