/*
 * Reads the task texts kept in the account's database, opens a dialog for each and forgets a text
 * when its dialog calls back.
 */
#include "app/kept_task_texts.h"

#include "database/kept_task_edit_store.h"
#include "database/korvane_database.h"
#include "features/tasks/presentation/kept_task_text_dialog.h"

#include <QDebug>
#include <QPointer>

namespace korvane {

void offerKeptTaskTexts(QWidget* window, KorvaneDatabase& db)
{
    QList<KeptTaskEditStore::Entry> kept;
    try {
        kept = KeptTaskEditStore(db.connection()).all();
    } catch (const std::exception& error) {
        qWarning() << "reading kept task texts failed:" << error.what();
        return;
    }
    // The callback can run long after this function has returned, so it watches the database
    // through a guarded pointer and carries its own copy of the task id.
    const QPointer<KorvaneDatabase> database(&db);
    for (const KeptTaskEditStore::Entry& entry : kept) {
        showKeptTaskText(window, entry.taskTitle, entry.text, [database, taskId = entry.taskId] {
            if (!database)
                return;
            try {
                KeptTaskEditStore(database->connection()).forget(taskId);
            } catch (const std::exception& error) {
                qWarning() << "letting a kept task text go failed:" << error.what();
            }
        });
    }
}

} // namespace korvane
