#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace korvane {

enum class MarkdownBlockKind { Paragraph, Heading1, Heading2, Heading3, Bullet, Ordered };

// One inline run: at most one of bold, italic, code, or a link target.
struct MarkdownSpan
{
    QString text;
    bool bold = false;
    bool italic = false;
    bool code = false;
    std::optional<QString> url; // the accepted link target; none when refused or not a link
    bool operator==(const MarkdownSpan&) const = default;
};

struct MarkdownBlock
{
    MarkdownBlockKind kind = MarkdownBlockKind::Paragraph;
    QList<MarkdownSpan> spans; // never empty
    std::optional<int> number; // running number of an ordered item, from 1
    bool operator==(const MarkdownBlock&) const = default;
};

// The pinned note's small dialect: "#", "##", "###" headings, "-", "*", "+" and
// "1." items, paragraphs of joined lines; inline `code`, **bold**, *italic* and
// [links](https://…). Never fails: what matches no rule is plain text.
QList<MarkdownBlock> parseSimpleMarkdown(const QString& text);
QList<MarkdownSpan> parseInlineMarkdown(const QString& text);
// The trimmed target when it is a safe link (http(s) with a host, mailto with an
// address, tel with a number), else none.
std::optional<QString> sanitizeMarkdownUrl(const QString& raw);
// The note's plain text on one line of at most 160 characters.
QString markdownPreviewLine(const QString& text);

// Trimming as the dialect defines it: ASCII controls 9-13, space, U+0085, U+00A0,
// U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000 and U+FEFF.
QString trimMarkdownWhiteSpace(const QString& text);

} // namespace korvane
