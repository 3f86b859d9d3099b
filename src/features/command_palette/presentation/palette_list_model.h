#pragma once

#include "features/command_palette/presentation/palette_command.h"

#include <QAbstractListModel>

namespace korvane {

// The commands of the palette's current list, with the group headers and the
// highlighted row worked out for the painter.
class PaletteListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        HeaderRole = Qt::UserRole + 1, // the group label to show above the row, or empty
        SubtitleRole,
        SelectedRole,
        HasSubpageRole,
        ShortcutRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setCommands(QList<PaletteCommand> commands, int selected);
    void setSelected(int selected);
    const PaletteCommand& command(int row) const { return m_commands.at(row); }
    const QList<PaletteCommand>& commands() const { return m_commands; }
    int selected() const { return m_selected; }

private:
    QList<PaletteCommand> m_commands;
    QList<QString> m_headers;
    int m_selected = 0;
};

} // namespace korvane
