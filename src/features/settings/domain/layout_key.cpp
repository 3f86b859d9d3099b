/*
 * Maps a character key id through a fixed table, so that the same physical key gives one id on
 * either layout, and returns an id the table lacks unchanged.
 */
#include "features/settings/domain/layout_key.h"

#include <array>
#include <utility>

namespace korvane {

namespace {

// Russian layout character → the unshifted Latin character of the same key.
constexpr std::array<std::pair<char16_t, char16_t>, 33> kRussianToLatin{{
    {u'й', u'q'}, {u'ц', u'w'}, {u'у', u'e'}, {u'к', u'r'}, {u'е', u't'}, {u'н', u'y'}, {u'г', u'u'},
    {u'ш', u'i'}, {u'щ', u'o'}, {u'з', u'p'}, {u'х', u'['}, {u'ъ', u']'}, {u'ф', u'a'}, {u'ы', u's'},
    {u'в', u'd'}, {u'а', u'f'}, {u'п', u'g'}, {u'р', u'h'}, {u'о', u'j'}, {u'л', u'k'}, {u'д', u'l'},
    {u'ж', u';'}, {u'э', u'\''}, {u'я', u'z'}, {u'ч', u'x'}, {u'с', u'c'}, {u'м', u'v'}, {u'и', u'b'},
    {u'т', u'n'}, {u'ь', u'm'}, {u'б', u','}, {u'ю', u'.'}, {u'ё', u'`'},
}};

} // namespace

qint64 latinLayoutKeyId(qint64 keyId)
{
    // The table holds lower-case letters only, so the id must be lower-case already, as
    // characterKeyId() makes it: "Л" would come back unchanged.
    for (const auto& [russian, latin] : kRussianToLatin) {
        if (keyId == qint64(russian))
            return qint64(latin);
    }
    return keyId;
}

} // namespace korvane
