/*
 * Keeps a stored template list in its raw JSON form next to the templates read from it, so that it
 * can be written back without losing what this code does not understand. A caller loads the list,
 * takes templates(), edits that copy and passes it to toJsonArray, which pairs each template with
 * its raw object again.
 */
#include "features/templates/domain/stored_template_list.h"

#include <QDebug>
#include <QJsonDocument>

#include <stdexcept>

namespace korvane {

StoredTemplateList StoredTemplateList::fromJsonValue(const QJsonValue& value)
{
    StoredTemplateList list;
    if (!value.isArray())
        return list;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject()) {
            list.m_unreadable.append(element);
            continue;
        }
        try {
            list.m_readable.append({element.toObject(), ProjectTemplate::fromJson(element.toObject())});
        } catch (const std::invalid_argument& error) {
            qWarning() << "keeping a stored template this version cannot read:" << error.what();
            list.m_unreadable.append(element);
        }
    }
    return list;
}

// Text that does not parse to a JSON array gives an empty list, with nothing kept for writing
// back.
StoredTemplateList StoredTemplateList::fromText(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    return document.isArray() ? fromJsonValue(document.array()) : StoredTemplateList();
}

QList<ProjectTemplate> StoredTemplateList::templates() const
{
    QList<ProjectTemplate> templates;
    for (const Entry& entry : m_readable)
        templates.append(entry.read);
    return templates;
}

void StoredTemplateList::append(const StoredTemplateList& other)
{
    m_readable.append(other.m_readable);
    for (const QJsonValue& element : other.m_unreadable)
        m_unreadable.append(element);
}

// The result follows the order of the given templates. A raw object that no template claims is
// left out, which is how a deletion reaches the store; unreadable elements are added at the end.
QJsonArray StoredTemplateList::toJsonArray(const QList<ProjectTemplate>& templates) const
{
    // Each raw object is claimed at most once, so two equal templates do not both take the first
    // one.
    QList<bool> used(m_readable.size(), false);
    const auto takeStored = [&](const std::function<bool(const Entry&)>& matches) -> const Entry* {
        for (qsizetype i = 0; i < m_readable.size(); ++i) {
            if (!used[i] && matches(m_readable[i])) {
                used[i] = true;
                return &m_readable[i];
            }
        }
        return nullptr;
    };
    QJsonArray array;
    for (const ProjectTemplate& entry : templates) {
        // An unchanged template is written exactly as it was stored, unknown keys included.
        if (const Entry* same = takeStored([&](const Entry& stored) { return stored.read == entry; })) {
            array.append(same->stored);
            continue;
        }
        QJsonObject object = entry.toJson();
        // An empty id identifies nothing and would pair unrelated templates, so such an entry is
        // written fresh.
        const Entry* earlier = entry.id.isEmpty()
            ? nullptr
            : takeStored([&](const Entry& stored) { return stored.read.id == entry.id; });
        if (earlier) {
            // The new keys go over the old object: stored {id: "a", name: "Old", x: 1} renamed to
            // "New" keeps x. The merge is for top-level keys only; sections are replaced whole.
            QJsonObject kept = earlier->stored;
            for (auto it = object.constBegin(); it != object.constEnd(); ++it)
                kept.insert(it.key(), it.value());
            object = kept;
        }
        array.append(object);
    }
    for (const QJsonValue& element : m_unreadable)
        array.append(element);
    return array;
}

} // namespace korvane
