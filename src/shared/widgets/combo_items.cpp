/*
 * Walks items and combo box entries side by side, so they are matched by position and not by data,
 * then trims the surplus from the end.
 */
#include "shared/widgets/combo_items.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace korvane {

void showComboItems(QComboBox* box, const QList<ComboItem>& items, int current)
{
    const QSignalBlocker block(box);
    for (int at = 0; at < items.size(); ++at) {
        const ComboItem& item = items.at(at);
        if (at >= box->count()) {
            box->addItem(item.text, item.data);
            continue;
        }
        if (box->itemText(at) != item.text)
            box->setItemText(at, item.text);
        if (box->itemData(at) != item.data)
            box->setItemData(at, item.data);
    }
    while (box->count() > items.size())
        box->removeItem(box->count() - 1);
    // Compared only now, since filling an empty box or removing the current entry moves the index.
    if (box->currentIndex() != current)
        box->setCurrentIndex(current);
}

} // namespace korvane
