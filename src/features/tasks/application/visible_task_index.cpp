#include "features/tasks/application/visible_task_index.h"

#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "shared/backend/current_user.h"
#include "shared/util/read_ahead.h"
#include "shared/util/turn_budget.h"
#include "features/tasks/application/task_calendar_day.h"

#include <QDebug>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace korvane {

namespace {

// The first load of many rows takes this many of them a step, as many steps a turn as
// the turn has time for (TurnBudget).
constexpr size_t kRowsTakenPerStep = 2000;
// Past this many changed rows (a download) they are taken out and merged into the
// order in one pass each, instead of each shifting the rest of it.
constexpr size_t kFewRows = 16;
// The needles whose tasks are kept while nothing changes.
constexpr size_t kRecentlyFoundKept = 4;
// Entries added to the look-up by id between two looks at the turn's time.
constexpr size_t kEntriesByIdPerStep = 2000;

using task_visibility::isVisible;

bool comesBefore(const IndexedTask* a, const IndexedTask* b)
{
    return a->order() < b->order();
}

// The lower case of one UTF-16 unit that is no surrogate, at once for Latin and
// Russian capitals, the commonest letters here.
char16_t lowerOf(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
    if (c >= 0x0410 && c <= 0x042F)
        return char16_t(c + 0x20);
    if (c >= 0x0430 && c <= 0x044F)
        return c;
    return char16_t(QChar::toLower(c));
}

// Surrogate pairs and U+0130 (two code points in lower case) have no lower form of
// one unit: a text holding one is lower-cased whole.
bool lowersWhole(char16_t c)
{
    return QChar::isSurrogate(c) || c == 0x0130;
}

// Appends the lower-cased text, character by character where each has one lower
// form, and answers how long it is.
qint32 appendLower(QString& text, const QString& source)
{
    const qsizetype start = text.size();
    text.resize(start + source.size());
    char16_t* out = reinterpret_cast<char16_t*>(text.data()) + start;
    for (const QChar c : source) {
        if (lowersWhole(c.unicode())) {
            text.truncate(start);
            text.append(source.toLower());
            break;
        }
        *out++ = lowerOf(c.unicode());
    }
    return qint32(text.size() - start);
}

// Whether the text lower-cased is `lower`, without making it: a row read again with
// the same title keeps its entry's text.
bool lowersTo(const QString& source, QStringView lower)
{
    for (qsizetype i = 0; i < source.size(); ++i) {
        const char16_t c = source.at(i).unicode();
        if (lowersWhole(c))
            return source.toLower() == lower;
        if (i >= lower.size() || lowerOf(c) != lower.at(i).unicode())
            return false;
    }
    return source.size() == lower.size();
}

using TextOwners = std::vector<std::pair<qsizetype, IndexedTask*>>;

// Appends the entry's lower-cased title and note, each ended by a NUL, and notes
// that the entry wrote them.
void appendEntryText(QString& text, TextOwners& owners, IndexedTask& entry, const QString& title, const QString& note)
{
    entry.textAt = text.size();
    owners.emplace_back(entry.textAt, &entry);
    entry.titleLength = appendLower(text, title);
    text.append(QChar(0));
    entry.noteLength = appendLower(text, note);
    text.append(QChar(0));
}

// Asks for what the pass over the rows reads and shares of the rows ahead: each row
// and each text is a heap block of its own, and an unasked one stalls the pass.
void readRowAhead(const std::vector<const MirroredTask*>& rows, size_t at)
{
    if (at + 2 * kReadAheadTasks < rows.size()) {
        const MirroredTask* further = rows[at + 2 * kReadAheadTasks];
        readAhead(further);
        // The line after the order key: the fields the visibility test reads.
        readAhead(&further->rowId);
    }
    if (at + kReadAheadTasks < rows.size()) {
        const MirroredTask* ahead = rows[at + kReadAheadTasks];
        readAheadToShare(ahead->id());
        readAheadToShare(ahead->title());
    }
}

// The one place the index reads a task's note from its row.
QString noteOf(const MirroredTask& row)
{
    return row.note().value_or(QString());
}

} // namespace

// The entries of a first load with their text, made on a pool thread: it looks only
// at the texts the entries share with their rows, never at the rows.
struct VisibleTaskIndex::FirstLoad
{
    qint64 generation = 0;
    qint64 rowsReplaced = 0;
    size_t nextRow = 0;
    std::deque<IndexedTask> entries;
    // Each entry's title and note, shared with its row: the pool thread reads these,
    // as the row may change meanwhile. Gone with the load.
    std::vector<std::pair<QString, QString>> sources;
    QString text;
    TextOwners textOwners;

    // Made on the window's thread, whose heap has pages at hand: a pool thread's
    // fresh heap would fault in every page of a text of megabytes, which on some
    // machines costs more than the lower-casing.
    void makeRoom()
    {
        qsizetype length = 0;
        for (const auto& [title, note] : sources)
            length += title.size() + note.size() + 2;
        text.reserve(length);
        textOwners.reserve(entries.size());
    }

    void writeText()
    {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (i + kReadAheadTasks < entries.size()) {
                readAhead(sources[i + kReadAheadTasks].first);
                readAhead(sources[i + kReadAheadTasks].second);
            }
            appendEntryText(text, textOwners, entries[i], sources[i].first, sources[i].second);
        }
    }
};

// Runs after every commit that touches the tasks or their labels.
class VisibleTaskIndex::Follower : public LiveQueryBase
{
public:
    Follower(VisibleTaskIndex& index)
        : LiveQueryBase({QStringLiteral("tasks"), QStringLiteral("task_labels")})
        , m_index(index)
    {
    }

protected:
    void run() override { m_index.onCommitted(); }

private:
    VisibleTaskIndex& m_index;
};

VisibleTaskIndex::VisibleTaskIndex(KorvaneDatabase& database, TaskCalendarDay* calendarDay)
    : m_db(database)
    , m_reader(database)
    , m_mirror(database.taskDao().rowMirror())
    , m_follower(std::make_shared<Follower>(*this))
{
    m_db.adoptWatch(m_follower);
    m_labels = m_db.watchNow<QHash<QString, QString>>({QStringLiteral("labels")}, [this] { return m_reader.labelNames(); });
    m_projects = m_db.watchNow<QHash<QString, QString>>({QStringLiteral("projects")}, [this] { return m_reader.projectNames(); });
    connect(m_labels.get(), &LiveQueryBase::changed, this, &VisibleTaskIndex::emitEverything);
    connect(m_projects.get(), &LiveQueryBase::changed, this, &VisibleTaskIndex::emitEverything);
    if (calendarDay)
        connect(calendarDay, &TaskCalendarDay::dayChanged, this, &VisibleTaskIndex::emitEverything);
    // "Assigned to me" conditions answer differently for another user.
    connect(&signedInUserChanges(), &SignedInUserChanges::changed, this, &VisibleTaskIndex::emitEverything);
    // The app keeps the rows in memory from its start: the index loads from them at
    // once, and the first run after a commit takes in what changed.
    if (!m_mirror->isLoading() && m_mirror->generation() > 0)
        loadFirst();
}

VisibleTaskIndex::~VisibleTaskIndex() = default;

bool VisibleTaskIndex::isReady() const
{
    return m_tasksLoaded && m_labels->value().hasData() && m_projects->value().hasData();
}

std::optional<QString> VisibleTaskIndex::error() const
{
    if (m_rowsError)
        return m_rowsError;
    if (m_labels->value().hasError())
        return m_labels->value().errorMessage();
    if (m_projects->value().hasError())
        return m_projects->value().errorMessage();
    return std::nullopt;
}

const std::vector<const IndexedTask*>& VisibleTaskIndex::ordered()
{
    follow();
    return m_ordered;
}

const IndexedTask* VisibleTaskIndex::find(const QString& taskId)
{
    follow();
    return byId().value(taskId);
}

QStringView VisibleTaskIndex::lowerTitleOf(const IndexedTask& task) const
{
    return QStringView(m_text).mid(task.textAt, task.titleLength);
}

QStringView VisibleTaskIndex::lowerNoteOf(const IndexedTask& task) const
{
    return QStringView(m_text).mid(task.textAt + task.titleLength + 1, task.noteLength);
}

std::vector<const IndexedTask*> VisibleTaskIndex::withText(const QString& lowerNeedle)
{
    follow();
    if (lowerNeedle.isEmpty())
        return {};
    // While nothing changed, a needle found before answers again, and one inside the
    // new needle leaves only its own tasks to look at (a letter typed or taken back).
    const TextFound* wider = nullptr;
    for (const TextFound& before : m_recentlyFound) {
        if (before.needle == lowerNeedle)
            return before.tasks;
        if (lowerNeedle.contains(before.needle) && (!wider || wider->tasks.size() > before.tasks.size()))
            wider = &before;
    }
    std::vector<const IndexedTask*> found;
    if (wider) {
        std::copy_if(wider->tasks.cbegin(), wider->tasks.cend(), std::back_inserter(found), [&](const IndexedTask* task) {
            return lowerTitleOf(*task).contains(lowerNeedle) || lowerNoteOf(*task).contains(lowerNeedle);
        });
    } else {
        found = scanText(lowerNeedle);
    }
    if (m_recentlyFound.size() == kRecentlyFoundKept)
        m_recentlyFound.pop_front();
    m_recentlyFound.push_back({lowerNeedle, found});
    return found;
}

std::vector<const MirroredTask*> VisibleTaskIndex::firstRowsWhileLoading(const QString& lowerNeedle, size_t count,
                                                                         const std::function<bool(const MirroredTask&)>& test) const
{
    std::vector<const MirroredTask*> found;
    if (!m_loadingInBackground || m_mirror->isLoading())
        return found;
    const std::vector<const MirroredTask*>& rows = m_mirror->ordered();
    const size_t end = std::min(rows.size(), kRowsLookedAtWhileLoading);
    // One text reused for each row's lower-cased title and note, made as the index makes them.
    QString lower;
    const auto holdsNeedle = [&](const QString& text) {
        lower.truncate(0);
        appendLower(lower, text);
        return lower.contains(lowerNeedle);
    };
    for (size_t i = 0; i < end && found.size() < count; ++i) {
        readRowAhead(rows, i);
        const MirroredTask& row = *rows[i];
        if (!isVisible(row))
            continue;
        if (!lowerNeedle.isEmpty() && !holdsNeedle(row.title()) && !holdsNeedle(noteOf(row)))
            continue;
        if (test(row))
            found.push_back(&row);
    }
    return found;
}

std::vector<const IndexedTask*> VisibleTaskIndex::scanText(const QString& lowerNeedle) const
{
    std::vector<const IndexedTask*> found;
    const QStringView text(m_text);
    qsizetype from = 0;
    while ((from = text.indexOf(lowerNeedle, from)) >= 0) {
        const auto next = std::upper_bound(m_textOwners.cbegin(), m_textOwners.cend(), from,
                                           [](qsizetype at, const auto& owner) { return at < owner.first; });
        if (const IndexedTask* owner = std::prev(next)->second)
            found.push_back(owner);
        // Once per task, however often it holds the text.
        from = next == m_textOwners.cend() ? text.size() : next->first;
    }
    std::sort(found.begin(), found.end(), comesBefore);
    return found;
}

QStringList VisibleTaskIndex::labelNamesOf(const QString& taskId) const
{
    QStringList names;
    if (!m_labels->value().hasData())
        return names;
    const QHash<QString, QString>& byId = m_labels->value().value();
    for (const QString& labelId : m_mirror->labelIdsOf(taskId)) {
        if (const auto found = byId.constFind(labelId); found != byId.cend())
            names.append(*found);
    }
    return names;
}

std::optional<QString> VisibleTaskIndex::projectNameOf(const std::optional<QString>& projectId) const
{
    if (!projectId || !m_projects->value().hasData())
        return std::nullopt;
    const QHash<QString, QString>& names = m_projects->value().value();
    const auto found = names.constFind(*projectId);
    return found == names.cend() ? std::nullopt : std::optional(*found);
}

void VisibleTaskIndex::onCommitted()
{
    // The rows are still read on their own thread: waiting here would block the window.
    if (m_mirror->isLoading()) {
        if (!m_waitingForRows) {
            m_waitingForRows = true;
            connect(m_mirror.get(), &TaskRowMirror::loaded, this, [this] {
                m_waitingForRows = false;
                m_follower->invalidate();
            }, Qt::SingleShotConnection);
        }
        return;
    }
    // A load on a pool thread takes in what changed meanwhile once it is done.
    if (m_loadingInBackground)
        return;
    const bool recovering = m_rowsError.has_value();
    try {
        m_mirror->catchUp();
        m_rowsError.reset();
    } catch (const std::exception& error) {
        qWarning() << "task index: the rows could not be brought up to date:" << error.what();
        m_rowsError = QString::fromUtf8(error.what());
        emitEverything();
        return;
    }
    if (!m_tasksLoaded) {
        loadFirst();
        return;
    }
    if (recovering) {
        loadFromRows();
        emitEverything();
        return;
    }
    follow();
    if (std::exchange(m_pendingEverything, false)) {
        m_pending.clear();
        emitEverything();
    } else if (!m_pending.isEmpty()) {
        tellChanged(std::exchange(m_pending, {}));
    }
}

void VisibleTaskIndex::tellChanged(const QSet<QString>& taskIds)
{
    m_told.clear();
    m_told.reserve(size_t(taskIds.size()));
    for (const QString& id : taskIds)
        m_told.emplace_back(id, byId().value(id));
    Q_EMIT changed(taskIds, false);
    m_told.clear();
}

void VisibleTaskIndex::loadFirst()
{
    if (m_mirror->ordered().size() > kRowsLoadedAtOnce) {
        loadInBackground();
        return;
    }
    loadFromRows();
    emitEverything();
}

void VisibleTaskIndex::loadInBackground()
{
    m_loadingInBackground = true;
    m_firstLoad = std::make_shared<FirstLoad>();
    m_firstLoad->generation = m_mirror->generation();
    m_firstLoad->rowsReplaced = m_mirror->rowsReplaced();
    takeRowsForFirstLoad();
}

void VisibleTaskIndex::takeRowsForFirstLoad()
{
    FirstLoad& load = *m_firstLoad;
    // Rows changed between two stretches: the order may have shifted, so it begins
    // again, and takes them all at once, so that writes coming every turn cannot
    // hold it off for ever.
    bool allAtOnce = false;
    if (load.generation != m_mirror->generation() || load.rowsReplaced != m_mirror->rowsReplaced()) {
        load.entries.clear();
        load.sources.clear();
        load.nextRow = 0;
        load.generation = m_mirror->generation();
        load.rowsReplaced = m_mirror->rowsReplaced();
        allAtOnce = true;
    }
    const std::vector<const MirroredTask*>& rows = m_mirror->ordered();
    do {
        const size_t end = allAtOnce ? rows.size() : std::min(rows.size(), load.nextRow + kRowsTakenPerStep);
        for (size_t i = load.nextRow; i < end; ++i) {
            readRowAhead(rows, i);
            const MirroredTask* row = rows[i];
            if (!isVisible(*row))
                continue;
            IndexedTask& entry = load.entries.emplace_back();
            entry.row = row;
            entry.id = row->id();
            load.sources.emplace_back(row->title(), noteOf(*row));
        }
        load.nextRow = end;
    } while (load.nextRow < rows.size() && TurnBudget::hasTimeLeft());
    if (load.nextRow < rows.size()) {
        QMetaObject::invokeMethod(this, &VisibleTaskIndex::takeRowsForFirstLoad, Qt::QueuedConnection);
        return;
    }
    m_firstLoad->makeRoom();
    QtConcurrent::run([load = m_firstLoad] { load->writeText(); }).then(this, [this, load = m_firstLoad] {
        m_firstLoad.reset();
        takeFirstLoad(*load);
    });
}

void VisibleTaskIndex::takeFirstLoad(FirstLoad& load)
{
    m_loadingInBackground = false;
    // A deque moved keeps its elements where they are: the text's owners stay right.
    m_entries = std::move(load.entries);
    m_freeEntries.clear();
    m_text = std::move(load.text);
    m_textOwners = std::move(load.textOwners);
    m_staleChars = 0;
    makeByIdLater();
    m_ordered.clear();
    m_ordered.reserve(m_entries.size());
    for (const IndexedTask& entry : m_entries)
        m_ordered.push_back(&entry);
    m_generation = load.generation;
    m_rowsReplaced = load.rowsReplaced;
    m_recentlyFound.clear();
    m_tasksLoaded = true;
    // What was committed while the text was made is taken in as any change would be,
    // and the lists over the index are made afresh.
    m_pending.clear();
    m_pendingEverything = true;
    onCommitted();
}

void VisibleTaskIndex::loadFromRows()
{
    m_generation = m_mirror->generation();
    m_rowsReplaced = m_mirror->rowsReplaced();
    m_recentlyFound.clear();
    linkAll();
    // The room reserved for the text is given back once it is written.
    m_text.squeeze();
    m_tasksLoaded = true;
    m_pending.clear();
    m_pendingEverything = false;
}

void VisibleTaskIndex::follow()
{
    if (!m_tasksLoaded)
        return;
    const bool replaced = m_mirror->rowsReplaced() != m_rowsReplaced;
    if (!replaced && m_mirror->generation() == m_generation)
        return;
    const TaskRowMirror::Changes changes = m_mirror->changesSince(m_generation);
    m_rowsReplaced = m_mirror->rowsReplaced();
    m_recentlyFound.clear();
    if (replaced || changes.everything)
        linkAll();
    else
        linkChanged(changes.taskIds, changes.placesKept);
    if (changes.everything)
        m_pendingEverything = true;
    else
        m_pending.unite(changes.taskIds);
}

void VisibleTaskIndex::linkAll()
{
    // The entries are taken over by id, so a text that did not change keeps its lower
    // form; none of the old rows is looked at (they may be gone).
    QHash<QString, IndexedTask*> before = std::exchange(byId(), {});
    // The first load makes the entries by id after it, a stretch per turn: the first
    // search needs only the order and the text.
    m_byIdMade = !before.isEmpty();
    const size_t rows = m_mirror->ordered().size();
    if (m_byIdMade)
        m_byId.reserve(qsizetype(rows));
    m_ordered.clear();
    m_ordered.reserve(rows);
    if (before.isEmpty())
        m_text.reserve(qsizetype(rows) * 48);
    for (const MirroredTask* row : m_mirror->ordered()) {
        if (!isVisible(*row))
            continue;
        IndexedTask* entry = before.isEmpty() ? nullptr : before.take(row->id());
        if (!entry)
            entry = &newEntry();
        if (m_byIdMade)
            m_byId.insert(row->id(), entry);
        pointAt(*entry, *row);
        m_ordered.push_back(entry);
    }
    if (!m_byIdMade)
        makeByIdLater();
    for (IndexedTask* gone : std::as_const(before))
        dropEntry(*gone);
}

bool VisibleTaskIndex::linkChangedInPlace(const QSet<QString>& taskIds, bool placesKept)
{
    std::vector<std::pair<IndexedTask*, const MirroredTask*>> staying;
    staying.reserve(size_t(taskIds.size()));
    for (const QString& id : taskIds) {
        IndexedTask* entry = byId().value(id);
        const MirroredTask* row = m_mirror->find(id);
        const bool visible = row && isVisible(*row);
        // Hidden before and after (archived, deleted): nothing of the index's.
        if (!entry && !visible)
            continue;
        if (!entry || !visible)
            return false;
        staying.emplace_back(entry, row);
    }
    // Every changed entry points at its new row first: the old rows may be gone, and
    // the places below are found by comparing rows.
    for (const auto& [entry, row] : staying)
        pointAt(*entry, *row);
    // Every row kept its order key, and every changed entry was and is visible: the
    // entries keep their places among the visible ones.
    if (placesKept)
        return true;
    // Each found where its order puts it, and still after the entry before it and
    // before the one after it: every pair of neighbours is in order, so the whole is.
    for (const auto& [entry, row] : staying) {
        const auto at = std::lower_bound(m_ordered.begin(), m_ordered.end(), entry, comesBefore);
        if (at == m_ordered.end() || *at != entry)
            return false;
        if ((at != m_ordered.begin() && !comesBefore(*(at - 1), entry)) || (at + 1 != m_ordered.end() && !comesBefore(entry, *(at + 1))))
            return false;
    }
    return true;
}

void VisibleTaskIndex::linkChanged(const QSet<QString>& taskIds, bool placesKept)
{
    // Many tasks edited where they stand (a download retitling rows): no pass over
    // the whole order.
    if (qsizetype(taskIds.size()) > qsizetype(kFewRows) && linkChangedInPlace(taskIds, placesKept))
        return;
    // The changed tasks' old rows may be gone: they are taken out of the order by
    // pointer, then placed again by their new rows.
    std::vector<const IndexedTask*> leaving;
    for (const QString& id : taskIds) {
        if (const IndexedTask* known = byId().value(id))
            leaving.push_back(known);
    }
    if (leaving.size() <= kFewRows) {
        for (const IndexedTask* entry : leaving) {
            if (const auto at = std::find(m_ordered.begin(), m_ordered.end(), entry); at != m_ordered.end())
                m_ordered.erase(at);
        }
    } else {
        const std::unordered_set<const IndexedTask*> gone(leaving.begin(), leaving.end());
        std::erase_if(m_ordered, [&gone](const IndexedTask* entry) { return gone.contains(entry); });
    }
    std::vector<const IndexedTask*> arriving;
    for (const QString& id : taskIds) {
        const MirroredTask* row = m_mirror->find(id);
        IndexedTask* entry = m_byId.value(id);
        if (!row || !isVisible(*row)) {
            if (entry) {
                m_byId.remove(id);
                dropEntry(*entry);
            }
            continue;
        }
        if (!entry) {
            entry = &newEntry();
            m_byId.insert(id, entry);
        }
        pointAt(*entry, *row);
        arriving.push_back(entry);
    }
    std::sort(arriving.begin(), arriving.end(), comesBefore);
    if (arriving.size() <= kFewRows) {
        for (const IndexedTask* entry : arriving)
            m_ordered.insert(std::lower_bound(m_ordered.begin(), m_ordered.end(), entry, comesBefore), entry);
        return;
    }
    std::vector<const IndexedTask*> merged;
    merged.reserve(m_ordered.size() + arriving.size());
    std::merge(m_ordered.begin(), m_ordered.end(), arriving.begin(), arriving.end(), std::back_inserter(merged), comesBefore);
    m_ordered = std::move(merged);
}

void VisibleTaskIndex::pointAt(IndexedTask& entry, const MirroredTask& row)
{
    entry.row = &row;
    entry.id = row.id();
    const QString note = noteOf(row);
    if (entry.textAt >= 0 && lowersTo(row.title(), lowerTitleOf(entry)) && lowersTo(note, lowerNoteOf(entry)))
        return;
    forgetText(entry);
    writeText(entry, row.title(), note);
}

QHash<QString, IndexedTask*>& VisibleTaskIndex::byId()
{
    if (!m_byIdMade) {
        m_byIdMade = true;
        m_byId.reserve(qsizetype(m_ordered.size()));
        addToByIdUpTo(m_entries.size());
    }
    return m_byId;
}

void VisibleTaskIndex::makeByIdLater()
{
    m_byId.clear();
    m_byIdMade = false;
    m_nextById = 0;
    QMetaObject::invokeMethod(this, [this, load = ++m_loads] { addToById(load); }, Qt::QueuedConnection);
}

void VisibleTaskIndex::addToById(int load)
{
    // Every change to the entries looks them up first: until then they stay as they are.
    if (load != m_loads || m_byIdMade)
        return;
    if (m_nextById == 0)
        m_byId.reserve(qsizetype(m_ordered.size()));
    do
        addToByIdUpTo(std::min(m_entries.size(), m_nextById + kEntriesByIdPerStep));
    while (m_nextById < m_entries.size() && TurnBudget::hasTimeLeft());
    if (m_nextById < m_entries.size()) {
        QMetaObject::invokeMethod(this, [this, load] { addToById(load); }, Qt::QueuedConnection);
        return;
    }
    m_byIdMade = true;
}

void VisibleTaskIndex::addToByIdUpTo(size_t end)
{
    for (; m_nextById < end; ++m_nextById) {
        IndexedTask& entry = m_entries[m_nextById];
        if (entry.row)
            m_byId.insert(entry.id, &entry);
    }
}

IndexedTask& VisibleTaskIndex::newEntry()
{
    if (m_freeEntries.empty())
        return m_entries.emplace_back();
    IndexedTask* reused = m_freeEntries.back();
    m_freeEntries.pop_back();
    return *reused;
}

void VisibleTaskIndex::dropEntry(IndexedTask& entry)
{
    forgetText(entry);
    entry = IndexedTask();
    m_freeEntries.push_back(&entry);
}

void VisibleTaskIndex::writeText(IndexedTask& entry, const QString& title, const QString& note)
{
    // Rewritten texts leave NULs behind; past half of it all the text is written anew.
    if (m_staleChars > 4096 && m_staleChars > m_text.size() / 2)
        compactText();
    // The room grows by a sixteenth at a time, not double: the first change after a
    // load (the text held to its size) would keep megabytes of room at 100,000 tasks.
    const qsizetype needed = m_text.size() + title.size() + note.size() + 2;
    if (needed > m_text.capacity())
        m_text.reserve(needed + m_text.size() / 16);
    if (m_textOwners.size() == m_textOwners.capacity())
        m_textOwners.reserve(m_textOwners.size() + m_textOwners.size() / 16 + 1);
    appendEntryText(m_text, m_textOwners, entry, title, note);
}

void VisibleTaskIndex::forgetText(IndexedTask& entry)
{
    if (entry.textAt < 0)
        return;
    const auto owner = std::lower_bound(m_textOwners.begin(), m_textOwners.end(), entry.textAt,
                                        [](const auto& written, qsizetype at) { return written.first < at; });
    if (owner != m_textOwners.end() && owner->second == &entry)
        owner->second = nullptr;
    const qsizetype length = entry.titleLength + entry.noteLength + 2;
    std::fill_n(m_text.data() + entry.textAt, length, QChar(0));
    m_staleChars += length;
    entry.textAt = -1;
}

void VisibleTaskIndex::compactText()
{
    QString text;
    text.reserve(m_text.size() - m_staleChars + m_text.size() / 4);
    TextOwners owners;
    owners.reserve(m_textOwners.size());
    for (const auto& [at, owner] : m_textOwners) {
        if (!owner)
            continue;
        owners.emplace_back(text.size(), owner);
        text.append(QStringView(m_text).mid(at, owner->titleLength + owner->noteLength + 2));
        owner->textAt = owners.back().first;
    }
    m_text = std::move(text);
    m_textOwners = std::move(owners);
    m_staleChars = 0;
}

void VisibleTaskIndex::emitEverything()
{
    Q_EMIT changed({}, true);
}

} // namespace korvane
