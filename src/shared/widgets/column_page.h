#pragma once

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace korvane {

// A page of one column at most `maxWidth` wide with a 24 margin, centred across (and
// down, when asked), that scrolls rather than squeezes its content.
class ColumnPage : public QWidget
{
    Q_OBJECT

public:
    ColumnPage(int maxWidth, bool centreVertically, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Sizes the column to the page's width and to the height its content needs then.
    void refit();

    int m_maxWidth;
    QScrollArea* m_scroll;
    QWidget* m_content;
    QVBoxLayout* m_column;
};

} // namespace korvane
