#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class QComboBox;

namespace korvane {

struct ComboItem
{
    QString text;
    QVariant data;

    friend bool operator==(const ComboItem&, const ComboItem&) = default;
};

// Brings the entries of `box` to `items` and picks `current`, changing only what
// differs: an open list stays open and nothing is touched when all is the same.
// Emits no signals of the box: filling it is not the user's choice.
void showComboItems(QComboBox* box, const QList<ComboItem>& items, int current);

} // namespace korvane
