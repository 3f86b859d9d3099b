#include "features/display/domain/padded_text_sort.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using namespace korvane;

namespace {

// Texts laid end to end, each padded with zeros to a whole number of four units.
struct PaddedBuffer
{
    std::u16string units;
    std::vector<PaddedText> texts;
    std::vector<std::u16string> plain;

    void add(const std::u16string& text)
    {
        const quint32 offset = quint32(units.size());
        units += text;
        const size_t padded = std::max<size_t>(4, (text.size() + 3) / 4 * 4);
        units.resize(offset + padded, u'\0');
        texts.push_back({offset, quint32(padded), quint32(text.size()), quint32(plain.size())});
        plain.push_back(text);
    }
};

// Many texts sharing long beginnings, beginnings of one another, empty ones and ones
// holding zero units: the order is the plain one of the texts (a beginning first),
// and equal texts keep their tags' order.
TEST(PaddedTextSort, EqualsThePlainStableOrder)
{
    const std::u16string starts[] = {u"", u"задача номер ", u"позвонить маме ", u"z"};
    const std::u16string pieces[] = {u"1", u"10", u"2", u"я", std::u16string(1, u'\0'), u"ё", u"abcd", u"\uFFFF", u""};
    QRandomGenerator random(3);
    for (const size_t count : {size_t(0), size_t(1), size_t(15), size_t(17), size_t(2000)}) {
        SCOPED_TRACE(count);
        PaddedBuffer buffer;
        for (size_t i = 0; i < count; ++i) {
            std::u16string text = starts[random.bounded(int(std::size(starts)))];
            for (int n = random.bounded(5); n > 0; --n)
                text += pieces[random.bounded(int(std::size(pieces)))];
            buffer.add(text);
        }
        std::vector<quint32> expected(count);
        for (quint32 i = 0; i < count; ++i)
            expected[i] = i;
        std::stable_sort(expected.begin(), expected.end(),
                         [&](quint32 a, quint32 b) { return buffer.plain[a] < buffer.plain[b]; });
        sortPaddedTexts(buffer.texts, buffer.units.data());
        std::vector<quint32> sorted;
        for (const PaddedText& text : buffer.texts)
            sorted.push_back(text.tag);
        ASSERT_EQ(sorted, expected);
    }
}

} // namespace
