/*
 * Checks the three steps that turn a byte stream into typed sync messages. A line buffer cuts
 * chunks into whole lines, a checksum helper maps JSON numbers to 32-bit sums, and parseSyncLine()
 * turns one line into a SyncLine variant or throws SyncProtocolError. The tests call each step on
 * its own with literal input, so no database or event loop is involved.
 */
#include "database/sync/ndjson_line_buffer.h"
#include "database/sync/sync_checksum.h"
#include "database/sync/sync_line.h"
#include "support/qt_printers.h"

#include <QJsonValue>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(NdjsonLineBufferTest, LinesStraddlingChunksComeOutWholeAndBlankLinesAreDropped)
{
    NdjsonLineBuffer buffer;
    EXPECT_TRUE(buffer.append("{\"a\":").isEmpty());
    // The second chunk completes {"a":1}; the empty line after it is not counted, and {"b" stays
    // behind for the next call.
    EXPECT_EQ(buffer.append("1}\n\n{\"b\"").size(), 1);
    const QList<QByteArray> lines = buffer.append(":2}\r\n{\"c\":3}\n{\"d\"");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QByteArray("{\"b\":2}"));
    EXPECT_EQ(lines[1], QByteArray("{\"c\":3}"));
    // The unfinished {"d" is held back: four bytes, quotes included.
    EXPECT_EQ(buffer.pendingSize(), 4);
}

TEST(SyncChecksumTest, SignedAndUnsignedFormsAreTheSameBitsAndSumsWrap)
{
    // -1 and 4294967295 are the same 32 bits read as signed and unsigned, so both must give
    // 0xFFFFFFFF. A fraction or a numeric string is refused rather than rounded or converted.
    EXPECT_EQ(checksumFromJson(QJsonValue(-1)), 0xFFFFFFFFu);
    EXPECT_EQ(checksumFromJson(QJsonValue(4294967295.0)), 0xFFFFFFFFu);
    EXPECT_EQ(checksumFromJson(QJsonValue(12)), 12u);
    EXPECT_EQ(checksumFromJson(QJsonValue(1.5)), std::nullopt);
    EXPECT_EQ(checksumFromJson(QJsonValue(QStringLiteral("12"))), std::nullopt);
    // 0xFFFFFFF0 + 0x20 is 0x100000010; dropping the carry above 32 bits leaves 0x10.
    EXPECT_EQ(addChecksums(0xFFFFFFF0u, 0x20u), 0x10u);
}

TEST(SyncLineTest, ReadsEveryLineKind)
{
    // The op id is the largest 64-bit value and travels as a string, since a JSON number held as a
    // double is exact only up to 2^53. The checksum -2 must come out as 0xFFFFFFFE.
    const SyncLine checkpoint = parseSyncLine(R"({"checkpoint":{"last_op_id":"18446744073709551615","write_checkpoint":"7",
        "buckets":[{"bucket":"user[\"u1\"]","checksum":-2,"count":3,"priority":1}]}})");
    const auto* cp = std::get_if<SyncCheckpoint>(&checkpoint);
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->lastOpId, 18446744073709551615ull);
    EXPECT_EQ(cp->writeCheckpoint, 7u);
    ASSERT_EQ(cp->buckets.size(), 1);
    EXPECT_EQ(cp->buckets[0], (BucketChecksum{QStringLiteral("user[\"u1\"]"), 0xFFFFFFFEu, 3, 1}));

    const SyncLine diff = parseSyncLine(R"({"checkpoint_diff":{"last_op_id":"9","updated_buckets":[{"bucket":"b","checksum":5}],"removed_buckets":["old"]}})");
    const auto* d = std::get_if<SyncCheckpointDiff>(&diff);
    ASSERT_NE(d, nullptr);
    // The bucket in the diff names no priority, so the parser's default of 3 shows here.
    EXPECT_EQ(d->updatedBuckets[0].priority, 3);
    EXPECT_EQ(d->removedBuckets, QStringList{QStringLiteral("old")});
    EXPECT_FALSE(d->writeCheckpoint.has_value());

    const SyncLine data = parseSyncLine(R"({"data":{"bucket":"b","has_more":false,"after":"0","next_after":"3","data":[
        {"op_id":"1","op":"PUT","object_type":"tasks","object_id":"t1","data":"{\"title\":\"A\"}","checksum":10},
        {"op_id":"2","op":"REMOVE","object_type":"tasks","object_id":"t1","checksum":11},
        {"op_id":"3","op":"CLEAR","checksum":4294967295}]}})");
    const auto* line = std::get_if<SyncDataLine>(&data);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->ops.size(), 3);
    EXPECT_EQ(line->ops[0].data, QByteArray("{\"title\":\"A\"}"));
    EXPECT_EQ(line->ops[1].op, OplogEntry::Op::Remove);
    EXPECT_FALSE(line->ops[1].data.has_value());
    EXPECT_EQ(line->ops[2].checksum, 0xFFFFFFFFu);
    EXPECT_EQ(line->nextAfter, 3u);

    // std::get throws when the variant holds another alternative, so these one-liners check the
    // line's kind as well as its value.
    EXPECT_EQ(std::get<SyncCheckpointComplete>(parseSyncLine(R"({"checkpoint_complete":{"last_op_id":"9"}})")).lastOpId, 9u);
    const auto partial = std::get<SyncPartialCheckpointComplete>(parseSyncLine(R"({"partial_checkpoint_complete":{"last_op_id":"9","priority":1}})"));
    EXPECT_EQ(partial.priority, 1);
    EXPECT_EQ(std::get<SyncTokenExpiresIn>(parseSyncLine(R"({"token_expires_in":25})")).seconds, 25);
    EXPECT_EQ(std::get<SyncUnknownLine>(parseSyncLine(R"({"something_new":{}})")).key, QStringLiteral("something_new"));
}

TEST(SyncLineTest, MalformedLinesAreRefused)
{
    // Valid JSON is not enough: the PUT below is refused for having no data, while the REMOVE in
    // the test above is accepted without it.
    for (const char* line : {
             "not json",
             "[1,2]",
             R"({"checkpoint":{"buckets":[]}})",
             R"({"checkpoint":{"last_op_id":"x","buckets":[]}})",
             R"({"checkpoint":{"last_op_id":"1","buckets":[{"bucket":"b"}]}})",
             R"({"data":{"bucket":"b","data":[{"op_id":"1","op":"PUT","object_type":"tasks","object_id":"t","checksum":1}]}})",
             R"({"data":{"bucket":"b","data":[{"op_id":"1","op":"FROB","checksum":1}]}})",
             R"({"data":{"data":[]}})",
             R"({"token_expires_in":"soon"})",
         }) {
        SCOPED_TRACE(line);
        EXPECT_THROW(parseSyncLine(line), SyncProtocolError);
    }
}

} // namespace
} // namespace korvane
