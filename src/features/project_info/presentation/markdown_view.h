#pragma once

#include <QWidget>

class QVBoxLayout;

namespace korvane {

struct MarkdownBlock;

// A text in the pinned note's dialect as headings, paragraphs and list items;
// links open in the browser. Shows nothing (and takes no space) for a blank text.
class MarkdownView : public QWidget
{
    Q_OBJECT

public:
    explicit MarkdownView(const QString& text = QString(), QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    int blockCount() const { return m_blockCount; }

    // The rich text of one block, for its label.
    static QString blockHtml(const MarkdownBlock& block);

private:
    QString m_text;
    QVBoxLayout* m_column;
    int m_blockCount = 0;
};

// A framed, full-width preview; "Здесь появится предпросмотр" while the text is blank.
class MarkdownPreviewBox : public QWidget
{
    Q_OBJECT

public:
    explicit MarkdownPreviewBox(QWidget* parent = nullptr);
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MarkdownView* m_view;
    QWidget* m_placeholder;
};

} // namespace korvane
