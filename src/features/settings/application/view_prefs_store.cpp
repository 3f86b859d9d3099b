#include "features/settings/application/view_prefs_store.h"

#include "database/korvane_database.h"
#include "database/sync/view_prefs_patch_store.h"
#include "features/settings/domain/view_prefs.h"
#include "features/settings/domain/view_prefs_patch.h"

#include <QDebug>
#include <QJsonDocument>

namespace korvane {

namespace {

const QString kById = QStringLiteral("WHERE id = ?");

} // namespace

std::optional<QString> ViewPrefsStore::read(const QString& userId) const
{
    const std::optional<ProfileEntry> profile = m_db.selectOne(m_db.profiles(), kById, {userId});
    if (!profile)
        return std::nullopt;
    return profile->viewPrefs;
}

bool ViewPrefsStore::modify(const QString& userId, const std::function<void(QJsonObject&)>& change) const
{
    return modifyWith(userId, change, false);
}

void ViewPrefsStore::modifyOrReset(const QString& userId, const std::function<void(QJsonObject&)>& change) const
{
    modifyWith(userId, change, true);
}

bool ViewPrefsStore::modifyWith(const QString& userId, const std::function<void(QJsonObject&)>& change,
                                bool reset) const
{
    return m_db.transaction([&] {
        const std::optional<ProfileEntry> profile = m_db.selectOne(m_db.profiles(), kById, {userId});
        const std::optional<QString> stored = profile ? profile->viewPrefs : std::nullopt;
        std::optional<QJsonObject> prefs = parseViewPrefs(stored);
        if (!prefs && reset)
            prefs = QJsonObject();
        if (!prefs) {
            // Another device or an older version may have written keys we cannot
            // read; replacing the text would lose them all.
            qWarning() << "view_prefs of profile" << userId << "is not a JSON object; leaving it unchanged";
            return false;
        }
        const QJsonObject before = *prefs;
        change(*prefs);
        const ViewPrefsPatch patch = ViewPrefsPatch::between(before, *prefs);
        // Even over a NULL column: a text without a patch goes up whole and would
        // wipe what other devices keep there.
        if (patch.isEmpty())
            return true;
        const QString text = QString::fromUtf8(QJsonDocument(*prefs).toJson(QJsonDocument::Compact));
        // The upload sends this patch, not the text: what another device changed in
        // the preferences meanwhile then stays.
        ViewPrefsPatchStore(m_db.connection()).add(userId, text, patch.toRpcParameters());
        if (profile) {
            ProfilesCompanion changes;
            changes.viewPrefs = text;
            m_db.update(m_db.profiles(), changes, QStringLiteral("id = ?"), {userId});
        } else {
            ProfilesCompanion row = ProfilesCompanion::insert(userId);
            row.viewPrefs = text;
            m_db.insert(m_db.profiles(), row);
        }
        return true;
    });
}

} // namespace korvane
