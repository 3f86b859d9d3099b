#pragma once

#include <QHash>
#include <QString>

namespace korvane {

// A person picked from the suggestions while writing a comment, with the label
// inserted for them at that moment.
struct MentionSelection
{
    QString userId;
    QString label;

    bool operator==(const MentionSelection&) const = default;
};

inline size_t qHash(const MentionSelection& selection, size_t seed = 0)
{
    return qHashMulti(seed, selection.userId, selection.label);
}

} // namespace korvane
