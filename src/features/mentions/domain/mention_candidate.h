#pragma once

#include <QString>

#include <optional>

namespace korvane {

// Somebody who can be mentioned in a project's comments.
struct MentionCandidate
{
    QString userId;
    std::optional<QString> displayName;
    std::optional<QString> email;

    // The label written after "@": the name, else the e-mail's local part, else the id.
    QString insertLabel() const;
    // Tells apart two people with the same label: the e-mail, else (a tail of) the id.
    QString disambiguator() const;

    bool operator==(const MentionCandidate&) const = default;
};

} // namespace korvane
