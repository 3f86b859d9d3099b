#pragma once

#include <QFont>
#include <QHash>
#include <QTextLayout>
#include <QWidget>

#include <memory>

namespace korvane {

// Plain text that wraps at word boundaries, with some ranges in another colour and
// weight (mentions). It lays its text out once per width and keeps the heights it
// measured: a list of comments asks every label for its height at several widths,
// and a QLabel shapes its whole text again for each question. Most texts fit on one
// line: laid out once without a width, they answer every width they fit in, and
// paint, from that one layout.
class WrappedText : public QWidget
{
public:
    struct Accent
    {
        int start = 0;
        int length = 0;
    };

    WrappedText(const QString& text, const QFont& font, const QColor& colour, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setColour(const QColor& colour);
    void setAccents(const QList<Accent>& accents, const QColor& colour);
    void setStrikeOut(bool strikeOut);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int layoutAt(int width, QTextLayout& layout) const;
    // The text laid out in one line as wide as it needs; null while not yet measured.
    const QTextLayout& oneLine() const;
    bool fitsOnOneLine(int width) const;
    void forgetLayouts();

    QString m_text;
    QFont m_font;
    QColor m_colour;
    QList<Accent> m_accents;
    QColor m_accentColour;
    mutable QHash<int, int> m_heights;
    mutable std::unique_ptr<QTextLayout> m_oneLine;
    mutable int m_oneLineWidth = 0;
    mutable int m_oneLineHeight = 0;
    mutable bool m_oneLineOnly = false;
};

// The "@label" ranges of a body for the labels given (case-blind), longest first.
QList<WrappedText::Accent> mentionAccents(const QString& body, const QStringList& labels);

} // namespace korvane
