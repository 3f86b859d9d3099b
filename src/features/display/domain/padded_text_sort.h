#pragma once

#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

namespace korvane {

// A text in a buffer of padded texts (see padded_units.h), with a number of the
// caller's that breaks ties.
struct PaddedText
{
    quint32 offset;
    quint32 padded;
    quint32 length;
    quint32 tag;
};

// Appends `text` lower-cased to `buffer`, padded with zero units to a whole number
// of four (at least four), and returns where it stands.
PaddedText appendPaddedLowerCase(std::u16string& buffer, const QString& text, quint32 tag);

// Sorts the texts by their code units, a beginning before what it begins, then by
// length and then by tag: the order of comparePaddedUnits, the length and the tag in
// turn. Texts that share a long beginning are compared past it once per group, not
// once per comparison.
void sortPaddedTexts(std::vector<PaddedText>& texts, const char16_t* buffer);

} // namespace korvane
