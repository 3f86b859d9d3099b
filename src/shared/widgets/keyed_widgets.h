#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QLayout;

namespace korvane {

class WrapLayout;

// One entry of a list shown from live data. `look` is what its widget shows: a kept
// widget whose look is the same is not touched at all.
struct KeyedWidget
{
    QString key;
    QVariant look;
    std::function<QWidget*()> make;
    // Brings a kept widget to a new look in place; without it the widget is made anew.
    std::function<void(QWidget*)> update = {};
};

// The widgets of a list, one per stable key, kept across live changes: a change adds
// the new entries, lets go of the gone ones, updates the changed ones and restores the
// order, so a widget that stays keeps its focus, a press in progress or an open menu.
// The list fills the layout from its start; other items may follow it (a stretch).
class KeyedWidgets
{
public:
    explicit KeyedWidgets(QBoxLayout* layout);
    explicit KeyedWidgets(WrapLayout* layout);

    void show(const QList<KeyedWidget>& entries);
    QWidget* widget(const QString& key) const;
    const QList<QWidget*>& widgets() const { return m_order; }

private:
    struct Held
    {
        QPointer<QWidget> widget;
        QVariant look;
    };

    QLayout* m_layout;
    std::function<void(const QList<QWidget*>&)> m_arrange;
    QHash<QString, Held> m_held;
    QList<QWidget*> m_order;
};

} // namespace korvane
