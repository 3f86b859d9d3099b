/*
 * Turns one line of the sync stream into the SyncLine alternative that matches its top-level key.
 * parseSyncLine() tests the known keys in a fixed order and hands the nested values to the small
 * readers above it. A required value that is missing or unusable ends in fail(), whose exception
 * abandons the whole line, so a caller gets a complete result or none. Some lesser fields fall
 * back to a default instead. Nothing is remembered between lines.
 */
#include "database/sync/sync_line.h"

#include "database/sync/sync_checksum.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvane {

namespace {

// Being noreturn lets callers dereference an optional right after the check and lets readOp() end
// without a return.
[[noreturn]] void fail(const QString& what)
{
    throw SyncProtocolError(QString(QStringLiteral("sync stream: ") + what).toStdString());
}

// An absent key yields an undefined value, which parseOpId() rejects, so missing and malformed ids
// share one error.
quint64 requireOpId(const QJsonObject& object, const QString& key)
{
    const std::optional<quint64> id = parseOpId(object.value(key));
    if (!id)
        fail(QStringLiteral("missing or bad \"%1\"").arg(key));
    return *id;
}

// Absent and null both mean that there is no id, but a value that is present must be readable:
// null gives nullopt, "abc" throws.
std::optional<quint64> optionalOpId(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const std::optional<quint64> id = parseOpId(value);
    if (!id)
        fail(QStringLiteral("bad \"%1\"").arg(key));
    return id;
}

QJsonObject requireObject(const QJsonValue& value, const QString& what)
{
    if (!value.isObject())
        fail(what + QStringLiteral(" is not an object"));
    return value.toObject();
}

quint32 requireChecksum(const QJsonObject& object)
{
    const std::optional<quint32> checksum = checksumFromJson(object.value(QStringLiteral("checksum")));
    // Tests whether a checksum was read, not its value, so 0 passes.
    if (!checksum)
        fail(QStringLiteral("missing or bad checksum"));
    return *checksum;
}

QList<BucketChecksum> readBuckets(const QJsonValue& value)
{
    if (!value.isArray())
        fail(QStringLiteral("bucket list is not an array"));
    QList<BucketChecksum> buckets;
    for (const QJsonValue& item : value.toArray()) {
        const QJsonObject object = requireObject(item, QStringLiteral("bucket"));
        BucketChecksum bucket;
        bucket.bucket = object.value(QStringLiteral("bucket")).toString();
        // toString() gives an empty string for a missing or non-string name, so this one check
        // covers those cases too.
        if (bucket.bucket.isEmpty())
            fail(QStringLiteral("bucket without a name"));
        bucket.checksum = requireChecksum(object);
        // Neither field is required: a missing count reads as 0, and a priority that is missing or
        // not a whole number reads as 3.
        bucket.count = object.value(QStringLiteral("count")).toInteger();
        bucket.priority = object.value(QStringLiteral("priority")).toInt(3);
        buckets.append(bucket);
    }
    return buckets;
}

// The match is case-sensitive. A missing op arrives as an empty string and fails like an unknown
// one.
OplogEntry::Op readOp(const QString& op)
{
    if (op == QLatin1String("PUT"))
        return OplogEntry::Op::Put;
    if (op == QLatin1String("REMOVE"))
        return OplogEntry::Op::Remove;
    if (op == QLatin1String("MOVE"))
        return OplogEntry::Op::Move;
    if (op == QLatin1String("CLEAR"))
        return OplogEntry::Op::Clear;
    fail(QStringLiteral("unknown op \"%1\"").arg(op));
}

OplogEntry readOplogEntry(const QJsonObject& object)
{
    OplogEntry entry;
    entry.opId = requireOpId(object, QStringLiteral("op_id"));
    entry.op = readOp(object.value(QStringLiteral("op")).toString());
    entry.checksum = requireChecksum(object);
    // MOVE and CLEAR entries keep these fields empty, even if the line carries them. An empty
    // subkey is accepted for PUT and REMOVE, an empty type or id is not.
    if (entry.op == OplogEntry::Op::Put || entry.op == OplogEntry::Op::Remove) {
        entry.objectType = object.value(QStringLiteral("object_type")).toString();
        entry.objectId = object.value(QStringLiteral("object_id")).toString();
        entry.subkey = object.value(QStringLiteral("subkey")).toString();
        if (entry.objectType.isEmpty() || entry.objectId.isEmpty())
            fail(QStringLiteral("op without object_type or object_id"));
    }
    // The row may come as JSON text or as a nested object; "{\"a\":1}" and {"a":1} both end up as
    // the bytes {"a":1}. Text is kept as sent and not parsed here, while an object is serialised
    // again and may differ from the stream in spacing and key order.
    if (entry.op == OplogEntry::Op::Put) {
        const QJsonValue data = object.value(QStringLiteral("data"));
        if (data.isString())
            entry.data = data.toString().toUtf8();
        else if (data.isObject())
            entry.data = QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact);
        else
            fail(QStringLiteral("PUT without data"));
    }
    return entry;
}

SyncDataLine readData(const QJsonObject& object)
{
    SyncDataLine line;
    line.bucket = object.value(QStringLiteral("bucket")).toString();
    if (line.bucket.isEmpty())
        fail(QStringLiteral("data without a bucket"));
    line.hasMore = object.value(QStringLiteral("has_more")).toBool();
    line.nextAfter = optionalOpId(object, QStringLiteral("next_after"));
    const QJsonValue ops = object.value(QStringLiteral("data"));
    // An empty array is fine and gives a line without ops; only a missing or differently typed
    // list fails.
    if (!ops.isArray())
        fail(QStringLiteral("data without an op list"));
    for (const QJsonValue& op : ops.toArray())
        line.ops.append(readOplogEntry(requireObject(op, QStringLiteral("op"))));
    return line;
}

} // namespace

// The string form covers the full unsigned range up to 18446744073709551615; one more overflows
// and gives nullopt.
std::optional<quint64> parseOpId(const QJsonValue& value)
{
    if (value.isString()) {
        bool ok = false;
        const quint64 id = value.toString().toULongLong(&ok);
        return ok ? std::optional<quint64>(id) : std::nullopt;
    }
    // The round trip through qint64 rejects fractions: 2.5 becomes 2 and no longer matches. The
    // result is taken with toInteger() because a double is exact only up to 2^53 and would turn
    // 9007199254740993 into 9007199254740992.
    if (value.isDouble() && value.toDouble() >= 0 && value.toDouble() == double(qint64(value.toDouble())))
        return quint64(value.toInteger());
    return std::nullopt;
}

SyncLine parseSyncLine(const QByteArray& line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        fail(QStringLiteral("not a JSON object: ") + error.errorString());
    const QJsonObject root = document.object();

    // Undefined means the key is absent. A key that is present with null still enters its branch,
    // so {"checkpoint":null} throws instead of passing as an unknown line.
    if (const QJsonValue value = root.value(QStringLiteral("checkpoint")); !value.isUndefined()) {
        const QJsonObject object = requireObject(value, QStringLiteral("checkpoint"));
        // The values are matched to the struct's fields by position, so this order must follow the
        // declaration of SyncCheckpoint.
        return SyncCheckpoint{requireOpId(object, QStringLiteral("last_op_id")),
                              optionalOpId(object, QStringLiteral("write_checkpoint")),
                              readBuckets(object.value(QStringLiteral("buckets")))};
    }
    if (const QJsonValue value = root.value(QStringLiteral("checkpoint_diff")); !value.isUndefined()) {
        const QJsonObject object = requireObject(value, QStringLiteral("checkpoint_diff"));
        SyncCheckpointDiff diff;
        diff.lastOpId = requireOpId(object, QStringLiteral("last_op_id"));
        diff.writeCheckpoint = optionalOpId(object, QStringLiteral("write_checkpoint"));
        diff.updatedBuckets = readBuckets(object.value(QStringLiteral("updated_buckets")));
        // This list may be missing, which reads as no removals, whereas readBuckets() insists on
        // an array for updated_buckets.
        for (const QJsonValue& removed : object.value(QStringLiteral("removed_buckets")).toArray())
            diff.removedBuckets.append(removed.toString());
        return diff;
    }
    if (const QJsonValue value = root.value(QStringLiteral("data")); !value.isUndefined())
        return readData(requireObject(value, QStringLiteral("data")));
    if (const QJsonValue value = root.value(QStringLiteral("checkpoint_complete")); !value.isUndefined()) {
        const QJsonObject object = requireObject(value, QStringLiteral("checkpoint_complete"));
        return SyncCheckpointComplete{requireOpId(object, QStringLiteral("last_op_id"))};
    }
    if (const QJsonValue value = root.value(QStringLiteral("partial_checkpoint_complete")); !value.isUndefined()) {
        const QJsonObject object = requireObject(value, QStringLiteral("partial_checkpoint_complete"));
        return SyncPartialCheckpointComplete{requireOpId(object, QStringLiteral("last_op_id")),
                                             object.value(QStringLiteral("priority")).toInt()};
    }
    if (const QJsonValue value = root.value(QStringLiteral("token_expires_in")); !value.isUndefined()) {
        if (!value.isDouble())
            fail(QStringLiteral("bad token_expires_in"));
        return SyncTokenExpiresIn{value.toInteger()};
    }
    // keys() is sorted, so the reported key is the alphabetically first one, not the first in the
    // line: {"b":1,"a":2} reports a. An empty object reports an empty key.
    return SyncUnknownLine{root.isEmpty() ? QString() : root.keys().first()};
}

} // namespace korvane
