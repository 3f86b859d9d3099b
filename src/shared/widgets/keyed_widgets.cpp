/*
 * Matches the entries of a list to the widgets already held for their keys, then makes, updates,
 * replaces or retires widgets to fit. The layout is put in order once the set is settled, and new
 * widgets are shown last.
 */
#include "shared/widgets/keyed_widgets.h"

#include "shared/widgets/layout_order.h"
#include "shared/widgets/retire_widget.h"
#include "shared/widgets/wrap_layout.h"

#include <QBoxLayout>

namespace korvane {

KeyedWidgets::KeyedWidgets(QBoxLayout* layout)
    : m_layout(layout)
    , m_arrange([layout](const QList<QWidget*>& order) { arrangeInOrder(layout, order); })
{
}

KeyedWidgets::KeyedWidgets(WrapLayout* layout)
    : m_layout(layout)
    , m_arrange([layout](const QList<QWidget*>& order) { arrangeInOrder(layout, order); })
{
}

void KeyedWidgets::show(const QList<KeyedWidget>& entries)
{
    // Starts an empty map to refill. Entries still in `kept` after the loop are those no longer in
    // the list.
    QHash<QString, Held> kept = std::exchange(m_held, {});
    QList<QWidget*> order;
    QList<QWidget*> made;
    order.reserve(entries.size());
    for (const KeyedWidget& entry : entries) {
        // Keys must be unique within `entries`: taking a key removes it, so a repeat would find
        // nothing and make a second widget.
        Held held = kept.take(entry.key);
        // Also null when a held widget was deleted elsewhere, since QPointer clears itself; the
        // entry then gets a new one.
        if (!held.widget) {
            held = {entry.make(), entry.look};
            made.append(held.widget);
        } else if (held.look != entry.look) {
            if (entry.update) {
                entry.update(held.widget);
            } else {
                m_layout->removeWidget(held.widget);
                retireWidget(held.widget);
                held.widget = entry.make();
                made.append(held.widget);
            }
            held.look = entry.look;
        }
        m_held.insert(entry.key, held);
        order.append(held.widget);
    }
    for (const Held& gone : std::as_const(kept)) {
        if (!gone.widget)
            continue;
        // Gone widgets leave the layout before the arranging below, which counts positions from
        // its start.
        m_layout->removeWidget(gone.widget);
        retireWidget(gone.widget);
    }
    m_arrange(order);
    for (QWidget* widget : std::as_const(made)) {
        // Made while the list is off screen, a widget shows with it: shown now, it would
        // lay itself out at a size it never has and ask its parent for another layout.
        const QWidget* list = widget->parentWidget();
        if (!list || list->isVisible())
            widget->show();
    }
    m_order = order;
}

QWidget* KeyedWidgets::widget(const QString& key) const
{
    // An unknown key yields an empty Held, so the result is null.
    return m_held.value(key).widget;
}

} // namespace korvane
