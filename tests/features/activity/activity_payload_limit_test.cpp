/*
 * Checks that an activity payload never outgrows its size limit and stays valid JSON when it is
 * cut down. The fixture tests log oversized entries and parse what was stored: texts are shortened
 * first, and mentions are dropped only when that cannot be enough. The remaining tests call the
 * fitting and shortening functions directly at their exact boundaries.
 */
#include "features/activity/application/activity_log_repository.h"
#include "features/activity/application/task_activity_logger.h"
#include "features/activity/domain/activity_payloads.h"
#include "support/database_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvane {
namespace {

// Counted in QString characters of the finished JSON, so keys, quotes and escapes use it up too.
// The logging calls take no limit; the stored entries must meet it by themselves.
constexpr int kLimit = 1000;

// The index near the front keeps titles distinct, so a shortened one can be matched to its source.
// The phrase is repeated past the wanted length and then cut to exactly that length.
QString longTitle(int index, qsizetype length = 240)
{
    QString title = QStringLiteral("Задача %1 ").arg(index);
    while (title.size() < length)
        title += QStringLiteral("очень длинное название ");
    return title.left(length);
}

// Each id has 36 characters, the number padded with zeros to 12 digits, so the room a list needs
// can be worked out.
QStringList userIds(int count)
{
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids << QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
    return ids;
}

// Broken JSON is reported with its text and gives an empty object, so the caller's own checks
// still run.
QJsonObject parsed(const QString& payload)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << payload.toStdString();
    return document.object();
}

// A missing key gives an empty list, since an undefined value converts to an empty array.
QStringList texts(const QJsonValue& array)
{
    QStringList list;
    for (const QJsonValue& value : array.toArray())
        list << value.toString();
    return list;
}

// `shortened` is `original` cut at some length and ended with "…".
void expectShortenedFrom(const QString& shortened, const QString& original)
{
    SCOPED_TRACE(original.toStdString());
    // A failure here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(shortened.endsWith(QStringLiteral("…"))) << shortened.toStdString();
    // Without its last character, the ellipsis, the text must be an unchanged beginning of the
    // original.
    EXPECT_TRUE(original.startsWith(shortened.chopped(1)));
    EXPECT_LT(shortened.size(), original.size());
}

class ActivityPayloadLimitTest : public test::DatabaseFixture
{
protected:
    // On an empty log value(0) returns a default entry, so a wrong count is reported without
    // reading out of range.
    ActivityLogEntry onlyEntry()
    {
        const QList<ActivityLogEntry> entries = db().select(db().activityLog());
        EXPECT_EQ(entries.size(), 1);
        return entries.value(0);
    }

    ActivityLogRepository m_repository{db()};
    TaskActivityLogger m_logger{&m_repository};
};

// The five titles that are kept have 240 characters each, 1200 in all, so they cannot fit uncut.
TEST_F(ActivityPayloadLimitTest, BulkDeleteOfLongTitlesShortensThemAndTheDeleteCommits)
{
    QStringList titles;
    for (int i = 0; i < 7; ++i)
        titles << longTitle(i);
    db().insert(db().tasks(), TasksCompanion::insert(QStringLiteral("t1"), titles[0]));

    // The delete and its log entry share one transaction, so a failure to log would bring the task
    // back.
    db().transaction([&] {
        db().deleteWhere(db().tasks(), QStringLiteral("id = ?"), {QStringLiteral("t1")});
        m_logger.tasksBulkDeleted(7, titles);
    });

    EXPECT_TRUE(db().select(db().tasks()).isEmpty()); // the user's delete was not rolled back
    const ActivityLogEntry entry = onlyEntry();
    EXPECT_LE(entry.payload.size(), kLimit);
    const QJsonObject payload = parsed(entry.payload);
    // QJsonObject sorts its keys, so the order as written is checked on the raw text in the next
    // line.
    EXPECT_EQ(payload.keys(), (QStringList{"count", "titles"}));
    EXPECT_TRUE(entry.payload.startsWith(QStringLiteral("{\"count\":7,\"titles\":[")));
    const QStringList stored = texts(payload.value(QStringLiteral("titles")));
    ASSERT_EQ(stored.size(), 5);
    for (int i = 0; i < 5; ++i) {
        expectShortenedFrom(stored[i], titles[i]);
        EXPECT_EQ(stored[i].size(), stored[0].size()); // shared fairly
    }
    // Keys and punctuation take 37 characters, which leaves 963 for five titles, about 192 each.
    EXPECT_GT(stored[0].size(), 150); // and no shorter than needed
}

TEST_F(ActivityPayloadLimitTest, TextsThatGrowWhenEscapedStillFit)
{
    // Each quote is written as two characters, so a title of 240 takes 480. Measuring the texts
    // before escaping would let the entry run over.
    QStringList titles;
    for (int i = 0; i < 5; ++i)
        titles << QString(240, QLatin1Char('"'));
    m_logger.tasksBulkDeleted(5, titles);
    const ActivityLogEntry entry = onlyEntry();
    EXPECT_LE(entry.payload.size(), kLimit);
    for (const QString& stored : texts(parsed(entry.payload).value(QStringLiteral("titles"))))
        expectShortenedFrom(stored, titles[0]);
}

TEST_F(ActivityPayloadLimitTest, CommentWithManyMentionsKeepsEveryMentionAndShortensTheTexts)
{
    const QString title = longTitle(1);
    // With quotes and commas, 18 ids take 701 characters: they fit, but leave under 300 for
    // everything else.
    const QStringList mentions = userIds(18);
    db().transaction([&] {
        db().insert(db().taskComments(), TaskCommentsCompanion::insert(QStringLiteral("c1"), QStringLiteral("t1"), QStringLiteral("тело")));
        m_repository.log(commentAddedPayload(title, QString(4000, QChar(u'ж')), mentions), ActivityEntryType::CommentAdded,
                         QStringLiteral("t1"), QStringLiteral("p1"));
    });

    EXPECT_EQ(db().select(db().taskComments()).size(), 1);
    const ActivityLogEntry entry = onlyEntry();
    EXPECT_LE(entry.payload.size(), kLimit);
    const QJsonObject payload = parsed(entry.payload);
    EXPECT_TRUE(entry.payload.startsWith(QStringLiteral("{\"title\":")));
    EXPECT_EQ(texts(payload.value(QStringLiteral("mentions"))), mentions);
    expectShortenedFrom(payload.value(QStringLiteral("title")).toString(), title);
    EXPECT_TRUE(payload.value(QStringLiteral("preview")).toString().endsWith(QStringLiteral("…")));
}

TEST_F(ActivityPayloadLimitTest, MentionsBeyondWhatCanFitAreCutFromTheEndAsALastResort)
{
    // Forty ids take 1559 characters on their own, so no shortening of the texts could make room.
    const QStringList mentions = userIds(40);
    m_repository.log(commentEditedPayload(longTitle(1), QStringLiteral("до"), QStringLiteral("после"), mentions),
                     ActivityEntryType::CommentEdited, QStringLiteral("t1"));
    const ActivityLogEntry entry = onlyEntry();
    EXPECT_LE(entry.payload.size(), kLimit);
    const QJsonObject payload = parsed(entry.payload);
    EXPECT_EQ(payload.keys(), (QStringList{"mentions", "previewAfter", "previewBefore", "title"}));
    const QStringList kept = texts(payload.value(QStringLiteral("mentions")));
    // Twenty ids need 779 characters, so keeping fewer would cut more than necessary.
    EXPECT_GE(kept.size(), 20);
    EXPECT_LT(kept.size(), 40);
    EXPECT_EQ(kept, mentions.mid(0, kept.size()));
}

TEST(ActivityPayloadFitTest, APayloadWithinTheLimitIsLeftWhole)
{
    const ActivityPayload payload = commentAddedPayload(QStringLiteral("Задача"), QString(300, QLatin1Char('a')), userIds(3));
    EXPECT_EQ(payload.fittedTo(kLimit), payload.toJson());
    // The braces, key, colon and quotes around the text take 8 characters, which brings this
    // payload to exactly 1000.
    const ActivityPayload exact = ActivityPayload().addText(QStringLiteral("t"), QString(kLimit - 8, QLatin1Char('a')));
    EXPECT_EQ(exact.toJson().toJson().size(), kLimit);
    EXPECT_EQ(exact.fittedTo(kLimit), exact.toJson());
    // One character less forces a cut that still fills the limit: 990 letters, the ellipsis and
    // the same 8 around them.
    EXPECT_EQ(exact.fittedTo(kLimit - 1).toJson().size(), kLimit - 1);
}

TEST(ActivityPayloadFitTest, ShorteningNeverSplitsACharacterOutsideTheBasicPlane)
{
    // Each face takes two QChars, so the string has a size of 20.
    const QString faces = QString(10, QChar(u'a')) + QString::fromUtf8("😀😀😀😀😀");
    // Beside the ellipsis there is room for 11, which would end in half a face, so the result
    // stops at 10 letters. With 13 the first face fits whole.
    EXPECT_EQ(shortenActivityText(faces, 12), QStringLiteral("aaaaaaaaaa…"));
    EXPECT_EQ(shortenActivityText(faces, 13), QString::fromUtf8("aaaaaaaaaa😀…"));
    EXPECT_EQ(shortenActivityText(faces, faces.size()), faces);
    // The ellipsis counts towards the limit: at 1 nothing else fits, and at 0 not even that.
    EXPECT_EQ(shortenActivityText(faces, 1), QStringLiteral("…"));
    EXPECT_EQ(shortenActivityText(faces, 0), QString());
}

} // namespace
} // namespace korvane
