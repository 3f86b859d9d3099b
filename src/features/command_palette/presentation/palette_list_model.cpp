/*
 * Serves the palette's rows to a view from three pieces of state: the commands, one header string
 * per row and the highlighted row. setCommands replaces all three inside one model reset, while
 * setSelected moves only the highlight. data() uses one row number for both lists, so they must
 * stay equally long.
 */
#include "features/command_palette/presentation/palette_list_model.h"

namespace korvane {

int PaletteListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_commands.size());
}

QVariant PaletteListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_commands.size())
        return {};
    const PaletteCommand& command = m_commands.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return command.title;
    case Qt::AccessibleTextRole:
        return command.subtitle ? command.title + QStringLiteral(", ") + *command.subtitle : command.title;
    case HeaderRole:
        return m_headers.at(index.row());
    case SubtitleRole:
        return command.subtitle ? QVariant(*command.subtitle) : QVariant();
    case SelectedRole:
        return index.row() == m_selected;
    case HasSubpageRole:
        return command.subpage != nullptr;
    case ShortcutRole:
        return command.shortcut ? QVariant(*command.shortcut) : QVariant();
    default:
        return {};
    }
}

void PaletteListModel::setCommands(QList<PaletteCommand> commands, int selected)
{
    // The lists are short (a few dozen rows at most): a reset is cheaper than a diff.
    beginResetModel();
    m_commands = std::move(commands);
    // Stored without a range check. data() only compares it with a row number, so a value outside
    // the list highlights nothing.
    m_selected = selected;
    m_headers.clear();
    bool mixed = false;
    // Headers appear only when at least two groups are present. first() is not reached on an empty
    // list, as the loop body never runs.
    for (const PaletteCommand& command : m_commands)
        mixed = mixed || command.group != m_commands.first().group;
    for (int row = 0; row < m_commands.size(); ++row) {
        // Groups Action, Action, Navigation give "Действия", an empty string and "Навигация";
        // three Action rows give three empty strings.
        const bool starts = row == 0 || m_commands.at(row).group != m_commands.at(row - 1).group;
        m_headers.append(mixed && starts ? commandGroupLabel(m_commands.at(row).group) : QString());
    }
    endResetModel();
}

void PaletteListModel::setSelected(int selected)
{
    if (selected == m_selected)
        return;
    const int old = m_selected;
    m_selected = selected;
    // Both the row losing the highlight and the one gaining it need repainting. m_selected is
    // already updated, so a view reading SelectedRole in response gets the new state.
    if (old >= 0 && old < m_commands.size())
        Q_EMIT dataChanged(index(old), index(old), {SelectedRole});
    if (selected >= 0 && selected < m_commands.size())
        Q_EMIT dataChanged(index(selected), index(selected), {SelectedRole});
}

} // namespace korvane
