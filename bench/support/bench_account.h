#pragma once

#include <QDate>
#include <QString>

#include <vector>

namespace korvane {
class KorvaneDatabase;
class SyncDatabase;
} // namespace korvane

namespace korvane::bench {

// The sizes every size curve is measured at: 1,000, 10,000 and 100,000 tasks, or
// those KORVANE_BENCH_SIZES lists ("1000,10000").
const std::vector<int>& accountSizes();

// An account as people keep one: 20 projects of 10 sections each (the first, the big
// one, holds 30 % of the tasks), a tenth of the tasks in the inbox, 50 labels with up
// to three on a task, a quarter of the tasks completed and a few archived, due dates
// over four months around today and a third undated, notes on a fifth. Two open tasks
// stand apart for the benchmarks that edit: one due today, one in the inbox.
struct BenchAccount
{
    static constexpr int kProjects = 20;
    static constexpr int kSectionsPerProject = 10;
    static constexpr int kLabels = 50;
    // The account's owner, on every task as a signed-in account has it.
    static QString userId();
    static QString projectId(int project);
    static QString labelId(int label);
    static QString todayTaskId();
    static QString inboxTaskId();
    static QString bigProjectId() { return projectId(0); }
};

// Writes the account of `tasks` tasks into `db` through its writers in one transaction,
// and marks it uploaded, as a synced account is.
void writeBenchAccount(KorvaneDatabase& db, SyncDatabase& sync, int tasks, QDate today = QDate::currentDate());

// A closed file holding the account of `tasks` tasks, written once per process: a
// case copies it (copyBenchAccount) rather than writing 100,000 tasks again.
const QString& benchAccountFile(int tasks);
void copyBenchAccount(int tasks, const QString& target);

} // namespace korvane::bench
