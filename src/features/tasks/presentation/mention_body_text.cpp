/*
 * Turns a comment into a label whose mentions stand out, and lists the people offered while one is
 * typed. The label keeps the text and mention labels it was last given and rebuilds its whole
 * content from them. The list rebuilds its rows from the candidates handed to it, keeps one
 * highlighted index into them, and reports a choice through one signal, whether it came from a
 * click or from pickHighlighted().
 */
#include "features/tasks/presentation/mention_body_text.h"

#include "features/mentions/domain/mention_text.h"
#include "features/tasks/presentation/avatar_view.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/clear_layout.h"

#include <QHBoxLayout>
#include <QLayoutItem>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane {

MentionBodyText::MentionBodyText(const QString& text, const QStringList& labels, QWidget* parent)
    : QLabel(parent)
{
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFont(AppTextStyles::body().font);
    setBody(text, labels);
}

void MentionBodyText::setBody(const QString& text, const QStringList& labels)
{
    m_text = text;
    m_labels = labels;
    render();
}

void MentionBodyText::render()
{
    const QString primary = AppColors::textPrimary().name();
    // With no labels nothing can be a mention, so the text is set as plain text; the format is
    // named outright because a label left to detect it could read typed tags as markup.
    if (m_labels.isEmpty()) {
        setTextFormat(Qt::PlainText);
        setStyleSheet(QStringLiteral("color: %1;").arg(primary));
        setText(m_text);
        return;
    }
    // The comment is the user's text: escaped, so it can never become markup.
    QString html;
    for (const MentionSpan& span : splitMentionSpans(m_text, m_labels)) {
        // Escaping comes first: done after the replacement, it would turn the inserted line breaks
        // into visible text.
        const QString escaped = span.text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        html += span.isMention ? QStringLiteral("<span style=\"color:%1; font-weight:600;\">%2</span>")
                                     .arg(AppColors::accent().name(), escaped)
                               : escaped;
    }
    setTextFormat(Qt::RichText);
    setStyleSheet(QStringLiteral("color: %1;").arg(primary));
    setText(html);
}

namespace {

QString nameOf(const MentionCandidate& candidate)
{
    // A blank value counts as missing, so a display name of only spaces falls through to the
    // email, and a blank email to the fixed word.
    if (candidate.displayName && !candidate.displayName->trimmed().isEmpty())
        return candidate.displayName->trimmed();
    if (candidate.email && !candidate.email->trimmed().isEmpty())
        return candidate.email->trimmed();
    return QStringLiteral("Участник");
}

} // namespace

MentionSuggestions::MentionSuggestions(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("mentionSuggestions"));
    setStyleSheet(QStringLiteral("#mentionSuggestions { background: %1; border: 1px solid %2; border-radius: 10px; }")
                      .arg(AppColors::bgElevated().name(), AppColors::border().name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(0);
    // Nothing to suggest until "@" is typed: an empty frame would show as a stray bar.
    hide();
}

void MentionSuggestions::setCandidates(const QList<MentionCandidate>& candidates,
                                       const QList<MentionCandidate>& allCandidates)
{
    m_candidates = candidates;
    // The row pointers are dropped together with the layout's old rows, so paintHighlight() only
    // styles rows built below.
    m_rows.clear();
    m_highlighted = 0;
    QLayout* column = layout();
    clearLayout(column);
    const QList<MentionCandidate>& judged = allCandidates.isEmpty() ? candidates : allCandidates;
    for (const MentionCandidate& candidate : candidates) {
        auto* row = new QPushButton(this);
        row->setFlat(true);
        // The text field keeps focus, so typing goes on after a click.
        row->setFocusPolicy(Qt::NoFocus);
        row->setCursor(Qt::PointingHandCursor);
        row->setAccessibleName(nameOf(candidate));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 6, 8, 6);
        line->setSpacing(8);
        line->addWidget(new AvatarView(candidate.insertLabel(), candidate.userId, 24, row));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* name = new AppLabel(nameOf(candidate), AppTextStyles::bodySmall(), row);
        // The label lets the mouse through, so a click on the text reaches the row button beneath
        // it.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(name);
        if (isAmbiguousLabel(candidate, judged)) {
            auto* hint = new AppLabel(candidate.disambiguator(), AppTextStyles::caption(), row);
            hint->setTone(AppColorToken::TextMuted);
            hint->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(hint);
        }
        line->addLayout(texts, 1);
        row->setMinimumHeight(isAmbiguousLabel(candidate, judged) ? 48 : 36);
        // The candidate is captured by value, since the loop's reference ends with the call.
        connect(row, &QPushButton::clicked, this, [this, candidate] { Q_EMIT candidatePicked(candidate); });
        column->addWidget(row);
        m_rows.append(row);
    }
    paintHighlight();
    setVisible(!candidates.isEmpty());
}

void MentionSuggestions::moveHighlight(int step)
{
    const int count = int(m_candidates.size());
    if (count == 0)
        return;
    // The remainder of a negative number is negative in C++, hence the added count: with three
    // rows, stepping -1 from row 0 gives -1, then 2, the last row.
    m_highlighted = ((m_highlighted + step) % count + count) % count;
    paintHighlight();
}

bool MentionSuggestions::pickHighlighted()
{
    // Hiding the frame leaves the candidates in place, so the open check is what stops a hidden
    // list from picking one.
    if (!isOpen() || m_highlighted >= m_candidates.size())
        return false;
    Q_EMIT candidatePicked(m_candidates.at(m_highlighted));
    return true;
}

void MentionSuggestions::paintHighlight()
{
    const QString hover = AppColors::surfaceHover().name();
    // The whole style is set again on every row, which also takes the highlight off the row that
    // had it before.
    for (int i = 0; i < m_rows.size(); ++i) {
        const QString base = i == m_highlighted ? QStringLiteral("background: %1;").arg(hover) : QString();
        m_rows.at(i)->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 8px; text-align: left; %1 }"
                                                   "QPushButton:hover { background: %2; }")
                                        .arg(base, hover));
    }
}

} // namespace korvane
