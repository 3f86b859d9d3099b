#pragma once

#include <QObject>

#include <functional>

namespace korvane {

// Changes the server refused and that were dropped, plus task patches whose answer
// was neither applied nor a conflict; one count for the whole process. Reports from
// another thread (the sync worker's) are counted and signalled on this object's.
class UploadDropCount : public QObject
{
    Q_OBJECT

public:
    static UploadDropCount& instance();

    int value() const { return m_value; }
    void increment();
    // A change the server refused for want of rights, now undone on this device.
    void reportRefusal(const QString& table, const QString& id);
    // A pinned note of this device refused because another device saved it first;
    // its text waits in KeptPinnedNoteStore.
    void reportPinnedNoteConflict(const QString& projectId);

Q_SIGNALS:
    void changed(int value);
    void refused(const QString& table, const QString& id);
    void pinnedNoteConflicted(const QString& projectId);

private:
    UploadDropCount();

    // Runs `work` on this object's thread later when called from another; false on it.
    bool passedToOwnThread(std::function<void()> work);

    int m_value = 0;
};

} // namespace korvane
