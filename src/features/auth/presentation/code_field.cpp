/*
 * Wraps a line edit with a caption and keeps its content down to the digits of a code. Both typing
 * and setText() change the inner edit, whose textChanged signal runs normalize(), so text() reads
 * an already cleaned value. Enter in the edit is passed on as the field's own returnPressed().
 */
#include "features/auth/presentation/code_field.h"

#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace korvane {

CodeField::CodeField(QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* label = new AppLabel(QStringLiteral("Код из письма"), AppTextStyles::caption(), this);
    label->setBuddy(m_edit);
    column->addWidget(label);
    column->addWidget(m_edit);
    m_edit->setObjectName(QStringLiteral("codeEdit"));
    m_edit->setAccessibleName(label->text());
    m_edit->setAlignment(Qt::AlignCenter);
    m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_edit->setInputMethodHints(Qt::ImhDigitsOnly);
    QFont font = AppTextStyles::pageTitle().font;
    font.setLetterSpacing(QFont::AbsoluteSpacing, 8);
    m_edit->setFont(font);
    connect(m_edit, &QLineEdit::textChanged, this, &CodeField::normalize);
    connect(m_edit, &QLineEdit::returnPressed, this, &CodeField::returnPressed);
}

QString CodeField::text() const
{
    return m_edit->text();
}

void CodeField::setText(const QString& text)
{
    m_edit->setText(text);
}

// Pasting "12-34 5678" leaves "123456": the dash and space are dropped, and digits after the sixth
// are ignored. The comparison is with ASCII '0' to '9', so digits of other scripts go too.
void CodeField::normalize()
{
    const QString typed = m_edit->text();
    QString digits;
    for (const QChar c : typed) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < kLength)
            digits.append(c);
    }
    if (digits == typed)
        return;
    // Read before setText(), which moves the cursor to the end; clamped because the cleaned text
    // may be shorter.
    const int cursor = std::min<int>(m_edit->cursorPosition(), digits.size());
    const QSignalBlocker blocker(m_edit);
    m_edit->setText(digits);
    m_edit->setCursorPosition(cursor);
}

} // namespace korvane
