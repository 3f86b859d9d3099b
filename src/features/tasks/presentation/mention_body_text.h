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
// apart people who share a label.
class MentionSuggestions : public QFrame
{
    Q_OBJECT

public:
    explicit MentionSuggestions(QWidget* parent = nullptr);

    // `allCandidates` judges which labels are shared; empty means the shown rows.
    void setCandidates(const QList<MentionCandidate>& candidates, const QList<MentionCandidate>& allCandidates = {});
    const QList<MentionCandidate>& candidates() const { return m_candidates; }

Q_SIGNALS:
    void candidatePicked(const korvane::MentionCandidate& candidate);

private:
    QList<MentionCandidate> m_candidates;
};

} // namespace korvane
