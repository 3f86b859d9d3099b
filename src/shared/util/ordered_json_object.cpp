/*
 * Writes JSON text whose object members keep the order in which they were inserted. Each value is
 * encoded on insertion and stored in m_members as finished text, so toJson() encodes just the keys
 * and joins the pieces. A nested ordered object is therefore a snapshot: later changes to it do
 * not reach the outer one. A plain QJsonObject inside a value is written in that object's own
 * iteration order.
 */
#include "shared/util/ordered_json_object.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>

#include <cmath>
#include <stdexcept>

namespace korvane {

namespace {

QString unicodeEscape(char16_t unit)
{
    return QStringLiteral("\\u%1").arg(uint(unit), 4, 16, QLatin1Char('0'));
}

QString encodeNumber(const QJsonValue& value)
{
    // Qt keeps integers apart from doubles; an integer is written as digits.
    const QVariant variant = value.toVariant();
    // Going through double would lose digits above 2^53: 9007199254740993 would come out as
    // 9007199254740992.
    if (variant.typeId() == QMetaType::LongLong || variant.typeId() == QMetaType::Int)
        return QString::number(variant.toLongLong());
    const double number = value.toDouble();
    // JSON has no form for NaN or infinity, so encoding stops here instead of producing invalid
    // text.
    if (!std::isfinite(number))
        throw std::invalid_argument("a JSON number must be finite");
    // Gives the fewest digits that read back as the same double, so 0.1 stays "0.1".
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

} // namespace

QString encodeJsonString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        switch (unit) {
        // Each "continue" belongs to the for loop and skips the code after the switch; with
        // "break" the raw unit would be appended as well.
        case u'"': out += QLatin1String("\\\""); continue;
        case u'\\': out += QLatin1String("\\\\"); continue;
        case u'\b': out += QLatin1String("\\b"); continue;
        case u'\f': out += QLatin1String("\\f"); continue;
        case u'\n': out += QLatin1String("\\n"); continue;
        case u'\r': out += QLatin1String("\\r"); continue;
        case u'\t': out += QLatin1String("\\t"); continue;
        default: break;
        }
        // The control characters without a short escape may not stand raw in a JSON string: unit 1
        // is written as a backslash, "u" and 0001.
        if (unit < 0x20) {
            out += unicodeEscape(unit);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            out += text.at(i);
            // Steps over the low half too; otherwise the next round would take it for a lone
            // surrogate and escape it.
            out += text.at(++i);
        } else if (QChar::isSurrogate(unit)) {
            // A lone half of a pair has no UTF-8 form; the escape keeps it intact.
            out += unicodeEscape(unit);
        } else {
            out += QChar(unit);
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString encodeJsonValue(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    // An undefined value does not drop its member: the key stays, with null.
    case QJsonValue::Undefined:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return encodeNumber(value);
    case QJsonValue::String:
        return encodeJsonString(value.toString());
    case QJsonValue::Array: {
        QStringList items;
        for (const QJsonValue& item : value.toArray())
            items << encodeJsonValue(item);
        return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        QStringList members;
        for (auto it = object.begin(); it != object.end(); ++it)
            members << encodeJsonString(it.key()) + QLatin1Char(':') + encodeJsonValue(it.value());
        return QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    }
    return QStringLiteral("null");
}

OrderedJsonObject& OrderedJsonObject::insert(const QString& key, const QJsonValue& value)
{
    // Encoding comes before any change to the members, so a number that makes it throw leaves the
    // object as it was.
    insertEncoded(key, encodeJsonValue(value));
    return *this;
}

OrderedJsonObject& OrderedJsonObject::insert(const QString& key, const OrderedJsonObject& value)
{
    insertEncoded(key, value.toJson());
    return *this;
}

void OrderedJsonObject::insertEncoded(const QString& key, const QString& encoded)
{
    for (auto& member : m_members) {
        if (member.first == key) {
            // A repeated key takes the new value but keeps its old place: inserting a, b and a
            // again leaves the order a, b.
            member.second = encoded;
            return;
        }
    }
    m_members.append({key, encoded});
}

void OrderedJsonObject::remove(const QString& key)
{
    m_members.removeIf([&](const auto& member) { return member.first == key; });
}

bool OrderedJsonObject::contains(const QString& key) const
{
    for (const auto& member : m_members) {
        if (member.first == key)
            return true;
    }
    return false;
}

QStringList OrderedJsonObject::keys() const
{
    QStringList keys;
    for (const auto& member : m_members)
        keys << member.first;
    return keys;
}

QString OrderedJsonObject::toJson() const
{
    QString out = QStringLiteral("{");
    for (qsizetype i = 0; i < m_members.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += encodeJsonString(m_members.at(i).first);
        out += QLatin1Char(':');
        out += m_members.at(i).second;
    }
    return out + QLatin1Char('}');
}

} // namespace korvane
