#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

namespace korvane {

// One quick-add line cut at white space, with the normalised word of every token and
// the flag that marks it as taken by a recogniser. A taken token is never read again
// and never reaches the title.
class QuickAddTokens
{
public:
    explicit QuickAddTokens(const QString& line);

    int count() const { return int(m_typed.size()); }
    const QString& typed(int index) const { return m_typed.at(index); }
    const QString& word(int index) const { return m_words.at(index); }
    // The token exists and no recogniser has taken it yet.
    bool isFree(int index) const;
    void consume(int first, int count = 1);
    // The free tokens as typed, joined by one space.
    QString remainingText() const;

    // Lower case, without a leading or trailing run of , . ; : ! ?
    static QString normalize(const QString& token);
    // normalize() without lower-casing: marker names keep their case.
    static QString stripOuterPunctuation(const QString& text);
    // Trims with the white space of the grammar (any Unicode white space).
    static QString trimmed(const QString& text);
    static bool isWhiteSpace(QChar c);
    static bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
    // The word is one of `candidates` (exact match).
    static bool isOneOf(const QString& word, std::initializer_list<const char16_t*> candidates);

private:
    QStringList m_typed;
    QStringList m_words;
    std::vector<bool> m_consumed;
};

} // namespace korvane
