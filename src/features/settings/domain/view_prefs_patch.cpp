/*
 * Works out what changed between two view preference objects and packs it as remote procedure
 * parameters. One pass over the new object finds added and changed keys, a second over the old one
 * finds vanished keys. The template list is compared entry by entry where its ids allow it.
 */
#include "features/settings/domain/view_prefs_patch.h"

#include "features/settings/domain/view_prefs.h"

#include <QHash>
#include <QSet>

namespace korvane {

namespace {

QString templateId(const QJsonValue& entry)
{
    const QJsonValue id = entry.toObject().value(QStringLiteral("id"));
    return entry.isObject() && id.isString() ? id.toString() : QString();
}

// The entries of a template list by id; none when an entry has no id or an id repeats.
std::optional<QHash<QString, QJsonValue>> templatesById(const QJsonValue& list)
{
    // toArray() gives an empty array for a value that is not an array, so an undefined list ends
    // as an empty map, not as none.
    QHash<QString, QJsonValue> byId;
    for (const QJsonValue& entry : list.toArray()) {
        const QString id = templateId(entry);
        if (id.isEmpty() || byId.contains(id))
            return std::nullopt;
        byId.insert(id, entry);
    }
    return byId;
}

// Puts and deletes by id from one list to the other; false when the lists cannot be
// compared that way.
bool diffTemplates(const QJsonValue& before, const QJsonValue& after, ViewPrefsPatch& patch)
{
    // An undefined `before` means the key was not there yet: it counts as an empty list, and each
    // entry of `after` becomes a put.
    if (!(before.isArray() || before.isUndefined()) || !after.isArray())
        return false;
    const std::optional<QHash<QString, QJsonValue>> old = templatesById(before);
    // Both lists are checked before the patch is touched, so a false return leaves no half-made
    // puts next to the whole-key set that follows in between().
    if (!old || !templatesById(after))
        return false;
    QSet<QString> kept;
    for (const QJsonValue& entry : after.toArray()) {
        const QString id = templateId(entry);
        kept.insert(id);
        // An unknown id yields a null value, which differs from any template object, so new
        // templates are put as well. From ids a, b to a, c with a unchanged, c is put and b is
        // deleted.
        if (old->value(id) != entry)
            patch.putTemplates.append(entry);
    }
    for (const QJsonValue& entry : before.toArray()) {
        if (!kept.contains(templateId(entry)))
            patch.deleteTemplates.append(entry);
    }
    return true;
}

} // namespace

bool ViewPrefsPatch::isEmpty() const
{
    return set.isEmpty() && remove.isEmpty() && putTemplates.isEmpty() && deleteTemplates.isEmpty();
}

QJsonObject ViewPrefsPatch::toRpcParameters() const
{
    return {{QStringLiteral("p_set"), set},
            {QStringLiteral("p_remove"), QJsonArray::fromStringList(remove)},
            {QStringLiteral("p_put_templates"), putTemplates},
            {QStringLiteral("p_delete_templates"), deleteTemplates}};
}

ViewPrefsPatch ViewPrefsPatch::between(const QJsonObject& before, const QJsonObject& after)
{
    ViewPrefsPatch patch;
    for (auto it = after.begin(); it != after.end(); ++it) {
        const QJsonValue old = before.value(it.key());
        if (old == it.value())
            continue;
        if (it.key() == kProjectTemplatesViewPrefKey && diffTemplates(old, it.value(), patch))
            continue;
        patch.set.insert(it.key(), it.value());
    }
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key()))
            patch.remove.append(it.key());
    }
    return patch;
}

} // namespace korvane
