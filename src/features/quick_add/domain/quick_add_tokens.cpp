/*
 * Splits a line into tokens and keeps three lists that share one index: the text as typed, the
 * normalised word and the taken flag. Recognisers compare words and mark what they use through
 * consume; remainingText then joins the typed forms of the rest, so letter case and punctuation
 * survive.
 */
#include "features/quick_add/domain/quick_add_tokens.h"

namespace korvane {

namespace {

bool isOuterPunctuation(QChar c)
{
    switch (c.unicode()) {
    case u',':
    case u'.':
    case u';':
    case u':':
    case u'!':
    case u'?':
        return true;
    default:
        return false;
    }
}

} // namespace

QuickAddTokens::QuickAddTokens(const QString& line)
{
    qsizetype start = -1;
    // Runs one step past the last character to close a token that touches the end of the line. The
    // size test comes first, so that position is never read.
    for (qsizetype i = 0; i <= line.size(); ++i) {
        const bool atBreak = i == line.size() || isWhiteSpace(line.at(i));
        if (atBreak && start >= 0) {
            m_typed.append(line.mid(start, i - start));
            start = -1;
        } else if (!atBreak && start < 0) {
            start = i;
        }
    }
    // A token of punctuation alone gets an empty word but keeps its place, so the indexes stay
    // aligned.
    m_words.reserve(m_typed.size());
    for (const QString& token : std::as_const(m_typed))
        m_words.append(normalize(token));
    m_consumed.assign(m_typed.size(), false);
}

bool QuickAddTokens::isFree(int index) const
{
    return index >= 0 && index < count() && !m_consumed[index];
}

void QuickAddTokens::consume(int first, int count)
{
    // A span that reaches past the last token is cut there.
    for (int i = first; i < first + count && i < this->count(); ++i)
        m_consumed[i] = true;
}

QString QuickAddTokens::remainingText() const
{
    QStringList parts;
    for (int i = 0; i < count(); ++i) {
        if (!m_consumed[i])
            parts.append(m_typed.at(i));
    }
    return parts.join(QLatin1Char(' '));
}

QString QuickAddTokens::normalize(const QString& token)
{
    // Only the outer marks go: "15:00," becomes "15:00" with its inner colon kept.
    return stripOuterPunctuation(trimmed(token).toLower());
}

QString QuickAddTokens::stripOuterPunctuation(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isOuterPunctuation(text.at(begin)))
        ++begin;
    while (end > begin && isOuterPunctuation(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString QuickAddTokens::trimmed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isWhiteSpace(text.at(begin)))
        ++begin;
    while (end > begin && isWhiteSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool QuickAddTokens::isWhiteSpace(QChar c)
{
    // Unicode white space plus the byte-order mark, as typed text from other apps
    // may carry it; the old NEL control (U+0085) is not a separator here.
    if (c.unicode() == 0xFEFF)
        return true;
    return c.isSpace() && c.unicode() != 0x85;
}

bool QuickAddTokens::isOneOf(const QString& word, std::initializer_list<const char16_t*> candidates)
{
    for (const char16_t* candidate : candidates) {
        if (word == QStringView(candidate))
            return true;
    }
    return false;
}

} // namespace korvane
