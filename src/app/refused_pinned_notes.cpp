/*
 * Brings refused pinned-note texts back to the user in a dialog. Texts kept from earlier and
 * conflicts signalled later both go through offer, which loads the text, shows it and looks for a
 * newer one after the dialog closes. The callbacks share one set of projects with an open dialog,
 * kept alive by a shared_ptr. The scope and database are not owned here and have to outlive the
 * window and the context.
 */
#include "app/refused_pinned_notes.h"

#include "database/korvane_database.h"
#include "database/sync/kept_pinned_note_store.h"
#include "features/project_info/presentation/pinned_info_editor.h"
#include "features/sync/application/upload_drop_count.h"
#include "shared/widgets/modal_route.h"

#include <QDebug>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <memory>

namespace korvane {

namespace {

// A kept text other than the one the person was shown: refused while its dialog was open.
bool keptTextChanged(KorvaneDatabase& db, const QString& projectId, const QString& shown)
{
    try {
        const std::optional<QString> kept = KeptPinnedNoteStore(db.connection()).kept(projectId);
        // With A shown, a kept A gives false, so closing the dialog without a choice does not
        // reopen it at once. A kept B gives true, and an empty store gives false.
        return kept && *kept != shown;
    } catch (const std::exception& error) {
        qWarning() << "reading a refused pinned note failed:" << error.what();
        return false;
    }
}

void offer(const QPointer<QWidget>& window, ProviderScope& scope, KorvaneDatabase& db,
           const std::shared_ptr<QSet<QString>>& open, const QString& projectId)
{
    // A conflict reported while this project's dialog is open is skipped here and picked up by the
    // check after closing.
    if (!window || open->contains(projectId))
        return;
    std::optional<QString> text;
    try {
        text = KeptPinnedNoteStore(db.connection()).kept(projectId);
    } catch (const std::exception& error) {
        qWarning() << "reading a refused pinned note failed:" << error.what();
        return;
    }
    if (!text)
        return;
    KorvaneDatabase* database = &db;
    const QString shown = *text;
    ModalRoute* route = showRefusedPinnedNote(window, scope, projectId, shown, [database, projectId, shown] {
        try {
            // A text refused while the dialog was open stays kept, to be offered next.
            KeptPinnedNoteStore(database->connection()).forgetShown(projectId, shown);
        } catch (const std::exception& error) {
            qWarning() << "letting a refused pinned note go failed:" << error.what();
        }
    });
    if (!route)
        return;
    // Marked only once a dialog exists. The finished handler is what removes the mark, so marking
    // earlier would block the project whenever no dialog opened.
    open->insert(projectId);
    QObject::connect(route, &ModalRoute::finished, window, [window, &scope, database, open, projectId, shown] {
        open->remove(projectId);
        // Offered once the dialog has gone, not from inside its own signal.
        QTimer::singleShot(0, window, [window, &scope, database, open, projectId, shown] {
            if (keptTextChanged(*database, projectId, shown))
                offer(window, scope, *database, open, projectId);
        });
    });
}

} // namespace

void followRefusedPinnedNotes(QWidget* window, ProviderScope& scope, KorvaneDatabase& db, QObject* context)
{
    const QPointer<QWidget> guard(window);
    const auto open = std::make_shared<QSet<QString>>();
    QObject::connect(&UploadDropCount::instance(), &UploadDropCount::pinnedNoteConflicted, context,
                     [guard, &scope, &db, open](const QString& projectId) { offer(guard, scope, db, open, projectId); });
    QStringList kept;
    try {
        kept = KeptPinnedNoteStore(db.connection()).projects();
    } catch (const std::exception& error) {
        qWarning() << "reading refused pinned notes failed:" << error.what();
    }
    for (const QString& projectId : kept)
        offer(guard, scope, db, open, projectId);
}

} // namespace korvane
