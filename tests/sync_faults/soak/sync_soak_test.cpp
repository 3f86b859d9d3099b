/*
 * Drives three devices through seeded random changes behind proxies that inject faults, then
 * checks that they and the server agree. The fixture's change methods write to a device's local
 * database and tell the ledger which notes, templates and own keys they touched. One generator and
 * one change counter are shared by all of them; the counter also supplies unique texts, row ids
 * and timestamps. The test signs everyone in before faults start, and clears the faults before it
 * waits for the queues to empty. Only then does it read the server and compare it with the devices
 * and the ledger.
 */
#include "database/daos/pinned_info_conflict.h"
#include "database/daos/pinned_info_dao.h"
#include "database/daos/task_conflict_dao.h"
#include "database/sqlite/statement.h"
#include "database/sync/kept_pinned_note_store.h"
#include "features/settings/application/view_prefs_store.h"
#include "features/settings/domain/view_prefs.h"
#include "features/templates/application/template_controller.h"
#include "shared/backend/current_user.h"
#include "support/user_template_controller.h"
#include "support/build_speed_factor.h"
#include "support/fault_proxy.h"
#include "support/qt_printers.h"
#include "support/sync_device.h"
#include "sync_faults/impatient_device_options.h"
#include "sync_faults/soak/soak_ledger.h"
#include "sync_faults/sync_snapshot.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <limits>
#include <random>

namespace korvane::test {
namespace {

// An unset, unreadable, zero or negative variable gives the fallback, so a seed of 0 cannot be
// chosen.
int environmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// Random faults for every request but sign-in and token refreshes.
class RandomFaults
{
public:
    // Keeps a reference to the generator, which must outlive every proxy that holds this planner.
    // Requests and changes draw from the same sequence, so the draws depend on when requests
    // arrive, and one seed need not repeat a run exactly.
    RandomFaults(std::mt19937& random, double rate)
        : m_random(random)
        , m_rate(rate)
    {
    }

    std::optional<InjectedFault> operator()(const ProxiedRequest& request)
    {
        // The draw lies in [0, 1): at a rate of 0.08 a draw of 0.05 goes on to pick a fault and
        // 0.08 lets the request pass. Requests under /auth/ pass without a draw.
        if (request.target.startsWith("/auth/") || std::uniform_real_distribution<>(0, 1)(m_random) >= m_rate)
            return std::nullopt;
        const bool stream = request.target.startsWith("/sync/stream");
        // Only stream requests can draw 7 and so reach the default case, as cutting a stream makes
        // no sense for the others.
        switch (std::uniform_int_distribution<>(0, stream ? 7 : 6)(m_random)) {
        case 0: return InjectedFault::closeUnanswered();
        case 1: return InjectedFault::loseAnswer();
        case 2: return InjectedFault::hold();
        case 3: return InjectedFault::answer(500);
        case 4: return InjectedFault::answer(503);
        case 5: return InjectedFault::answer(401);
        case 6: return InjectedFault::answer(429);
        default: return InjectedFault::cutStream(std::uniform_int_distribution<>(0, 6)(m_random));
        }
    }

private:
    std::mt19937& m_random;
    double m_rate;
};

// One device of the soak: behind its own proxy, with short time-outs.
struct SoakDevice
{
    SoakDevice(const LocalBackendProcess& backend)
        : proxy(backend.port())
        , device(impatientDeviceOptions(proxy.baseUrl()))
    {
    }

    // Declared before the device because the device's options need the proxy's base URL. Members
    // are destroyed in reverse, so the proxy also outlives its device.
    FaultProxy proxy;
    SyncDevice device;
};

// The tables the soak compares beyond the fault tests' own: everything its changes touch.
const QList<SnapshotTable>& soakTables()
{
    // Built once, on the first call, so the returned reference stays valid and each snapshot uses
    // the same tables in the same order.
    static const QList<SnapshotTable> tables = [] {
        QList<SnapshotTable> all = snapshotTables();
        all.append({QStringLiteral("sections"), {QStringLiteral("id"), QStringLiteral("project_id"), QStringLiteral("name")}});
        all.append({QStringLiteral("project_members"),
                    {QStringLiteral("id"), QStringLiteral("project_id"), QStringLiteral("user_id"), QStringLiteral("role")}});
        // With revision and deleted_at in the comparison, devices must agree on cleared notes as
        // well as on live ones.
        all.append({QStringLiteral("project_pinned_info"),
                    {QStringLiteral("id"), QStringLiteral("project_id"), QStringLiteral("body"), QStringLiteral("revision"),
                     QStringLiteral("deleted_at")}});
        all.append({QStringLiteral("profiles"), {QStringLiteral("id"), QStringLiteral("view_prefs")}});
        return all;
    }();
    return tables;
}

// Three devices of one user make random changes while random requests fail and
// devices drop offline and come back in random order: task edits (some of them field
// patches of the same tasks, so real conflicts happen too), projects and sections
// created, renamed, archived and restored, memberships of a second account added,
// changed and removed, pinned notes saved, cleared and started, templates added,
// changed and deleted, and view preferences set. The person answers a kept pinned
// note now and then. At the end, with the faults cleared, every device and the
// server hold the same rows, and nothing a device wrote is gone unseen.
class SyncSoakTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { s_backend = startBackendForImpatientDevices(); }
    static void TearDownTestSuite() { s_backend.reset(); }
    // The user id is set through a free function and not held by the fixture, so without this it
    // would stay set after the test.
    void TearDown() override { setCurrentUserId(std::nullopt); }

    // The test's list of names and its order array are written out for three devices. With a count
    // of 4 the array's last entry would be filled with 0, so device 0 would be visited twice, and
    // names.at(3) would be out of range.
    static constexpr int kDeviceCount = 3;
    // Compared with the project count in one device's own database, so devices that have not yet
    // synced can together create more.
    static constexpr int kMaxProjects = 6;

    // A task as it was read before a change; its title and revision become the base of a recorded
    // field patch.
    struct TaskRow
    {
        QString id;
        QString title;
        qint64 revision = 0;
    };

    static QString describe(SyncDevice& device)
    {
        const SyncStatus& status = device.client().status();
        // The two error texts go in through one arg() call, which replaces both markers at once,
        // so a percent marker inside an error text is not taken for a place to fill.
        return QStringLiteral("queue %1, connected %2, connecting %3, uploading %4, target pending %5, checkpoint waiting %6,"
                              " upload error '%7', download error '%8'")
            .arg(device.sync().pendingUploadCount())
            .arg(status.connected)
            .arg(status.connecting)
            .arg(status.uploading)
            .arg(device.client().storage().localTargetPending())
            .arg(device.client().storage().hasValidatedCheckpointWaiting())
            .arg(status.uploadError.value_or(QString()), status.downloadError.value_or(QString()));
    }

    static QList<TaskRow> tasks(SyncDevice& device)
    {
        // Null titles and revisions read as an empty text and 0. The fixed order makes a random
        // index depend on the rows alone.
        Statement query(device.sync().connection(), QStringLiteral("SELECT id, IFNULL(title, ''), IFNULL(revision, 0) FROM tasks ORDER BY id"));
        QList<TaskRow> rows;
        while (query.step())
            rows.append({query.text(0), query.text(1), query.integer(2)});
        return rows;
    }

    static QStringList ids(SyncDevice& device, const QString& table)
    {
        // A table name cannot be bound as a parameter, so it is put into the text; pass only fixed
        // names.
        Statement query(device.sync().connection(), QStringLiteral("SELECT id FROM %1 ORDER BY id").arg(table));
        QStringList found;
        while (query.step())
            found << query.text(0);
        return found;
    }

    // The list must not be empty, as the range would then end at -1, which the distribution does
    // not allow. The result refers into the list, so the list must outlive it.
    template<typename T>
    const T& pick(const QList<T>& values)
    {
        return values.at(std::uniform_int_distribution<qsizetype>(0, values.size() - 1)(random));
    }

    // Gives 0 to below - 1, so roll(4) == 0 holds one time in four; below must be at least 1.
    int roll(int below) { return std::uniform_int_distribution<>(0, below - 1)(random); }

    // Raises the counter first, so texts such as "A 17" never repeat within a run and the ledger
    // can tell them apart. Callers build ids and timestamps from the same number and must
    // therefore call this before they use it.
    QString nextText(const QString& deviceName) { return QStringLiteral("%1 %2").arg(deviceName).arg(++changes); }

    void makeChange(SyncDevice& device, const QString& deviceName)
    {
        // The bounds are cumulative percentages: 47 changes a project (40 to 47, 8 %) and 54 a
        // pinned note (54 to 69, 16 %).
        const int kind = roll(100);
        if (kind < 40)
            changeTask(device, deviceName);
        else if (kind < 48)
            changeProject(device, deviceName);
        else if (kind < 54)
            changeSection(device, deviceName);
        else if (kind < 70)
            changePinnedNote(device, deviceName);
        else if (kind < 80)
            changeTemplates(device, deviceName);
        else if (kind < 90)
            changeViewPrefs(device, deviceName);
        else
            changeMembership(device, deviceName);
        noteKeptTexts();
    }

    void changeTask(SyncDevice& device, const QString& deviceName)
    {
        const QList<TaskRow> existing = tasks(device);
        // With no task to change, the kind is forced to 0, an insert. Otherwise 0 to 2 insert, 3
        // to 6 edit a title or note, 7 flips completion, and 8 and 9 delete.
        const int kind = existing.isEmpty() ? 0 : roll(10);
        const QString text = nextText(deviceName);
        if (kind <= 2) {
            device.exec(QStringLiteral("INSERT INTO tasks (id, title, priority, is_completed, is_archived, sort_order, revision,"
                                       " created_at, updated_at) VALUES (?, ?, 4, 0, 0, 0, 0, ?, ?)"),
                        {QStringLiteral("%1-%2").arg(tag).arg(changes), text, changes, changes});
            return;
        }
        const TaskRow& task = pick(existing);
        switch (kind) {
        case 3:
        case 4:
            device.exec(QStringLiteral("UPDATE tasks SET title = ?, updated_at = ? WHERE id = ?"), {text, changes, task.id});
            // Base title and revision come from the row as read before the UPDATE above. If "A 3"
            // became "B 9", the patch says base "A 3" and next "B 9"; reading the task again here
            // would make both the same.
            device.db().taskConflictDao().recordIntent(
                task.revision,
                QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("title"),
                                                             QJsonObject{{QStringLiteral("base"), task.title},
                                                                         {QStringLiteral("next"), text}}}})
                                      .toJson(QJsonDocument::Compact)),
                task.id);
            return;
        case 5:
        case 6:
            device.exec(QStringLiteral("UPDATE tasks SET note = ?, updated_at = ? WHERE id = ?"), {text, changes, task.id});
            return;
        case 7:
            // 1 - is_completed turns 0 into 1 and 1 into 0, so the statement needs no earlier read
            // of the flag.
            device.exec(QStringLiteral("UPDATE tasks SET is_completed = 1 - is_completed, completed_at = ? WHERE id = ?"),
                        {changes, task.id});
            return;
        default:
            device.exec(QStringLiteral("DELETE FROM tasks WHERE id = ?"), {task.id});
            return;
        }
    }

    void changeProject(SyncDevice& device, const QString& deviceName)
    {
        const QStringList projects = ids(device, QStringLiteral("projects"));
        const QString text = nextText(deviceName);
        // An empty list always leads to an insert, so the picks below have something to choose
        // from. At the limit no insert happens and an existing project is changed instead.
        if (projects.size() < kMaxProjects && (projects.isEmpty() || roll(3) == 0)) {
            device.exec(QStringLiteral("INSERT INTO projects (id, name, color, is_favorite, is_archived, is_event, sort_order,"
                                       " user_id, created_at, updated_at) VALUES (?, ?, 'blue', 0, 0, 0, 0, ?, ?, ?)"),
                        {QStringLiteral("%1-p%2").arg(tag).arg(changes), text, userId, changes, changes});
            return;
        }
        if (roll(2) == 0)
            device.exec(QStringLiteral("UPDATE projects SET name = ?, updated_at = ? WHERE id = ?"), {text, changes, pick(projects)});
        else
            device.exec(QStringLiteral("UPDATE projects SET is_archived = 1 - is_archived, updated_at = ? WHERE id = ?"),
                        {changes, pick(projects)});
    }

    void changeSection(SyncDevice& device, const QString& deviceName)
    {
        const QStringList projects = ids(device, QStringLiteral("projects"));
        // changeProject() creates a project when the device has none, so a later call can find one
        // to hold the section.
        if (projects.isEmpty())
            return changeProject(device, deviceName);
        const QStringList sections = ids(device, QStringLiteral("sections"));
        const QString text = nextText(deviceName);
        if (sections.isEmpty() || roll(3) == 0) {
            device.exec(QStringLiteral("INSERT INTO sections (id, project_id, name, sort_order, is_collapsed, created_at,"
                                       " updated_at, user_id) VALUES (?, ?, ?, 0, 0, ?, ?, ?)"),
                        {QStringLiteral("%1-s%2").arg(tag).arg(changes), pick(projects), text, changes, changes, userId});
            return;
        }
        device.exec(QStringLiteral("UPDATE sections SET name = ?, updated_at = ? WHERE id = ?"), {text, changes, pick(sections)});
    }

    // The person answers a kept text: loads the new version, or saves theirs over it.
    void answerKeptNote(SyncDevice& device, const QString& projectId)
    {
        KeptPinnedNoteStore kept(device.db().connection());
        const std::optional<QString> text = kept.kept(projectId);
        if (!text)
            return;
        // Recorded before the store is told to forget the text; afterwards no scan could find it,
        // and the check could count it as lost.
        ledger.noteOffered(projectId, *text);
        // Nothing is saved if forgetShown() reports failure. Otherwise half the answers stop here,
        // which stands for loading the new version.
        if (!kept.forgetShown(projectId, *text) || roll(2) == 0)
            return;
        // The live body is read and recorded before the save, since this is the text that the save
        // overwrites. Without a live note the save starts from revision 0.
        const auto live = device.db().pinnedInfoDao().findForProject(projectId);
        if (live)
            ledger.noteReplaced(projectId, live->body);
        device.db().pinnedInfoDao().saveBody(projectId, *text, live ? live->revision : 0, true);
        // Splitting an empty text gives one empty part, which the ledger would then look for as if
        // someone had written it.
        if (!text->isEmpty())
            ledger.noteWritten(projectId, *text);
    }

    void changePinnedNote(SyncDevice& device, const QString& deviceName)
    {
        const QStringList projects = ids(device, QStringLiteral("projects"));
        if (projects.isEmpty())
            return changeProject(device, deviceName);
        const QString projectId = pick(projects);
        // Brings texts kept since the last scan into the ledger before this step answers or
        // changes a note.
        noteKeptTexts();
        if (roll(3) == 0)
            return answerKeptNote(device, projectId);
        PinnedInfoDao& notes = device.db().pinnedInfoDao();
        const auto live = notes.findForProject(projectId);
        const QString text = nextText(deviceName);
        try {
            // Only a live note can be cleared, one time in four. Its body is recorded as replaced,
            // so a cleared text does not count as lost.
            if (live && roll(4) == 0) {
                ledger.noteReplaced(projectId, live->body);
                notes.clear(projectId);
                return;
            }
            if (live)
                ledger.noteReplaced(projectId, live->body);
            notes.saveBody(projectId, text, live ? live->revision : 0, false);
            // Comes after the save, so a save that throws a conflict leaves no text in the ledger
            // that no database holds.
            ledger.noteWritten(projectId, text);
        } catch (const PinnedInfoConflict&) {
            // A download came between the read and the save; the editor would say so.
        }
    }

    void changeTemplates(SyncDevice& device, const QString& deviceName)
    {
        TemplateController controller = userTemplateController(device.db(), userId);
        const QList<ProjectTemplate> existing = controller.readUserTemplates();
        const QString text = nextText(deviceName);
        // 0 creates, 1 renames and 2 deletes; with no templates on this device only creating is
        // possible.
        const int kind = existing.isEmpty() ? 0 : roll(3);
        if (kind == 2) {
            const QString id = pick(existing).id;
            controller.deleteTemplate(id);
            ledger.templateDeleted(id);
            return;
        }
        // A rename works on a copy of the whole template, so the fields other than the name are
        // stored again as they were read.
        ProjectTemplate entry = kind == 0 ? ProjectTemplate() : pick(existing);
        if (kind == 0) {
            entry.id = QStringLiteral("tpl-%1-%2").arg(tag).arg(changes);
            entry.category = kMyTemplatesCategory;
        }
        entry.name = text;
        controller.updateTemplate(entry);
        // Names gather under the template's id, so the check accepts whichever device's name won,
        // but not one that nobody wrote.
        ledger.templateWritten(entry.id, entry.name);
    }

    void changeViewPrefs(SyncDevice& device, const QString& deviceName)
    {
        const int kind = roll(4);
        // Each device has its own key, such as "soakCounterA", which no other device sets. Its
        // last value must therefore survive the others' changes to the same preferences.
        const QString ownKey = QStringLiteral("soakCounter") + deviceName;
        // Rises on each call, even when another preference is set, so values can skip. If device A
        // sets its key on calls 1 and 3 but not on 2, the ledger ends with 3 and the server must
        // hold 3.
        const int counter = ++ownCounters[deviceName];
        // Pads to six hexadecimal digits, so 255 becomes "#0000ff".
        const QString color = QStringLiteral("#%1").arg(roll(0x1000000), 6, 16, QLatin1Char('0'));
        const QStringList projects = ids(device, QStringLiteral("projects"));
        const QString project = projects.isEmpty() ? QString() : pick(projects);
        ViewPrefsStore(device.db()).modify(userId, [&](QJsonObject& prefs) {
            if (kind <= 1) {
                prefs.insert(ownKey, counter);
            } else if (kind == 2) {
                prefs.insert(kAccentColorViewPrefKey, color);
            } else if (!project.isEmpty()) {
                // Toggles the project in the shared list: it is removed if present and appended if
                // not, and the other entries stay.
                QStringList shown = prefs.value(QStringLiteral("showCompleted")).toVariant().toStringList();
                if (!shown.removeOne(project))
                    shown.append(project);
                prefs.insert(QStringLiteral("showCompleted"), QJsonArray::fromStringList(shown));
            }
        });
        if (kind <= 1)
            ledger.ownKeySet(ownKey, counter);
        // No text is made here, so the counter is raised by hand to move the main loop towards its
        // target.
        ++changes;
    }

    void changeMembership(SyncDevice& device, const QString& deviceName)
    {
        const QStringList projects = ids(device, QStringLiteral("projects"));
        if (projects.isEmpty())
            return changeProject(device, deviceName);
        const QString projectId = pick(projects);
        // One membership row per project for the second account, whoever adds it.
        const QString membershipId = QStringLiteral("m-") + projectId;
        Statement query(device.sync().connection(), QStringLiteral("SELECT role FROM project_members WHERE id = ?1"));
        query.bindAll({membershipId});
        // Raised only after the fallback above, which counts its own change, and before the
        // insert, which uses the number as its creation time.
        ++changes;
        if (!query.step()) {
            device.exec(QStringLiteral("INSERT INTO project_members (id, project_id, user_id, role, created_at)"
                                       " VALUES (?, ?, ?, ?, ?)"),
                        {membershipId, projectId, friendId, roll(2) == 0 ? QStringLiteral("member") : QStringLiteral("viewer"),
                         changes});
            return;
        }
        // The role must be read while the statement stands on its row. The reset then ends the
        // read before the same connection writes to the table.
        const QString role = query.text(0);
        query.reset();
        if (roll(2) == 0)
            device.exec(QStringLiteral("UPDATE project_members SET role = ? WHERE id = ?"),
                        {role == QStringLiteral("member") ? QStringLiteral("viewer") : QStringLiteral("member"), membershipId});
        else
            device.exec(QStringLiteral("DELETE FROM project_members WHERE id = ?"), {membershipId});
    }

    // Texts kept aside after a refusal are offered to the person at once; the soak
    // notes each one it finds as offered.
    void noteKeptTexts()
    {
        // Reads every device's store, so all devices must exist by now. The ledger keeps sets, so
        // finding the same text on many scans does not count it twice.
        for (const auto& soak : devices) {
            KeptPinnedNoteStore kept(soak->device.db().connection());
            for (const QString& projectId : kept.projects()) {
                if (const std::optional<QString> text = kept.kept(projectId))
                    ledger.noteOffered(projectId, *text);
            }
        }
    }

    // Most changes go up only after the faults are cleared, one request each, so
    // settling takes about the queued changes times a round trip. Under load a part
    // of those requests outlast the devices' short time-outs and are sent again
    // after a back-off: with five soaks at once and a load average of 24-34, the
    // settling took 18-33 s where 4-20 uploads timed out and 114-151 s where 57-96
    // did, the queues shrinking all the while. So the wait is bounded by progress,
    // not by a fixed time: it gives up once no queue has shrunk and no further
    // device has settled for `stallMs`, or after three and a half minutes in all.
    // It checks on every 20 ms poll.
    bool waitUntilAllSettled(qint64 stallMs)
    {
        constexpr int kMostMs = 210000;
        // Starts at the largest value so that the first poll counts as progress.
        qint64 fewestQueued = std::numeric_limits<qint64>::max();
        int mostSettled = 0;
        QDeadlineTimer stall(stallMs);
        const auto allSettledOrStalled = [&] {
            noteKeptTexts();
            qint64 queued = 0;
            int settled = 0;
            for (auto& soak : devices) {
                queued += soak->device.sync().pendingUploadCount();
                settled += isSettled(soak->device) ? 1 : 0;
            }
            // Compares with the best values so far, not with the last poll. After a low of 40, a
            // queue total of 38 restarts the timer; a rise to 45 and a fall to 39 do not. The
            // bests must be updated only after this test.
            if (queued < fewestQueued || settled > mostSettled)
                stall.setRemainingTime(stallMs);
            fewestQueued = std::min(fewestQueued, queued);
            mostSettled = std::max(mostSettled, settled);
            // The wait ends in the same way for success and for a stall, so the devices are asked
            // again below for the real result.
            return settled == kDeviceCount || stall.hasExpired();
        };
        SyncDevice::waitFor(allSettledOrStalled, kMostMs);
        return std::all_of(devices.begin(), devices.end(), [](auto& soak) { return isSettled(soak->device); });
    }

    static inline std::unique_ptr<LocalBackendProcess> s_backend;
    // Declared before the devices and so destroyed after them, as their proxies' planners refer to
    // it.
    std::mt19937 random;
    QString tag;
    QString userId;
    QString friendId;
    // Counts the changes of all devices together, which keeps texts and ids unique across them.
    int changes = 0;
    std::array<std::unique_ptr<SoakDevice>, kDeviceCount> devices;
    QHash<QString, int> ownCounters;
    SoakLedger ledger;
};

TEST_F(SyncSoakTest, ThreeDevicesConvergeAndLoseNothingAfterRandomChangesAndFaults)
{
    ASSERT_TRUE(s_backend->isRunning()) << s_backend->output().toStdString();
    const int seed = environmentNumber("KORVANE_SOAK_SEED", 18);
    const int targetChanges = environmentNumber("KORVANE_SOAK_CHANGES", 2000);
    // By default at most 30 s of changes.
    const qint64 budgetMs = qint64(environmentNumber("KORVANE_SOAK_SECONDS", 30)) * 1000;
    random.seed(seed);
    // A fresh tag in accounts and row ids keeps repeated runs with one seed apart, even on the
    // same backend.
    tag = QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString email = QStringLiteral("soak-%1@example.org").arg(tag);
    const QStringList names{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

    for (auto& soak : devices)
        soak = std::make_unique<SoakDevice>(*s_backend);
    // Both accounts are created at the backend itself, not through a proxy.
    userId = signUpPatiently(*s_backend, email);
    for (auto& soak : devices)
        soak->device.signIn(email);
    // Pinned notes are stamped with the signed-in user, as on a real device.
    setCurrentUserId(userId);
    friendId = signUpPatiently(*s_backend, QStringLiteral("soak-friend-%1@example.org").arg(tag));
    for (auto& soak : devices) {
        // Faults begin only after sign-up and sign-in. The planners share the fixture's generator
        // by reference, and each passes about 92 of 100 requests untouched.
        soak->proxy.setPlanner(RandomFaults(random, 0.08));
        soak->device.connect();
    }

    QElapsedTimer clock;
    clock.start();
    // Stops at the change target or the time budget, whichever comes first. Time is checked only
    // between bursts, so a run can go slightly over it. Answers to kept notes raise no counter,
    // and the budget ends the loop even if the target is not reached.
    while (changes < targetChanges && clock.elapsed() < budgetMs) {
        const int index = roll(kDeviceCount);
        SyncDevice& device = devices[index]->device;
        // Now and then a device goes offline for a while, or comes back.
        if (roll(100) < 4) {
            // Asks what was requested, not whether a connection is up: a fault may have broken the
            // connection of a device that is meant to be online.
            if (device.client().isConnectRequested())
                device.disconnect();
            else
                device.connect();
        }
        const int burst = std::uniform_int_distribution<>(1, 12)(random);
        // Each change adds at most one to the counter, so checking it here keeps the total from
        // passing the target in the middle of a burst.
        for (int i = 0; i < burst && changes < targetChanges; ++i)
            makeChange(device, names.at(index));
        // The condition never holds, so this is a pause of 0 to 40 ms between bursts.
        SyncDevice::waitFor([] { return false; }, roll(41));
        noteKeptTexts();
    }
    const qint64 changingMs = clock.elapsed();

    for (auto& soak : devices) {
        // Faults are cleared before held requests are released, so that no request is held after
        // the release and left waiting.
        soak->proxy.clearFaults();
        soak->proxy.releaseHeld();
    }
    // They come back in random order.
    std::array<int, kDeviceCount> order{0, 1, 2};
    std::shuffle(order.begin(), order.end(), random);
    for (int index : order) {
        if (!devices[index]->device.client().isConnectRequested())
            devices[index]->device.connect();
        // Pauses up to 299 ms after each device, so that they do not all return at once.
        SyncDevice::waitFor([] { return false; }, roll(300));
    }
    const qint64 settleStartMs = clock.elapsed();
    // The stall limit is at least a minute, longer on slow builds. With a build factor of 1, a
    // budget of 30 s gives 60 s and one of 120 s gives 120 s.
    const bool settled = waitUntilAllSettled(std::max<qint64>(60000 * kBuildSpeedFactor, budgetMs));
    const qint64 settlingMs = clock.elapsed() - settleStartMs;
    ServerObserver server(*s_backend, email);
    // Read once, after the uploads have settled, and used as the fixed target; the wait below
    // gives the devices up to 20 s to download what they lack.
    const QStringList serverState = server.fullSnapshot(soakTables());
    const bool converged = SyncDevice::waitFor(
        [&] {
            for (auto& soak : devices) {
                if (fullLocalSnapshot(soak->device, soakTables()) != serverState)
                    return false;
            }
            return true;
        },
        20000);
    // A last scan before the check, as texts may have been kept while the devices caught up.
    noteKeptTexts();

    QJsonObject serverPrefs;
    // The column holds JSON as text and must be parsed. If no row matches the user, the object
    // stays empty, and the check reports every recorded own key as lost.
    for (const QJsonValue& row : server.rows(QStringLiteral("profiles"), {QStringLiteral("id"), QStringLiteral("view_prefs")})) {
        if (row.toObject().value(QStringLiteral("id")).toString() == userId)
            serverPrefs = QJsonDocument::fromJson(row.toObject().value(QStringLiteral("view_prefs")).toString().toUtf8()).object();
    }
    // checkNotes() needs all three columns; deleted_at decides which rows are live.
    const SoakLedger::Findings findings = ledger.check(
        server.rows(QStringLiteral("project_pinned_info"),
                    {QStringLiteral("project_id"), QStringLiteral("body"), QStringLiteral("deleted_at")}),
        serverPrefs);

    int faults = 0;
    qsizetype requests = 0;
    for (auto& soak : devices) {
        faults += soak->proxy.faultsInjected();
        requests += soak->proxy.requests().size();
    }
    // Printed before the assertions, so the seed and the figures also appear for a run that fails.
    std::cout << "[soak] seed " << seed << ": " << changes << " changes on " << kDeviceCount << " devices, " << faults
              << " faults injected in " << requests << " requests, " << changingMs << " ms changing, " << settlingMs
              << " ms settling, " << clock.elapsed() << " ms in all, " << serverState.size() << " rows on the server, "
              << (settled && converged ? "every device equals the server" : "NOT converged") << std::endl;
    std::cout << "[soak] " << findings.summary().toStdString() << std::endl;

    QString states;
    for (int i = 0; i < kDeviceCount; ++i)
        states += names.at(i) + QStringLiteral(": ") + describe(devices[i]->device) + QLatin1Char('\n');
    // Ends the test here, with each device's state, because comparing rows while uploads are still
    // queued would only add noise.
    ASSERT_TRUE(settled) << states.toStdString();
    // The flag from the wait is only printed; this comparison is what fails the test, and it names
    // the device that differs.
    for (int i = 0; i < kDeviceCount; ++i)
        EXPECT_EQ(fullLocalSnapshot(devices[i]->device, soakTables()), serverState) << "device " << names.at(i).toStdString();
    // Together with the last two checks, this keeps a run from passing because nothing happened. A
    // very small change target can fail them: a single change cannot yield both a note text and a
    // template.
    EXPECT_GT(faults, 0);
    // Comparing with an empty list, not a size of 0, lets a failure show the entries. Templates
    // that came back after a delete appear only in the summary and fail nothing.
    EXPECT_EQ(findings.notesLost, QStringList());
    EXPECT_EQ(findings.projectsWithSeveralNotes, QStringList());
    EXPECT_EQ(findings.templatesLost, QStringList());
    EXPECT_EQ(findings.templatesWithUnknownNames, QStringList());
    EXPECT_EQ(findings.ownKeysLost, QStringList());
    EXPECT_GT(findings.notesCurrent + findings.notesOffered + findings.notesReplaced, 0);
    EXPECT_GT(findings.templatesKept, 0);
}

} // namespace
} // namespace korvane::test
