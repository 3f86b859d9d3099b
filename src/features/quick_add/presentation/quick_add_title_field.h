#pragma once

#include <QTextEdit>

namespace korvane {

class QuickAddHighlighter;

// A one-paragraph text field for a quick-add line, with its recognised words painted
// as they are typed. Enter never breaks the line: it emits submitted(). Pasted line
// breaks become blanks. In wrapping mode the field grows with its text; otherwise it
// stays one line high and scrolls sideways.
class QuickAddTitleField : public QTextEdit
{
    Q_OBJECT

public:
    explicit QuickAddTitleField(bool wrap, QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    // Replaces the text and puts the cursor at its end.
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Public so that a paste can be driven without the clipboard.
    void insertFromMimeData(const QMimeData* source) override;

Q_SIGNALS:
    void submitted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int contentHeight() const;
    void fitHeight();

    bool m_wrap;
    QuickAddHighlighter* m_highlighter;
};

} // namespace korvane
