#pragma once

#include "features/mentions/domain/mention_candidate.h"

#include <QFrame>
#include <QLabel>
#include <QList>
#include <QStringList>

namespace korvane {

// A comment's text with its mentions in the accent colour.
class MentionBodyText : public QLabel
{
    Q_OBJECT

public:
    MentionBodyText(const QString& text, const QStringList& labels, QWidget* parent = nullptr);

    void setBody(const QString& text, const QStringList& labels);

private:
    void render();

    QString m_text;
    QStringList m_labels;
};

// The people matching what is typed after "@", one row each; a second line tells
// apart people who share a label. One row is highlighted: the one the keyboard picks.
class MentionSuggestions : public QFrame
{
    Q_OBJECT

public:
    explicit MentionSuggestions(QWidget* parent = nullptr);

    // `allCandidates` judges which labels are shared; empty means the shown rows.
    // The highlight goes back to the first row.
    void setCandidates(const QList<MentionCandidate>& candidates, const QList<MentionCandidate>& allCandidates = {});
    const QList<MentionCandidate>& candidates() const { return m_candidates; }
    bool isOpen() const { return !isHidden() && !m_candidates.isEmpty(); }
    int highlighted() const { return m_highlighted; }
    // Moves the highlight by `step` rows, wrapping round at either end.
    void moveHighlight(int step);
    // Emits candidatePicked for the highlighted row; false when nothing shows.
    bool pickHighlighted();

Q_SIGNALS:
    void candidatePicked(const korvane::MentionCandidate& candidate);

private:
    void paintHighlight();

    QList<MentionCandidate> m_candidates;
    QList<QWidget*> m_rows;
    int m_highlighted = 0;
};

} // namespace korvane
