#pragma once

#include "support/bench_database_file.h"

#include <QDateTime>

#include <memory>

namespace korvane::bench {

constexpr int kTasks = 10'000;
constexpr int kLabels = 50;
constexpr int kProjects = 20;

QString labelName(int i);

// One file of 10,000 tasks, or a copy of the account of `accountTasks` tasks
// (bench_account.h). Each benchmark makes its own, so that none measures what
// another left behind.
class BenchTaskDatabase
{
public:
    BenchTaskDatabase();
    explicit BenchTaskDatabase(int accountTasks);

    KorvaneDatabase& db() { return m_db; }
    // The window's sync layer on the file, where workers report their downloads.
    SyncDatabase& sync() { return m_file.sync(); }
    TaskDao& dao();
    const QDateTime& now() const { return m_now; }
    // Two open tasks the list benchmarks edit: one due today, one in the inbox.
    const QString& todayTaskId() const { return m_todayTaskId; }
    const QString& inboxTaskId() const { return m_inboxTaskId; }
    const QString& firstLabelId() const { return m_firstLabelId; }

private:
    // A tenth of the tasks in the inbox, the rest over 20 projects; due dates spread
    // over four months around today, a third undated; a third completed, a few
    // archived; up to three of 50 labels each.
    void fill();

    BenchDatabaseFile m_file;
    KorvaneDatabase& m_db = m_file.db();
    QDateTime m_now = QDateTime(QDate::currentDate(), QTime(12, 0));
    QString m_todayTaskId;
    QString m_inboxTaskId;
    QString m_firstLabelId;
};


} // namespace korvane::bench
