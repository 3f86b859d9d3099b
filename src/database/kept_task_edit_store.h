#pragma once

#include "database/local_setting_rows.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvane {

// Text typed into a task's editor that could not be stored when the editor went away
// (the window or the account closing with a refused title, a task deleted meanwhile).
// It waits here, in the account's local settings, until the next start offers it;
// one entry per task, a later text added below an earlier one.
class KeptTaskEditStore
{
public:
    struct Entry
    {
        QString taskId;
        QString taskTitle;
        QString text;
        bool operator==(const Entry&) const = default;
    };

    explicit KeptTaskEditStore(Connection& connection)
        : m_rows(connection)
    {
    }

    void keep(const QString& taskId, const QString& taskTitle, const QString& text);
    std::optional<Entry> kept(const QString& taskId);
    void forget(const QString& taskId);
    // Every kept text, in no particular order.
    QList<Entry> all();

private:
    LocalSettingRows m_rows;
};

} // namespace korvane
