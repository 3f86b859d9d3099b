#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace korvane {

class ModalRoute;

struct SyntaxEntry
{
    QString sample;
    QString description;
};

struct SyntaxGroup
{
    QString title;
    QList<SyntaxEntry> entries;
};

// The quick-add grammar by sample lines, in the order the help shows them.
const QList<SyntaxGroup>& quickAddSyntaxGroups();

// The read-only help on typing a task in one line: a dialog in windows at least 700
// wide, else a bottom sheet. Its content scrolls in both.
ModalRoute* showQuickAddSyntaxSheet(QWidget* context);

// The help's content, for either form.
QWidget* createQuickAddSyntaxContent();

} // namespace korvane
