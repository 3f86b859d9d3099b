/*
 * Checks the small Markdown reader from whole text down to single values: how lines become blocks,
 * how the text of a block becomes formatted spans, which link targets are accepted, and what
 * one-line preview a note gets. The two helpers flatten the parsed structures into lists of short
 * strings, so a case states its expected result as plain text and a failure prints readably.
 * Tables hold the inputs with their results, and each loop feeds the cases one at a time to the
 * parser. No state passes between tests.
 */
#include "features/project_info/domain/simple_markdown.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

using Kind = MarkdownBlockKind;

// A compact picture of blocks: "h1:Title", "p:text", "ul:item", "ol1:item".
QStringList shapeOf(const QList<MarkdownBlock>& blocks)
{
    QStringList shape;
    for (const MarkdownBlock& block : blocks) {
        QString text;
        // Formatting is dropped here: the texts of the spans are simply joined. A bold start
        // therefore shows as plain text, and "**жирный** текст" becomes "p:жирный текст". Bold and
        // italic are judged by spansOf instead.
        for (const MarkdownSpan& span : block.spans)
            text += span.text;
        QString kind;
        switch (block.kind) {
        case Kind::Paragraph: kind = QStringLiteral("p"); break;
        case Kind::Heading1: kind = QStringLiteral("h1"); break;
        case Kind::Heading2: kind = QStringLiteral("h2"); break;
        case Kind::Heading3: kind = QStringLiteral("h3"); break;
        case Kind::Bullet: kind = QStringLiteral("ul"); break;
        // An ordered block without a number would read "ol0". No case expects that, so a number
        // the parser left out fails the comparison instead of passing unnoticed.
        case Kind::Ordered: kind = QStringLiteral("ol") + QString::number(block.number.value_or(0)); break;
        }
        shape.append(kind + QLatin1Char(':') + text);
    }
    return shape;
}

// Spans as "plain", "*bold*"-style tags: b:, i:, c:, link:(url).
QStringList spansOf(const QList<MarkdownSpan>& spans)
{
    QStringList out;
    for (const MarkdownSpan& span : spans) {
        // The first match decides the tag, so a span carrying two marks would show just the
        // earlier one in this order: bold, italic, code, link. A plain span gets no prefix.
        if (span.bold)
            out.append(QStringLiteral("b:") + span.text);
        else if (span.italic)
            out.append(QStringLiteral("i:") + span.text);
        else if (span.code)
            out.append(QStringLiteral("c:") + span.text);
        else if (span.url)
            out.append(QStringLiteral("a:") + span.text + QStringLiteral("->") + *span.url);
        else
            out.append(span.text);
    }
    return out;
}

// Each case is one rule for cutting text into blocks, compared as a whole list, so a surplus block
// fails as surely as a lost one.
TEST(SimpleMarkdown, BlocksFollowTheLineRules)
{
    struct Case
    {
        const char* name;
        QString text;
        QStringList shape;
    };
    // The numbers written in the text are ignored and items are counted: "3. a", "7. b", blank
    // line, "9. c" gives 1, 2 and then 1 again. A blank line, a bullet or a heading restarts the
    // count, while a paragraph between two items does not. A marker needs white space after it, a
    // number of four digits is no marker, and a heading has at most three hashes.
    const QList<Case> cases{
        {"empty", QString(), {}},
        {"blank lines only", QStringLiteral("  \n\t\n"), {}},
        {"two lines join", QStringLiteral("первая\nвторая"), {QStringLiteral("p:первая вторая")}},
        {"blank line splits", QStringLiteral("a\n\nb"), {QStringLiteral("p:a"), QStringLiteral("p:b")}},
        {"CR LF lines", QStringLiteral("a\r\nb\r\n"), {QStringLiteral("p:a b")}},
        {"hash glued to word", QStringLiteral("#тег"), {QStringLiteral("p:#тег")}},
        {"four hashes", QStringLiteral("#### слово"), {QStringLiteral("p:#### слово")}},
        {"three hashes", QStringLiteral("### слово"), {QStringLiteral("h3:слово")}},
        {"heading levels", QStringLiteral("# A\n## B"), {QStringLiteral("h1:A"), QStringLiteral("h2:B")}},
        {"heading ends paragraph", QStringLiteral("текст\n# Заголовок\nещё"),
         {QStringLiteral("p:текст"), QStringLiteral("h1:Заголовок"), QStringLiteral("p:ещё")}},
        {"numbers are counted", QStringLiteral("3. a\n7. b\n\n9. c"),
         {QStringLiteral("ol1:a"), QStringLiteral("ol2:b"), QStringLiteral("ol1:c")}},
        {"paragraph keeps numbering", QStringLiteral("1. a\nтекст\n2. b"),
         {QStringLiteral("ol1:a"), QStringLiteral("p:текст"), QStringLiteral("ol2:b")}},
        {"bullet restarts numbering", QStringLiteral("1. a\n- x\n2. b"),
         {QStringLiteral("ol1:a"), QStringLiteral("ul:x"), QStringLiteral("ol1:b")}},
        {"heading restarts numbering", QStringLiteral("1. a\n# h\n2. b"),
         {QStringLiteral("ol1:a"), QStringLiteral("h1:h"), QStringLiteral("ol1:b")}},
        {"four digits", QStringLiteral("2026. год"), {QStringLiteral("p:2026. год")}},
        {"parenthesis marker", QStringLiteral("1) пункт"), {QStringLiteral("ol1:пункт")}},
        {"hyphen glued", QStringLiteral("-слово"), {QStringLiteral("p:-слово")}},
        {"bullet markers", QStringLiteral("- a\n* b\n+ c"),
         {QStringLiteral("ul:a"), QStringLiteral("ul:b"), QStringLiteral("ul:c")}},
        {"indented item", QStringLiteral("    - вложенный"), {QStringLiteral("ul:вложенный")}},
        {"bold line is no item", QStringLiteral("**жирный** текст"), {QStringLiteral("p:жирный текст")}},
        {"quote and rule are text", QStringLiteral("> цитата\n---"), {QStringLiteral("p:> цитата ---")}},
        // U+2028 inside the item's text: no rule matches, so it is paragraph text.
        {"line separator after marker", QStringLiteral("- a") + QChar(0x2028) + QStringLiteral("b"),
         {QStringLiteral("p:- a") + QChar(0x2028) + QStringLiteral("b")}},
        // U+2028 inside the marker's white space is consumed by it.
        {"line separator as marker space", QStringLiteral("-") + QChar(0x2028) + QStringLiteral("b"),
         {QStringLiteral("ul:b")}},
        // NEL is trimmed but is no white space after a marker.
        {"NEL after marker", QStringLiteral("-") + QChar(0x85) + QStringLiteral("b"),
         {QStringLiteral("p:-") + QChar(0x85) + QStringLiteral("b")}},
        {"NEL and BOM are trimmed", QChar(0xFEFF) + QStringLiteral("a") + QChar(0x85), {QStringLiteral("p:a")}},
    };
    for (const Case& c : cases) {
        // The trace adds the case name to a failure, which would otherwise point at the same line
        // for the whole table.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shapeOf(parseSimpleMarkdown(c.text)), c.shape);
    }
}

// Inside one run the other marks are ordinary characters, so the result is a flat list and no span
// holds another.
TEST(SimpleMarkdown, InlineRunsNeverNest)
{
    struct Case
    {
        const char* name;
        QString text;
        QStringList spans;
    };
    // In "**a*" the bold is not closed, so the first asterisk stays text and the rest reads as
    // italic "a". A link target ends at the first closing parenthesis: "[x](javascript:alert(1))"
    // has the target "javascript:alert(1", which is refused, so the label "x" stays as plain text
    // and the last parenthesis follows as its own span. Empty text gives one empty span, whereas
    // the block parser gives no block for it.
    const QList<Case> cases{
        {"empty", QString(), {QString()}},
        {"bold between words", QStringLiteral("до **жирно** после"),
         {QStringLiteral("до "), QStringLiteral("b:жирно"), QStringLiteral(" после")}},
        {"empty code", QStringLiteral("``"), {QStringLiteral("``")}},
        {"four asterisks", QStringLiteral("****"), {QStringLiteral("****")}},
        {"unclosed italic", QStringLiteral("**a*"), {QStringLiteral("*"), QStringLiteral("i:a")}},
        {"bold inside code", QStringLiteral("`**x**`"), {QStringLiteral("c:**x**")}},
        {"code inside bold", QStringLiteral("**`x`**"), {QStringLiteral("b:`x`")}},
        {"italic", QStringLiteral("*курсив*"), {QStringLiteral("i:курсив")}},
        {"backslash is plain", QStringLiteral("\\*a*"), {QStringLiteral("\\"), QStringLiteral("i:a")}},
        {"link", QStringLiteral("[сайт](https://example.com)"),
         {QStringLiteral("a:сайт->https://example.com")}},
        {"empty label shows target", QStringLiteral("[](https://example.com/a)"),
         {QStringLiteral("a:https://example.com/a->https://example.com/a")}},
        {"refused target keeps label", QStringLiteral("[x](javascript:alert(1))"),
         {QStringLiteral("x"), QStringLiteral(")")}},
        {"parenthesis ends target", QStringLiteral("[w](https://e.com/a_(b))"),
         {QStringLiteral("a:w->https://e.com/a_(b"), QStringLiteral(")")}},
        {"no white space in target", QStringLiteral("[a](https://e.com b)"), {QStringLiteral("[a](https://e.com b)")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spansOf(parseInlineMarkdown(c.text)), c.spans);
    }
}

// The lines of a paragraph are joined with a space before the inline marks are read. Reading line
// by line would leave both pairs of asterisks unclosed.
TEST(SimpleMarkdown, AFormMaySpanTheLinesOfOneParagraph)
{
    const QList<MarkdownBlock> blocks = parseSimpleMarkdown(QStringLiteral("**начало\nконец**"));
    // An assertion, because first() below must not be called on an empty list.
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_EQ(spansOf(blocks.first().spans), QStringList{QStringLiteral("b:начало конец")});
}

// The sanitizer returns the target to use, or nothing when it refuses. Refusal is a normal result
// here and not an exception.
TEST(SimpleMarkdown, OnlySafeLinkTargetsAreAccepted)
{
    struct Case
    {
        QString raw;
        // An empty optional means refused, which differs from an accepted empty string; the empty
        // input is expected to be refused.
        std::optional<QString> accepted;
    };
    const QList<Case> cases{
        {QStringLiteral("https://example.com"), QStringLiteral("https://example.com")},
        {QStringLiteral("  http://example.com/a?b=1  "), QStringLiteral("http://example.com/a?b=1")},
        {QStringLiteral("HTTPS://Example.com"), QStringLiteral("HTTPS://Example.com")},
        {QStringLiteral("javascript:alert(1)"), std::nullopt},
        {QStringLiteral("JavaScript:alert(1)"), std::nullopt},
        {QStringLiteral("data:text/html;base64,PHA+"), std::nullopt},
        {QStringLiteral("file:///etc/passwd"), std::nullopt},
        {QStringLiteral("ftp://example.com"), std::nullopt},
        {QStringLiteral("http:///path"), std::nullopt},
        {QStringLiteral("http:example.com"), std::nullopt},
        {QStringLiteral("example.com"), std::nullopt},
        {QStringLiteral("http://exa mple.com"), std::nullopt},
        {QStringLiteral("http://example.com/\x01"), std::nullopt},
        {QStringLiteral("http://[::1"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("mailto:anna@example.ru"), QStringLiteral("mailto:anna@example.ru")},
        {QStringLiteral("mailto:anna@example.ru?subject=hi"), QStringLiteral("mailto:anna@example.ru?subject=hi")},
        {QStringLiteral("mailto:anna.example.ru"), std::nullopt},
        {QStringLiteral("mailto:anna@localhost"), std::nullopt},
        {QStringLiteral("mailto:a@b@c.ru"), std::nullopt},
        {QStringLiteral("tel:+79991234567"), QStringLiteral("tel:+79991234567")},
        {QStringLiteral("tel:8(999)123-45-67"), QStringLiteral("tel:8(999)123-45-67")},
        {QStringLiteral("tel:12"), std::nullopt},
        {QStringLiteral("tel:+7999abc4567"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw.toStdString());
        // The whole optional is compared, so an accepted target must also come back with the
        // expected text.
        EXPECT_EQ(sanitizeMarkdownUrl(c.raw), c.accepted);
    }
}

// The preview joins the blocks of a note with " · " and drops heading, list, bold and link marks.
TEST(SimpleMarkdown, PreviewLineIsPlainAndShort)
{
    EXPECT_EQ(markdownPreviewLine(QString()), QString());
    EXPECT_EQ(markdownPreviewLine(QStringLiteral("# Итоги\nВсё **готово** к [запуску](https://e.com)")),
              QStringLiteral("Итоги · Всё готово к запуску"));
    // The blank line adds no empty part, and the two backticks survive because an empty code run
    // is plain text.
    EXPECT_EQ(markdownPreviewLine(QStringLiteral("- a\n\n- \t`` \n2. b")), QStringLiteral("a · `` · b"));
    const QString preview = markdownPreviewLine(QString(200, QLatin1Char('x')));
    // The limit of 160 counts the ellipsis too, so 200 letters are cut to at most 159 of them plus
    // the one-character "…".
    EXPECT_EQ(preview.size(), 160);
    EXPECT_TRUE(preview.endsWith(QStringLiteral("…")));
    // Exactly 160 characters still fit and come back uncut, which pins the limit as inclusive.
    EXPECT_EQ(markdownPreviewLine(QString(160, QLatin1Char('y'))), QString(160, QLatin1Char('y')));
}

} // namespace
} // namespace korvane
