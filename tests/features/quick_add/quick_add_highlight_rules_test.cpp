/*
 * Checks which stretches of a typed line are coloured and as what kind. The tables name the
 * painted words instead of offsets; rangesOf looks the words up in the line, and expectHighlights
 * compares the resulting list with what the rules return. The lists are compared whole, so a
 * missing, extra, shifted or misordered range fails the case. The last test covers the colour that
 * belongs to a kind.
 */
#include "features/quick_add/domain/quick_add_highlight_rules.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <ostream>

namespace korvane {

// GoogleTest finds this through the namespace of its argument, so it has to stay outside the
// unnamed namespace below.
void PrintTo(const QuickAddHighlightRange& range, std::ostream* os)
{
    // Indexed by the number behind the kind, so the names must keep the order of the enum, and a
    // new kind needs an entry here or the lookup runs past the end.
    static const char* const kNames[] = {"date", "priority", "project", "section", "label", "assignee", "recurrence"};
    *os << '[' << range.start << ", " << range.end << ") " << kNames[int(range.kind)];
}

namespace {

using namespace Qt::StringLiterals;
using Kind = QuickAddHighlightKind;

struct Painted
{
    const char* text; // the painted words, in order
    Kind kind;
};

struct HighlightCase
{
    const char* line;
    // Left empty when nothing in the line may be coloured.
    std::vector<Painted> painted;
};

// Finds each painted text in order, so the tables stay readable.
std::vector<QuickAddHighlightRange> rangesOf(const QString& line, const std::vector<Painted>& painted)
{
    std::vector<QuickAddHighlightRange> ranges;
    // The search resumes after the previous match, so entries must be listed in line order, and a
    // repeated word is matched to its next occurrence.
    qsizetype from = 0;
    for (const Painted& p : painted) {
        const QString text = QString::fromUtf8(p.text);
        const qsizetype start = line.indexOf(text, from);
        EXPECT_GE(start, 0) << p.text;
        // The end is exclusive and offsets count QString units, not UTF-8 bytes: "каждый пн" at
        // the start of a line is [0, 9).
        ranges.push_back({int(start), int(start + text.size()), p.kind});
        from = start + text.size();
    }
    return ranges;
}

void expectHighlights(const std::vector<HighlightCase>& cases)
{
    for (const HighlightCase& c : cases) {
        SCOPED_TRACE(c.line);
        const QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(QuickAddHighlightRules::ranges(line), rangesOf(line, c.painted));
    }
}

// A longer phrase is painted as one range instead of being cut into its parts: "пн" inside "каждый
// пн" gets no date range of its own, and the section in "#Работа/Идеи" stays within the project.
// Phrases that merely follow each other, as in the last row, remain two ranges.
TEST(QuickAddHighlightRules, EarlierRulesWinOverlaps)
{
    expectHighlights({
        {"каждый пн", {{"каждый пн", Kind::Recurrence}}},
        {"Йога по пн, ср", {{"по пн, ср", Kind::Recurrence}}},
        {"до завтра 18:00", {{"до завтра 18:00", Kind::Date}}},
        {"напомни завтра в 9:00", {{"напомни завтра в 9:00", Kind::Date}}},
        {"до 18:00 завтра", {{"до 18:00 завтра", Kind::Date}}},
        {"#Работа/Идеи", {{"#Работа/Идеи", Kind::Project}}},
        {"пн ср", {{"пн ср", Kind::Recurrence}}},
        {"каждые 2 недели через 3 дня", {{"каждые 2 недели", Kind::Recurrence}, {"через 3 дня", Kind::Date}}},
    });
}

// Ranges come back by position in the line, not grouped by kind. Without a leading "до", "завтра"
// and "18:30" are two date ranges.
TEST(QuickAddHighlightRules, PaintsEveryKindInTextOrder)
{
    expectHighlights({
        {"Купить молоко завтра 18:30 p1 #Дом @магазин +Анна /Полка",
         {{"завтра", Kind::Date},
          {"18:30", Kind::Date},
          {"p1", Kind::Priority},
          {"#Дом", Kind::Project},
          {"@магазин", Kind::Label},
          {"+Анна", Kind::Assignee},
          {"/Полка", Kind::Section}}},
        {"Встреча в пятницу at 10:30 next mon", {{"в пятницу", Kind::Date}, {"at 10:30", Kind::Date}, {"next mon", Kind::Date}}},
        {"Отпуск 2025-07-01 или 1.7.25 или 20 мая", {{"2025-07-01", Kind::Date}, {"1.7.25", Kind::Date}, {"20 мая", Kind::Date}}},
        {"Звонок вечером через неделю", {{"вечером", Kind::Date}, {"через неделю", Kind::Date}}},
    });
}

TEST(QuickAddHighlightRules, LeavesMarkersBeforeDigitsAndPlainTextAlone)
{
    expectHighlights({
        {"/5 +7 p5 # @", {}},
        {"Просто слова без примет", {}},
        {"", {}},
        {"снова по-прежнему", {}},
    });
}

TEST(QuickAddHighlightRules, CyrillicCapitalsYoAndNoBreakSpaces)
{
    // The bytes c2 a0 are a no-break space in UTF-8. The literal is split before "18:00" because a
    // hex escape takes in all hex digits that follow it.
    expectHighlights({
        {"КАЖДЫЙ ПН", {{"КАЖДЫЙ ПН", Kind::Recurrence}}},
        {"ДО ЗАВТРА", {{"ДО ЗАВТРА", Kind::Date}}},
        {"Звонок ДНЁМ", {{"ДНЁМ", Kind::Date}}},
        {"Отчёт P2", {{"P2", Kind::Priority}}},
        {"до\xc2\xa0завтра\xc2\xa0" "18:00", {{"до\xc2\xa0завтра\xc2\xa0" "18:00", Kind::Date}}},
        {"@дом\xc2\xa0#Работа", {{"@дом", Kind::Label}, {"#Работа", Kind::Project}}},
        {"Отчёт\xc2\xa0/Идеи", {{"/Идеи", Kind::Section}}},
        // Cyrillic endings belong to the word: the whole word is painted.
        {"понедельник", {{"понедельник", Kind::Date}}},
        {"понедельника", {{"понедельника", Kind::Date}}},
        {"Отчёт 20 января", {{"20 января", Kind::Date}}},
        {"до понедельника", {{"до понедельника", Kind::Date}}},
        // Letters glued to a word are part of it, in any script.
        {"завтрашний p1x яp1", {}},
    });
}

TEST(QuickAddHighlightRules, ColoursPerKind)
{
    using Role = QuickAddHighlightColourRole;
    // Some kinds name just a role, while others pair the Fixed role with a value of their own; the
    // comparison covers both parts.
    EXPECT_EQ(QuickAddHighlightRules::colour(Kind::Date), (QuickAddHighlightColour{Role::Accent}));
    EXPECT_EQ(QuickAddHighlightRules::colour(Kind::Section), (QuickAddHighlightColour{Role::Info}));
    EXPECT_EQ(QuickAddHighlightRules::colour(Kind::Label), (QuickAddHighlightColour{Role::Fixed, 0xFFA978FF}));
    EXPECT_EQ(QuickAddHighlightRules::colour(Kind::Assignee), (QuickAddHighlightColour{Role::Fixed, 0xFFFF8A4D}));
}

} // namespace
} // namespace korvane
