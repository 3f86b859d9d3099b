#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace korvane {

class KorvaneDatabase;

// The JSON view preferences in a user's `profiles` row. Several features keep keys
// there (the accent colour, "showCompleted", "projectTemplates"), so a writer
// changes only its own keys and keeps the rest.
class ViewPrefsStore
{
public:
    explicit ViewPrefsStore(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    // The stored text; none when the user has no row or the column is NULL.
    std::optional<QString> read(const QString& userId) const;

    // Reads the object, applies `change` and writes it back in one transaction, with
    // what changed kept for the upload (ViewPrefsPatchStore); a change that changes
    // nothing writes nothing, not even to a row without preferences. A user without
    // a row gets one holding only the id and the preferences. When the stored text
    // is not a JSON object it is kept as it is: nothing is written, a warning is
    // logged and the result is false.
    bool modify(const QString& userId, const std::function<void(QJsonObject&)>& change) const;
    // As modify, but text that is not a JSON object is replaced: for keys whose
    // whole point is to be written (the project lists), a stuck write is worse.
    void modifyOrReset(const QString& userId, const std::function<void(QJsonObject&)>& change) const;

private:
    bool modifyWith(const QString& userId, const std::function<void(QJsonObject&)>& change, bool reset) const;

    KorvaneDatabase& m_db;
};

} // namespace korvane
