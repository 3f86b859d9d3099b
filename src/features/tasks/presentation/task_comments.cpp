/*
 * Shows the comments of a task and takes new ones, with "@" mention suggestions in both the
 * new-comment field and the in-place edit field. Live lists of comments and mentions feed the tile
 * list: a change queues one rebuild, which stores a snapshot, and tiles are then made from it in
 * batches. One mention helper serves both fields; its candidates and picks go into
 * resolveMentions() when a comment is sent or saved. Writes go through the comment controller, and
 * a field gives up its text only after the write returned without throwing.
 */
#include "features/tasks/presentation/task_comments.h"

#include "features/tasks/application/comment_drafts.h"

#include "features/auth/application/current_user.h"
#include "features/members/application/project_member_providers.h"
#include "features/mentions/application/mention_candidate_providers.h"
#include "features/tasks/application/comment_controller.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/domain/task_input_limits.h"
#include "features/tasks/presentation/picker_row.h"
#include "features/tasks/presentation/editor_look.h"
#include "features/tasks/presentation/first_screen_fill.h"
#include "features/tasks/presentation/avatar_view.h"
#include "shared/widgets/app_icon_view.h"
#include "features/tasks/presentation/wrapped_text.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/inline_error.h"
#include "shared/widgets/keyed_widgets.h"
#include "shared/widgets/user_write.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Shared by the composer and the edit tile, so both fields look and behave alike.
QPlainTextEdit* commentField(const QString& hint, QWidget* parent)
{
    auto* field = new QPlainTextEdit(parent);
    field->setPlaceholderText(hint);
    // Tab leaves the field instead of typing a tab character. While suggestions are open,
    // MentionInput takes the key first and picks with it.
    field->setTabChangesFocus(true);
    field->setFont(AppTextStyles::body().font);
    field->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 14px; padding: 4px 8px; }")
                             .arg(AppColors::surface().name(), AppColors::textPrimary().name(), AppColors::borderMuted().name()));
    const int line = QFontMetrics(field->font()).lineSpacing();
    // The height is fixed, so longer text scrolls inside the field. With a line spacing of 17 this
    // gives 17 * 2 + 22 = 56 pixels.
    field->setFixedHeight(line * 2 + 22);
    return field;
}

} // namespace

// Compares calendar dates, not elapsed time: at 00:10 on 3 March a comment from 23:50 the evening
// before already shows its day and month. Each date() is read in its value's own time zone, so
// both arguments must be in the same one.
QString commentTimeLabel(const QDateTime& createdAt, const QDateTime& now)
{
    // A fixed locale keeps the month names Russian whatever the system language is. The branch for
    // today has only digits and needs no locale.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    if (createdAt.date() == now.date())
        return createdAt.toString(QStringLiteral("HH:mm"));
    if (createdAt.date().year() == now.date().year())
        return russian.toString(createdAt, QStringLiteral("d MMM, HH:mm"));
    return russian.toString(createdAt.date(), QStringLiteral("d MMM yyyy"));
}

// Splits the plain body into spans first and escapes each one on its own, so the only markup in
// the result is what is added here. With the label "Ann", the body "hi @Ann <b>" gives "hi ", a
// coloured span around "@Ann", and then " &lt;b&gt;" as visible text.
QString mentionBodyHtml(const QString& body, const QStringList& labels)
{
    const QString open = QStringLiteral("<span style=\"color:%1; font-weight:600;\">").arg(AppColors::accent().name());
    QString html;
    for (const MentionSpan& span : splitMentionSpans(body, labels))
        html += span.isMention ? open + span.text.toHtmlEscaped() + QStringLiteral("</span>") : span.text.toHtmlEscaped();
    // Line breaks are replaced after the escaping; done earlier, the added tags would be escaped
    // too and show up as text.
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

// The field is the parent, so this object goes away with it. It keeps a plain pointer to the
// suggestions, which the callers create next to the field under the same parent.
MentionInput::MentionInput(ProviderScope& scope, const std::optional<QString>& projectId, QPlainTextEdit* field,
                           MentionSuggestions* suggestions)
    : QObject(field)
    , m_field(field)
    , m_suggestions(suggestions)
{
    // Without a project there is nothing to watch: m_candidates stays null and candidates()
    // returns an empty list.
    if (projectId) {
        const auto live = mentionCandidatesProvider.watch(scope, *projectId);
        m_candidates = live;
        // Members that load (or change) after "@" was typed still show up.
        connect(live.get(), &LiveValueBase::changed, this, &MentionInput::showSuggestions);
    }
    field->installEventFilter(this);
    // Both signals are needed, because moving the cursor into or out of a mention changes the
    // query without changing the text. Typing can fire both; follow() returns early when the query
    // is still the same.
    connect(field, &QPlainTextEdit::textChanged, this, &MentionInput::follow);
    connect(field, &QPlainTextEdit::cursorPositionChanged, this, &MentionInput::follow);
    connect(suggestions, &MentionSuggestions::candidatePicked, this, &MentionInput::insert);
}

QList<MentionCandidate> MentionInput::candidates() const
{
    // m_candidates has lost its type, so this cast must name the same value type that the
    // constructor watches. A list that has no data yet counts as empty.
    auto* live = static_cast<LiveValue<QList<MentionCandidate>>*>(m_candidates.get());
    return live && live->value().hasData() ? live->value().value() : QList<MentionCandidate>{};
}

// Called once a comment is stored, so that its picks and a remembered Escape don't carry over to
// the next comment typed in the same field.
void MentionInput::reset()
{
    m_picks.clear();
    m_query.reset();
    m_dismissedAt.reset();
    m_suggestions->setCandidates({});
}

// Acts only while the suggestions are open; otherwise the keys keep their usual meaning. Qt sends
// ShortcutOverride ahead of the key press, and accepting it makes the key arrive here as an
// ordinary KeyPress.
bool MentionInput::eventFilter(QObject* watched, QEvent* event)
{
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (watched != m_field || !key || !m_suggestions->isOpen())
        return QObject::eventFilter(watched, event);
    auto* press = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Claimed here, so no shortcut of the window (closing the panel) takes the key.
        if (handlesKey(*press))
            event->accept();
        return false;
    }
    // True ends the delivery, so neither a filter installed earlier nor the field itself sees the
    // key.
    return handleKey(*press);
}

// Shared by the shortcut claim and the key handling, so a key is claimed only if handleKey() would
// look at it. The keypad flag is ignored to let the keypad's Enter count, while Shift+Enter is
// refused and still types a line break.
bool MentionInput::handlesKey(const QKeyEvent& key)
{
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

bool MentionInput::handleKey(const QKeyEvent& key)
{
    if (!handlesKey(key))
        return false;
    switch (key.key()) {
    case Qt::Key_Up:
        m_suggestions->moveHighlight(-1);
        return true;
    case Qt::Key_Down:
        m_suggestions->moveHighlight(1);
        return true;
    case Qt::Key_Escape:
        // The position must be taken from the current query, so that follow() can tell later
        // whether the cursor is still in the mention that was closed.
        m_dismissedAt = queryStart();
        m_suggestions->setCandidates({});
        return true;
    default:
        // Enter, Return and Tab end up here. If nothing could be picked, false lets the key travel
        // on, and in the composer Enter then sends the comment.
        return m_suggestions->pickHighlighted();
    }
}

// Finds the index of the "@" by going back from the cursor over the query and the sign itself. For
// "hi @an" with the cursor at 6 the query is "an", so the result is 6 - 2 - 1 = 3. It relies on
// m_query matching the current cursor, which is why follow() stores the new query before calling
// it.
std::optional<int> MentionInput::queryStart() const
{
    if (!m_query)
        return std::nullopt;
    return m_field->textCursor().position() - int(m_query->size()) - 1;
}

void MentionInput::follow()
{
    const std::optional<QString> query = activeMentionQuery(m_field->toPlainText(), m_field->textCursor().position());
    if (query == m_query)
        return;
    m_query = query;
    // Typing on in a closed mention moves the cursor and the query length together, so the start
    // stays the same and the list stays closed: "an" at 6 and "ann" at 7 both give 3. Another "@",
    // or no query at all, gives a different start and lifts the dismissal.
    if (m_dismissedAt && queryStart() != m_dismissedAt)
        m_dismissedAt.reset();
    showSuggestions();
}

// Runs on a changed query and also when the candidates change, so it has to check the dismissal
// itself; otherwise members loading late would reopen a list closed with Escape.
void MentionInput::showSuggestions()
{
    const QList<MentionCandidate> all = candidates();
    if (m_dismissedAt) {
        m_suggestions->setCandidates({});
        return;
    }
    m_suggestions->setCandidates(filterMentionSuggestions(all, m_query), all);
}

void MentionInput::insert(const MentionCandidate& candidate)
{
    const auto inserted = insertMentionInto({m_field->toPlainText(), m_field->textCursor().position()}, candidate);
    if (!inserted)
        return;
    // The pick ties the label in the text to a user id. resolveMentions() receives it on sending,
    // along with the text and the candidates.
    m_picks.append({candidate.userId, candidate.insertLabel()});
    // Replacing the whole text puts the cursor at the start and clears the field's undo history,
    // so the cursor is set again below. textCursor() returns a copy, which takes effect only
    // through setTextCursor().
    m_field->setPlainText(inserted->text);
    QTextCursor cursor = m_field->textCursor();
    cursor.setPosition(inserted->cursor);
    m_field->setTextCursor(cursor);
    // Cleared last, because the text and cursor changes above run follow(), which may have found a
    // query again and reopened the list.
    m_query.reset();
    m_suggestions->setCandidates({});
    m_field->setFocus();
}

// Sets up the layout and the tile helpers first, then the live lists, and ends with a direct
// rebuild() for data that is already loaded. The scope is held by reference and must outlive the
// list.
TaskCommentList::TaskCommentList(ProviderScope& scope, const QString& taskId, const std::optional<QString>& projectId,
                                 QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_taskId(taskId)
    , m_projectId(projectId)
    , m_tiles(new QVBoxLayout)
    , m_empty(new QLabel(QStringLiteral("Обсуждение пока пусто"), this))
{
    setObjectName(QStringLiteral("taskCommentList"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_empty->setFont(AppTextStyles::bodySmall().font);
    setLabelColour(m_empty, AppColors::textMuted());
    column->addWidget(m_empty);
    m_tiles->setContentsMargins(0, 0, 0, 0);
    m_tiles->setSpacing(kTileSpacing);
    column->addLayout(m_tiles);
    // Must exist before the fill is put to work, since both of its callbacks go through
    // m_tileList.
    m_tileList = std::make_unique<KeyedWidgets>(m_tiles);
    m_fill = new FirstScreenFill(this, kTileSpacing, kLaterBatch, [this](int count) { showTiles(count); },
                                 [this]() -> const QList<QWidget*>& { return m_tileList->widgets(); });
    const auto comments = taskCommentsProvider.watch(scope, taskId);
    const auto mentions = taskMentionsProvider.watch(scope, taskId);
    // These pointers hold the live lists for as long as the widget exists. Their type is dropped
    // here, so rebuild() and remove() must cast back to exactly the types watched above.
    m_comments = comments;
    m_mentions = mentions;
    // Both lists usually answer in the same turn of the loop: build the tiles once.
    const auto schedule = [this] {
        if (m_rebuildPending)
            return;
        m_rebuildPending = true;
        QMetaObject::invokeMethod(this, [this] {
            // Reset before the rebuild, so a change that arrives during it queues another one
            // instead of being lost. The queued call is bound to this widget and is dropped if the
            // widget is destroyed first.
            m_rebuildPending = false;
            rebuild();
        }, Qt::QueuedConnection);
    };
    connect(comments.get(), &LiveValueBase::changed, this, schedule);
    connect(mentions.get(), &LiveValueBase::changed, this, schedule);
    rebuild();
}

// Defined here because the header only forward-declares KeyedWidgets, and the unique_ptr needs the
// complete type to delete it.
TaskCommentList::~TaskCommentList() = default;

int TaskCommentList::tileCount() const
{
    return m_fill->madeCount();
}

// Deletes a comment and offers an undo. The ids of the mentioned users are collected before the
// delete, because restore() needs them and the live mentions may no longer hold those rows
// afterwards.
void TaskCommentList::remove(const TaskComment& comment)
{
    QStringList mentioned;
    auto* mentions = static_cast<LiveValue<QList<TaskCommentMentionEntry>>*>(m_mentions.get());
    if (mentions->value().hasData()) {
        for (const TaskCommentMentionEntry& row : mentions->value().value()) {
            if (row.commentId == comment.id)
                mentioned << row.mentionedUserId;
        }
    }
    // The message belongs to the window, not to this list, so it can outlast the list. Both are
    // held through guarded pointers that turn null when the object is gone.
    QPointer<QWidget> host = window();
    QPointer<TaskCommentList> self(this);
    // Copied for the undo, which runs long after the reference passed in may have ended.
    const QString id = comment.id;
    if (!runUserWrite(this, [&] { m_scope.read(commentControllerProvider)->remove(id); }))
        return;
    // The undo may come after the task closed; the list's scope goes with it.
    AppSnack::undo(host, QStringLiteral("Комментарий удалён"), [self, host, id, mentioned] {
        if (self)
            runUserWrite(host, [&] { self->m_scope.read(commentControllerProvider)->restore(id, mentioned); });
    });
}

// Takes a snapshot of both lists into m_shown and m_labels, which showTiles() reads again for
// later batches, so both must be set before follow(). Labels are grouped by comment: two rows for
// "c1" with "Ann" and "Bob" give "c1" the list Ann, Bob. A row without a label adds no highlight.
// Comments that have no data yet count as an empty list.
void TaskCommentList::rebuild()
{
    auto* comments = static_cast<LiveValue<QList<TaskComment>>*>(m_comments.get());
    auto* mentions = static_cast<LiveValue<QList<TaskCommentMentionEntry>>*>(m_mentions.get());
    m_shown = comments->value().hasData() ? comments->value().value() : QList<TaskComment>{};
    QHash<QString, QStringList> labels;
    if (mentions->value().hasData()) {
        for (const TaskCommentMentionEntry& row : mentions->value().value()) {
            if (row.displayLabel && !row.displayLabel->isEmpty())
                labels[row.commentId] << *row.displayLabel;
        }
    }
    m_empty->setVisible(m_shown.isEmpty());
    m_labels = labels;
    // Tiles already made stay (and untouched while they show the same); those the
    // screen reaches are made at once, the rest in batches.
    m_fill->follow(int(m_shown.size()));
}

// Describes the first count comments of the snapshot and lets KeyedWidgets decide which tiles to
// build. The count must not exceed the size of m_shown, which is read by index.
void TaskCommentList::showTiles(int count)
{
    const QDateTime now = QDateTime::currentDateTime();
    const std::optional<QString> me = currentUserId();
    // A tile that shows the same stays as it is: it may hold the focus, a press or
    // an edit being typed. The tile being edited keeps its field whatever comes in.
    QList<KeyedWidget> tiles;
    tiles.reserve(count);
    for (int at = 0; at < count; ++at) {
        const TaskComment& comment = m_shown.at(at);
        const QStringList commentLabels = m_labels.value(comment.id);
        const bool mine = me && comment.userId == *me;
        const bool editing = mine && comment.id == m_editingId;
        // The look decides whether a tile is built again, so everything buildTile() shows has to
        // be in it. The time label is included because it depends on the current day: "23:50"
        // turns into a date after midnight. An edited tile has one constant look, so incoming
        // changes don't replace its field.
        const QVariant look = editing ? QVariant(QStringLiteral("editing"))
                                      : QVariant(QVariantList{comment.authorLabel(), comment.userId.value_or(QString()),
                                                              comment.avatarUrl.value_or(QString()),
                                                              commentTimeLabel(comment.createdAt, now), comment.body,
                                                              commentLabels, mine});
        // The builder captures copies, so it doesn't depend on m_shown staying the same until it
        // runs.
        tiles.append({comment.id, look, [this, comment, commentLabels, mine, now] {
                          return buildTile(comment, commentLabels, mine, now);
                      }});
    }
    m_tileList->show(tiles);
}

// Builds either the reading form or the edit form, depending on m_editingId at this moment. Only
// the user's own comments get the buttons or the edit field.
QWidget* TaskCommentList::buildTile(const TaskComment& comment, const QStringList& commentLabels, bool mine,
                                    const QDateTime& now)
{
    auto* tile = new QWidget(this);
    tile->setObjectName(QStringLiteral("comment:") + comment.id);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new AvatarView(comment.authorLabel(), comment.userId.value_or(comment.authorLabel()), 28, tile,
                                         comment.avatarUrl.value_or(QString())), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* author = new QLabel(comment.authorLabel(), tile);
    QFont authorFont = AppTextStyles::bodySmall().font;
    authorFont.setWeight(QFont::DemiBold);
    author->setFont(authorFont);
    setLabelColour(author, AppColors::textPrimary());
    top->addWidget(author);
    auto* time = new QLabel(commentTimeLabel(comment.createdAt, now), tile);
    time->setFont(AppTextStyles::caption().font);
    setLabelColour(time, AppColors::textMuted());
    top->addWidget(time);
    top->addStretch();
    const bool editing = mine && comment.id == m_editingId;
    if (mine && !editing) {
        auto* edit = editorRowButton(AppIcon::Edit, 15, QStringLiteral("Редактировать комментарий"), 26, tile);
        edit->setObjectName(QStringLiteral("commentEdit"));
        auto* remove = editorRowButton(AppIcon::Close, 15, QStringLiteral("Удалить комментарий"), 26, tile);
        remove->setObjectName(QStringLiteral("commentDelete"));
        top->addWidget(edit);
        top->addWidget(remove);
        const QString id = comment.id;
        connect(edit, &QAbstractButton::clicked, this, [this, id] {
            m_editingId = id;
            // Queued, because the rebuild replaces this tile, and with it the button whose click
            // is still being handled.
            QMetaObject::invokeMethod(this, &TaskCommentList::rebuild, Qt::QueuedConnection);
        });
        const TaskComment copy = comment;
        // The explicit this-> is needed, as the local button called remove hides the method. The
        // handler works on a copy of the comment, since the parameter is only a reference.
        connect(remove, &QAbstractButton::clicked, this, [this, copy] { this->remove(copy); });
    }
    column->addLayout(top);
    if (!editing) {
        auto* body = new WrappedText(comment.body, AppTextStyles::body().font, AppColors::textPrimary(), tile);
        body->setObjectName(QStringLiteral("commentBody"));
        body->setAccents(mentionAccents(comment.body, commentLabels), AppColors::accent());
        column->addWidget(body);
    } else {
        auto* suggestions = new MentionSuggestions(tile);
        column->addWidget(suggestions);
        auto* field = commentField(QString(), tile);
        field->setObjectName(QStringLiteral("commentEditField"));
        // Filled before MentionInput connects to the field, so loading the stored text doesn't
        // start a search for suggestions.
        field->setPlainText(comment.body);
        column->addWidget(field);
        auto* input = new MentionInput(m_scope, m_projectId, field, suggestions);
        auto* error = new InlineError(QString(), tile);
        error->hide();
        column->addWidget(error);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        auto* cancel = new AppButton(QStringLiteral("Отмена"), AppButtonVariant::Ghost, tile);
        cancel->setCompact(true);
        auto* save = new AppButton(QStringLiteral("Сохранить"), AppButtonVariant::Primary, tile);
        save->setCompact(true);
        save->setObjectName(QStringLiteral("commentSave"));
        buttons->addWidget(cancel);
        buttons->addWidget(save);
        column->addLayout(buttons);
        connect(cancel, &AppButton::clicked, this, [this] {
            // With the id cleared the tile's look is no longer "editing", so the rebuild puts the
            // reading form back and the typed changes are dropped.
            m_editingId.clear();
            QMetaObject::invokeMethod(this, &TaskCommentList::rebuild, Qt::QueuedConnection);
        });
        const TaskComment copy = comment;
        // The captured widgets and the save button all belong to this tile, so the connection ends
        // together with them. Blank or too long text leaves the tile in edit form.
        connect(save, &AppButton::clicked, this, [this, copy, field, input, error, commentLabels] {
            const QString text = field->toPlainText().trimmed();
            if (text.isEmpty())
                return;
            if (const auto message = commentBodyLimitMessage(text)) {
                error->setMessage(*message);
                error->show();
                return;
            }
            const QList<MentionCandidate> candidates = input->candidates();
            // A copy, so the selections added below don't pile up in the input when saving is
            // tried again after a failure.
            QList<MentionSelection> selections = input->picks();
            // Mentions from before this edit were not picked in this field, so they are matched
            // back to candidates by label, ignoring case. A stored "Ann" and a candidate "ann" add
            // that candidate's id under the label "Ann".
            for (const QString& label : commentLabels) {
                for (const MentionCandidate& candidate : candidates) {
                    if (candidate.insertLabel().toLower() == label.toLower())
                        selections.append({candidate.userId, label});
                }
            }
            try {
                m_scope.read(commentControllerProvider)->editComment(text, copy.id, resolveMentions(text, candidates, selections, currentUserId()));
                // Reached only if the controller didn't throw. After a failure the tile stays in
                // edit form with its text, and the message appears under the field.
                m_editingId.clear();
                QMetaObject::invokeMethod(this, &TaskCommentList::rebuild, Qt::QueuedConnection);
            } catch (const UserFacingError& failure) {
                error->setMessage(failure.message());
                error->show();
            } catch (const std::exception& failure) {
                qWarning() << "comment edit failed:" << failure.what();
                error->setMessage(QStringLiteral("Не удалось сохранить изменения"));
                error->show();
            }
        });
    }
    row->addLayout(column, 1);
    return tile;
}

// Members are initialised in the order the header declares them, so m_editor has to stay declared
// before m_field and m_error, which take it as their parent.
TaskCommentComposer::TaskCommentComposer(ProviderScope& scope, const QString& taskId,
                                         const std::optional<QString>& projectId, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_taskId(taskId)
    , m_drafts(scope.read(commentDraftsProvider))
    , m_editor(new QWidget(this))
    , m_viewerNote(new QLabel(QStringLiteral("У вас доступ только для просмотра - комментировать нельзя."), this))
    , m_field(commentField(QStringLiteral("Добавить комментарий, @ - упомянуть"), m_editor))
    , m_error(new InlineError(QString(), m_editor))
{
    setObjectName(QStringLiteral("taskCommentComposer"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_editor);
    m_viewerNote->setObjectName(QStringLiteral("composerViewerNote"));
    m_viewerNote->setWordWrap(true);
    m_viewerNote->setFont(AppTextStyles::bodySmall().font);
    setLabelColour(m_viewerNote, AppColors::textMuted());
    m_viewerNote->hide();
    column->addWidget(m_viewerNote);
    auto* editorColumn = new QVBoxLayout(m_editor);
    editorColumn->setContentsMargins(0, 0, 0, 0);
    editorColumn->setSpacing(6);
    auto* suggestions = new MentionSuggestions(m_editor);
    editorColumn->addWidget(suggestions);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    m_field->setObjectName(QStringLiteral("composerField"));
    m_field->installEventFilter(this);
    row->addWidget(m_field, 1);
    auto* send = new AppIconButton(AppIcon::None, QStringLiteral("Отправить"), m_editor);
    send->setObjectName(QStringLiteral("composerSend"));
    send->setAccessibleName(QStringLiteral("Отправить комментарий"));
    auto* plane = new AppIconView(AppIcon::Send, 20, AppColorToken::Accent, send);
    plane->move(8, 8);
    row->addWidget(send, 0, Qt::AlignBottom);
    editorColumn->addLayout(row);
    m_error->hide();
    editorColumn->addWidget(m_error);
    // Installed after the composer's own filter, so it sees keys first: Enter on the
    // suggestions picks one instead of sending.
    m_mentions = new MentionInput(scope, projectId, m_field, suggestions);
    // The draft follows every keystroke, so a composer built while another still
    // stands (the editor switching its form) starts from the same text.
    m_field->setPlainText(m_drafts->text(taskId));
    // Connected after the draft is loaded, so loading doesn't write it back. The clear() in send()
    // passes through here as well, which empties the draft once the comment is stored.
    connect(m_field, &QPlainTextEdit::textChanged, this, [this] { m_drafts->keep(m_taskId, m_field->toPlainText()); });
    connect(send, &AppIconButton::clicked, this, &TaskCommentComposer::send);
    // A task without a project has no role to follow; m_canEdit stays null and the editor remains
    // shown.
    if (projectId) {
        const auto live = canEditProjectProvider.watch(scope, *projectId);
        m_canEdit = live;
        connect(live.get(), &LiveValueBase::changed, this, &TaskCommentComposer::followRole);
    }
    followRole();
}

bool TaskCommentComposer::isReadOnlyNote() const
{
    // Asks for the note's own hidden flag, as isVisible() would also be false whenever the
    // composer or its window is not shown.
    return !m_viewerNote->isHidden();
}

QString TaskCommentComposer::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->message();
}

// The note replaces the editor only when the role is known and doesn't allow editing. While it is
// still loading the editor stays, so a draft can be typed at once.
void TaskCommentComposer::followRole()
{
    auto* live = static_cast<LiveValue<bool>*>(m_canEdit.get());
    const bool viewer = live && live->value().hasData() && !live->value().value();
    m_editor->setVisible(!viewer);
    m_viewerNote->setVisible(viewer);
}

// An unsent comment stays in the account's drafts (kept as it is typed).
TaskCommentComposer::~TaskCommentComposer() = default;

bool TaskCommentComposer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter sends and is swallowed, so no line break gets into the text. With Shift it passes
        // to the field and starts a new line.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
            send();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Sends the trimmed text. Blank text is ignored without a message; a text over the limit or a
// failed write shows an error and leaves field, draft and picks as they are for another try.
void TaskCommentComposer::send()
{
    const QString text = m_field->toPlainText().trimmed();
    if (text.isEmpty())
        return;
    if (const auto message = commentBodyLimitMessage(text)) {
        m_error->setMessage(*message);
        m_error->show();
        return;
    }
    const auto mentions = resolveMentions(text, m_mentions->candidates(), m_mentions->picks(), currentUserId());
    try {
        m_scope.read(commentControllerProvider)->addComment(text, m_taskId, mentions);
    } catch (const UserFacingError& error) {
        // A user-facing error carries a text fit to show; the other exceptions go to the log and
        // the user gets a general message.
        m_error->setMessage(error.message());
        m_error->show();
        return;
    } catch (const std::exception& error) {
        qWarning() << "comment send failed:" << error.what();
        m_error->setMessage(QStringLiteral("Не удалось отправить комментарий"));
        m_error->show();
        return;
    }
    // Cleared only once stored, so a failed write never loses the text.
    m_error->hide();
    m_field->clear();
    m_mentions->reset();
}

} // namespace korvane
