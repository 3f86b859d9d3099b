/*
 * Parses the pinned note's dialect in two passes and filters its link targets. parseSimpleMarkdown
 * sorts trimmed lines into blocks, and blockOf hands each block's text to parseInlineMarkdown,
 * which cuts it into spans; a link target must pass sanitizeMarkdownUrl before a span carries it.
 * markdownPreviewLine reuses the same parse and keeps only the text. The block patterns expect a
 * line that is already trimmed.
 */
#include "features/project_info/domain/simple_markdown.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace korvane {

namespace {

// The patterns were written for a regex engine whose "\s" and "." differ from
// PCRE's, so both are spelled out: "\s" is this white-space set (without U+0085),
// "." is anything but LF, CR, U+2028 and U+2029, and "$" is "\z".
#define KORVANE_MD_SPACE_CHARS "\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}"
// The set itself has no brackets, so it can also go inside larger classes, as in mailtoPattern.
#define KORVANE_MD_SPACE "[" KORVANE_MD_SPACE_CHARS "]"
#define KORVANE_MD_DOT "[^\\n\\r\\x{2028}\\x{2029}]"

MarkdownSpan plainSpan(const QString& text)
{
    MarkdownSpan span;
    span.text = text;
    return span;
}

// Needs white space after the marks, so "#tag" and "#### x" stay paragraph text. A CR inside the
// heading text also prevents a match.
const QRegularExpression& headingPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^(#{1,3})" KORVANE_MD_SPACE "+(" KORVANE_MD_DOT "*)\\z"));
    return pattern;
}

const QRegularExpression& bulletPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[-*+]" KORVANE_MD_SPACE "+(" KORVANE_MD_DOT "*)\\z"));
    return pattern;
}

// Takes one to three digits, so "2024. x" is paragraph text. The digits are captured, but the
// parser numbers items itself.
const QRegularExpression& orderedPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{1,3})[.)]" KORVANE_MD_SPACE "+(" KORVANE_MD_DOT "*)\\z"));
    return pattern;
}

// Compiled once, shared by every call.
const QRegularExpression& inlinePattern()
{
    // There is no nesting, and the match that starts first wins, so stars inside backticks stay
    // code. "***a***" gives a plain "*", a bold "a" and a plain "*". A link target ends at the
    // first ")".
    static const QRegularExpression pattern(QStringLiteral("`[^`\\n]+`"
                                                           "|\\*\\*[^*\\n]+\\*\\*"
                                                           "|\\*[^*\\n]+\\*"
                                                           "|\\[[^\\]\\n]*\\]\\([^)" KORVANE_MD_SPACE_CHARS "]+\\)"));
    return pattern;
}

const QRegularExpression& linkPartsPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\[([^\\]]*)\\]\\(([^)" KORVANE_MD_SPACE_CHARS "]+)\\)\\z"));
    return pattern;
}

const QRegularExpression& mailtoPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[^@" KORVANE_MD_SPACE_CHARS "]+@[^@" KORVANE_MD_SPACE_CHARS
                                                           "]+\\.[^@" KORVANE_MD_SPACE_CHARS "]+\\z"));
    return pattern;
}

const QRegularExpression& telPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^\\+?[0-9" KORVANE_MD_SPACE_CHARS "\\-()]{4,20}\\z"));
    return pattern;
}

const QRegularExpression& spaceRunPattern()
{
    static const QRegularExpression pattern(QStringLiteral(KORVANE_MD_SPACE "+"));
    return pattern;
}

const QRegularExpression& schemePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):"));
    return pattern;
}

// Holds U+0085 on top of the patterns' set, so that character is trimmed at the ends of a line but
// does not separate a marker from its text.
bool isTrimSpace(char16_t unit)
{
    return (unit >= 9 && unit <= 13) || unit == 0x20 || unit == 0x85 || unit == 0xA0 || unit == 0x1680
        || (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 || unit == 0x202F
        || unit == 0x205F || unit == 0x3000 || unit == 0xFEFF;
}

MarkdownBlock blockOf(MarkdownBlockKind kind, const QString& inlineText, std::optional<int> number = std::nullopt)
{
    return MarkdownBlock{kind, parseInlineMarkdown(inlineText), number};
}

MarkdownSpan spanOfMatch(const QString& match)
{
    MarkdownSpan span;
    // The "**" test must come before the single "*", which would also match and strip one star
    // only. "**ab**" has 6 characters, so mid(2, 2) leaves "ab".
    if (match.startsWith(QLatin1Char('`'))) {
        span.code = true;
        span.text = match.mid(1, match.size() - 2);
    } else if (match.startsWith(QLatin1String("**"))) {
        span.bold = true;
        span.text = match.mid(2, match.size() - 4);
    } else if (match.startsWith(QLatin1Char('*'))) {
        span.italic = true;
        span.text = match.mid(1, match.size() - 2);
    } else {
        const QRegularExpressionMatch parts = linkPartsPattern().match(match);
        const QString label = parts.captured(1);
        span.url = sanitizeMarkdownUrl(parts.captured(2));
        // A refused target keeps its label as plain text. An empty label shows the accepted
        // address instead, or nothing if that was refused.
        span.text = label.isEmpty() ? span.url.value_or(QString()) : label;
    }
    return span;
}

// The part of a URI after "scheme:" up to its query or fragment.
QString uriPath(const QString& afterScheme)
{
    qsizetype end = afterScheme.size();
    for (const QChar stop : {QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = afterScheme.indexOf(stop);
        if (at >= 0)
            end = std::min(end, at);
    }
    return afterScheme.left(end);
}

} // namespace

QString trimMarkdownWhiteSpace(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isTrimSpace(text.at(start).unicode()))
        ++start;
    while (end > start && isTrimSpace(text.at(end - 1).unicode()))
        --end;
    return text.mid(start, end - start);
}

QList<MarkdownBlock> parseSimpleMarkdown(const QString& text)
{
    QList<MarkdownBlock> blocks;
    QStringList pending;
    // Number of the last ordered item. Blank lines, headings and bullets reset it, a paragraph
    // line does not: "5. a", "text", "9. b" gives items 1 and 2.
    int counter = 0;
    // Closes the open paragraph. It must run before another block is appended, or the paragraph
    // would land after that block.
    const auto flush = [&] {
        if (pending.isEmpty())
            return;
        blocks.append(blockOf(MarkdownBlockKind::Paragraph, pending.join(QLatin1Char(' '))));
        pending.clear();
    };
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        // Also removes the CR of a CRLF line end.
        const QString line = trimMarkdownWhiteSpace(rawLine);
        if (line.isEmpty()) {
            flush();
            counter = 0;
            continue;
        }
        if (const auto heading = headingPattern().match(line); heading.hasMatch()) {
            flush();
            const qsizetype level = heading.capturedLength(1);
            const MarkdownBlockKind kind = level == 1 ? MarkdownBlockKind::Heading1
                : level == 2                          ? MarkdownBlockKind::Heading2
                                                      : MarkdownBlockKind::Heading3;
            blocks.append(blockOf(kind, heading.captured(2)));
            counter = 0;
            continue;
        }
        if (const auto bullet = bulletPattern().match(line); bullet.hasMatch()) {
            flush();
            blocks.append(blockOf(MarkdownBlockKind::Bullet, bullet.captured(1)));
            counter = 0;
            continue;
        }
        if (const auto ordered = orderedPattern().match(line); ordered.hasMatch()) {
            flush();
            ++counter;
            blocks.append(blockOf(MarkdownBlockKind::Ordered, ordered.captured(2), counter));
            continue;
        }
        pending.append(line);
    }
    // A note that ends in paragraph text has no later line to close it.
    flush();
    return blocks;
}

QList<MarkdownSpan> parseInlineMarkdown(const QString& text)
{
    QList<MarkdownSpan> spans;
    qsizetype position = 0;
    auto matches = inlinePattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (match.capturedStart() > position)
            spans.append(plainSpan(text.mid(position, match.capturedStart() - position)));
        spans.append(spanOfMatch(match.captured()));
        position = match.capturedEnd();
    }
    if (position < text.size())
        spans.append(plainSpan(text.mid(position)));
    // Only empty text gets here without a span; the blank one keeps MarkdownBlock::spans from
    // being empty.
    if (spans.isEmpty())
        spans.append(MarkdownSpan{});
    return spans;
}

std::optional<QString> sanitizeMarkdownUrl(const QString& raw)
{
    const QString target = trimMarkdownWhiteSpace(raw);
    if (target.isEmpty())
        return std::nullopt;
    // Runs after trimming, so spaces around the target are forgiven, but a space or ASCII control
    // character inside it refuses the link.
    for (const QChar unit : target) {
        if (unit.unicode() <= 32 || unit.unicode() == 127)
            return std::nullopt;
    }
    const QRegularExpressionMatch scheme = schemePattern().match(target);
    if (!scheme.hasMatch())
        return std::nullopt;
    const QString name = scheme.captured(1).toLower();
    const QString rest = target.mid(scheme.capturedEnd());
    if (name == QLatin1String("http") || name == QLatin1String("https")) {
        const QUrl url(target, QUrl::StrictMode);
        // The host and the "//" are both required, so "https:page" is refused. An accepted target
        // is returned with its own spelling.
        if (!url.isValid() || url.host().isEmpty() || !rest.startsWith(QLatin1String("//")))
            return std::nullopt;
        return target;
    }
    // Only the address before "?" or "#" is tested, while the whole target is returned with its
    // query.
    if (name == QLatin1String("mailto"))
        return mailtoPattern().match(trimMarkdownWhiteSpace(uriPath(rest))).hasMatch() ? std::optional(target)
                                                                                         : std::nullopt;
    if (name == QLatin1String("tel"))
        return telPattern().match(trimMarkdownWhiteSpace(uriPath(rest))).hasMatch() ? std::optional(target)
                                                                                      : std::nullopt;
    // Works as an allow list: a scheme not named above, such as javascript or file, is refused.
    return std::nullopt;
}

QString markdownPreviewLine(const QString& text)
{
    QStringList parts;
    for (const MarkdownBlock& block : parseSimpleMarkdown(text)) {
        QString joined;
        for (const MarkdownSpan& span : block.spans)
            joined += span.text;
        if (!trimMarkdownWhiteSpace(joined).isEmpty())
            parts.append(joined);
    }
    // White space is collapsed after joining: "# A" followed by a line "b  c" becomes "A · b c".
    QString line = trimMarkdownWhiteSpace(parts.join(QStringLiteral(" · ")).replace(spaceRunPattern(), QStringLiteral(" ")));
    // 159 characters plus the ellipsis make exactly 160, counted in UTF-16 units.
    if (line.size() > 160)
        line = line.left(159) + QStringLiteral("…");
    return line;
}

} // namespace korvane
