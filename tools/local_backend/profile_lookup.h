#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

class SqlParams;
struct RequestFilter;

// The members lookup on profiles: or=(id.eq.v,email.ilike.v,display_name.ilike.v).
// Any signed-in user finds at most one profile through it, and only by an exact,
// case-insensitive match of the whole id, e-mail or display name (an id match
// before an e-mail match before a name match): a pattern, a prefix or a listing
// finds no stranger, and only the public columns are read.
class ProfileLookup
{
public:
    struct Found
    {
        QString condition; // admits the one profile found
        QString order;     // puts the best match first among the rows the caller sees as well
    };
    // The profile found, or nothing when the request is not such a lookup.
    static std::optional<Found> find(const RequestFilter& filter, const QStringList& columns, SqlParams& params);
    // The literal text of an ilike operand: "\%", "\_" and "\\" stand for themselves.
    static QString literal(const QString& pattern);
};

} // namespace korvane
