#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace korvane {

// The widgets of a long column (subtask rows, comment tiles) made in two steps: at
// once those that reach the part of the screen that shows the column, so the first
// frame holds what it shows, and the rest a stretch per turn of the event loop after
// it. A column made while hidden makes its first screenful when it shows. Making
// more only adds widgets below the ones made: the focus and the scroll stay.
class FirstScreenFill : public QObject
{
    Q_OBJECT

public:
    // `makeUpTo(count)` shows the column's first `count` widgets; `made()` gives them,
    // top to bottom, children of `column` standing `spacing` apart from its top.
    FirstScreenFill(QWidget* column, int spacing, int laterStretch, std::function<void(int count)> makeUpTo,
                    std::function<const QList<QWidget*>&()> made);

    int madeCount() const { return m_made; }
    // The column now holds `total` entries: the widgets made so far are shown again
    // (updated in place), those that reach the screen are made, the rest follow.
    void follow(int total);
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The column has just shown: its first screenful is made before it is painted.
    void shown();
    void makeReachingTheScreen();
    void makeAllReachingTheScreen();
    void makeTheRestLater();

    QWidget* m_column;
    // What shows the column (see visibleAreaOf), watched for growing.
    QPointer<QWidget> m_area;
    int m_spacing;
    int m_laterStretch;
    std::function<void(int)> m_makeUpTo;
    std::function<const QList<QWidget*>&()> m_madeWidgets;
    int m_total = 0;
    int m_made = 0;
    bool m_morePending = false;
    bool m_making = false;
};

// The viewport of the nearest scroll area around `widget`, else its window.
QWidget* visibleAreaOf(QWidget* widget);

// How far down, in `widget`'s own coordinates, the area that shows it (see
// visibleAreaOf) reaches. The layouts above
// it are settled first, so a column above that just grew has moved it.
int visibleBottomIn(QWidget* widget);

} // namespace korvane
