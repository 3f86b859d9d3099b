#pragma once

#include "features/templates/domain/project_template.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>

namespace korvane {

// A stored list of templates as this version reads it, remembering what it read
// from, so that writing the list back loses nothing another version put there.
class StoredTemplateList
{
public:
    StoredTemplateList() = default;
    // The elements of a JSON array; any other value holds nothing.
    static StoredTemplateList fromJsonValue(const QJsonValue& value);
    // The stored text of a local list; text that is no JSON array holds nothing.
    static StoredTemplateList fromText(const std::optional<QString>& text);

    // The readable templates, in stored order.
    QList<ProjectTemplate> templates() const;

    // What `other` holds, after what this one holds.
    void append(const StoredTemplateList& other);

    // The array to store for `templates`. A template that is unchanged goes back
    // exactly as it was stored; a changed one keeps the keys this version does not
    // know; the elements this version cannot read follow, untouched.
    QJsonArray toJsonArray(const QList<ProjectTemplate>& templates) const;

private:
    struct Entry
    {
        QJsonObject stored;
        ProjectTemplate read;
    };

    QList<Entry> m_readable;
    QJsonArray m_unreadable;
};

} // namespace korvane
