#pragma once

#include "features/settings/domain/quick_add_action.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

namespace korvane {

class AppLabel;
class KeyedWidgets;

// Which buttons the quick-add form shows, in which order: a preview, the shown ones
// (reordered by their drag handles, hidden with minus) and the hidden ones (shown
// again with plus). Every change stores the whole list through `store`; the block
// shows only the list it is given, keeping one row per button across changes.
class QuickAddActionsSetting : public QWidget
{
    Q_OBJECT

public:
    using Store = std::function<void(const QList<QuickAddAction>&)>;

    explicit QuickAddActionsSetting(Store store, QWidget* parent = nullptr);
    ~QuickAddActionsSetting() override;

    void setActions(const QList<QuickAddAction>& actions);
    const QList<QuickAddAction>& actions() const { return m_actions; }

    void hideAt(int index);
    void show(QuickAddAction action);
    // A drag from row `from` to the gap `to` (counted before the row is taken out).
    void move(int from, int to);

    QStringList previewLabels() const;
    QStringList shownLabels() const;
    QStringList hiddenLabels() const;

private:
    void refresh();
    QWidget* actionRow(QuickAddAction action, bool shown);
    void dragged(QuickAddAction action, int offset, int rowHeight);

    Store m_store;
    QList<QuickAddAction> m_actions;
    bool m_built = false;
    AppLabel* m_noPreview;
    QWidget* m_preview;
    std::unique_ptr<KeyedWidgets> m_pills;
    QWidget* m_allHidden;
    std::unique_ptr<KeyedWidgets> m_shownRows;
    QWidget* m_hiddenPart;
    std::unique_ptr<KeyedWidgets> m_hiddenRows;
};

} // namespace korvane
