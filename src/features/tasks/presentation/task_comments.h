#pragma once

#include "features/mentions/domain/mention_text.h"
#include "features/tasks/presentation/mention_body_text.h"
#include "features/tasks/domain/task_comment.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

namespace korvane {

class CommentDrafts;
class FirstScreenFill;
class InlineError;
class KeyedWidgets;
class ProviderScope;

// "09:05" today, "3 мар., 09:05" earlier this year, "3 мар. 2025" before.
QString commentTimeLabel(const QDateTime& createdAt, const QDateTime& now);
// The body as rich text with "@label" of each label in the accent colour, semi-bold.
QString mentionBodyHtml(const QString& body, const QStringList& labels);

// The comment field's mention support: the query at the cursor, the suggestions it
// gives and the picks made, for a field of a task in a project (none: no suggestions).
// While suggestions show, Enter and Tab pick the highlighted one, Up and Down move
// the highlight and Escape closes them until the next "@".
class MentionInput : public QObject
{
    Q_OBJECT

public:
    MentionInput(ProviderScope& scope, const std::optional<QString>& projectId, QPlainTextEdit* field,
                 MentionSuggestions* suggestions);

    QList<MentionCandidate> candidates() const;
    QList<MentionSelection>& picks() { return m_picks; }
    void reset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool handlesKey(const QKeyEvent& key);
    bool handleKey(const QKeyEvent& key);
    std::optional<int> queryStart() const;
    void follow();
    void showSuggestions();
    void insert(const MentionCandidate& candidate);

    QPlainTextEdit* m_field;
    MentionSuggestions* m_suggestions;
    std::shared_ptr<void> m_candidates;
    std::optional<QString> m_query;
    // Where the "@" of the suggestions closed with Escape stands.
    std::optional<int> m_dismissedAt;
    QList<MentionSelection> m_picks;
};

// The task's comments, oldest first: author, time and text; the author can edit a
// comment in place or delete it (with undo).
class TaskCommentList : public QWidget
{
    Q_OBJECT

public:
    TaskCommentList(ProviderScope& scope, const QString& taskId, const std::optional<QString>& projectId,
                    QWidget* parent = nullptr);
    ~TaskCommentList() override;

    // The tiles made so far: those the first screen reaches at once, the rest in the
    // next turns of the loop.
    int tileCount() const;
    // The comments the list holds, their tiles made or not.
    int commentCount() const { return int(m_shown.size()); }
    void remove(const TaskComment& comment);

private:
    static constexpr int kTileSpacing = 12;
    static constexpr int kLaterBatch = 12;

    void rebuild();
    void showTiles(int count);
    QWidget* buildTile(const TaskComment& comment, const QStringList& labels, bool mine, const QDateTime& now);

    ProviderScope& m_scope;
    QString m_taskId;
    std::optional<QString> m_projectId;
    QHash<QString, QStringList> m_labels;
    std::shared_ptr<void> m_comments;
    std::shared_ptr<void> m_mentions;
    QList<TaskComment> m_shown;
    QVBoxLayout* m_tiles;
    std::unique_ptr<KeyedWidgets> m_tileList;
    FirstScreenFill* m_fill;
    QLabel* m_empty;
    QString m_editingId;
    bool m_rebuildPending = false;
};

// The field under the comments that sends a new one. A viewer of the project gets a
// note instead. The text stays until it is stored; a refusal shows its message.
class TaskCommentComposer : public QWidget
{
    Q_OBJECT

public:
    TaskCommentComposer(ProviderScope& scope, const QString& taskId, const std::optional<QString>& projectId,
                        QWidget* parent = nullptr);
    ~TaskCommentComposer() override;

    QPlainTextEdit* field() const { return m_field; }
    bool isReadOnlyNote() const;
    QString errorText() const;
    void send();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followRole();

    ProviderScope& m_scope;
    QString m_taskId;
    std::shared_ptr<CommentDrafts> m_drafts;
    QWidget* m_editor;
    QLabel* m_viewerNote;
    QPlainTextEdit* m_field;
    InlineError* m_error;
    MentionInput* m_mentions;
    std::shared_ptr<void> m_canEdit;
};

} // namespace korvane
