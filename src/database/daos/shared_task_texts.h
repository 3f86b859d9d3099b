#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <unordered_set>

namespace korvane {

// One copy of each text many task rows repeat (project, section and user ids,
// currencies, recurrence rules): a row keeps a pointer to it instead of a text of its
// own (8 bytes instead of 32). A text's place never moves while the table lives.
class SharedTaskTexts
{
public:
    // The shared copy of `text`; every missing text is the one shared "none".
    const std::optional<QString>* share(const std::optional<QString>& text);
    static const std::optional<QString>* none() { return &kNone; }

private:
    struct TextHash
    {
        size_t operator()(const std::optional<QString>& text) const { return text ? qHash(*text) : 0; }
    };
    static const std::optional<QString> kNone;
    // A node each, so that a pointer to a text holds however many are added after it.
    std::unordered_set<std::optional<QString>, TextHash> m_texts;
};

} // namespace korvane
