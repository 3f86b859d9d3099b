#pragma once

#include "features/command_palette/presentation/palette_command.h"
#include "features/command_palette/presentation/palette_host.h"
#include "shared/theme/cached_shadow.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QListView;
class QStackedLayout;

namespace korvane {

class Chip;
class CommandPaletteSources;
class ModalRoute;
class PaletteKeyHint;
class PaletteListModel;

// The keyboard launcher over the window: a search row, then the root list or the
// innermost open page. Arrows wrap, Enter chooses, Escape walks back and then closes.
class CommandPalette : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 620;
    static constexpr int kMaxListHeight = 408;

    // Opens the palette over the window of `host.context`; it owns `sources`.
    static CommandPalette* open(PaletteHost host, std::unique_ptr<CommandPaletteSources> sources);
    ~CommandPalette() override;

    // The open palette of the window of `context`, if any.
    static CommandPalette* current(QWidget* context);

    const QList<PaletteCommand>& currentList() const;
    int selectedIndex() const;
    int depth() const { return int(m_pages.size()); }
    QLineEdit* field() const { return m_field; }
    QWidget* panel() const { return m_panel; }

    void invoke(const PaletteCommand& command);
    void back();
    void move(int delta);
    void closePalette();

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CommandPalette(PaletteHost host, std::unique_ptr<CommandPaletteSources> sources, QWidget* window);
    void buildPanel();
    void rebuild();
    void layoutPanel();
    bool handleKey(QKeyEvent* event);
    void scrollToSelected();

    PaletteHost m_host;
    std::unique_ptr<CommandPaletteSources> m_sources;
    QList<std::shared_ptr<const PaletteSubpage>> m_pages;
    QWidget* m_panel = nullptr;
    CachedShadow m_shadow;
    QWidget* m_searchIcon = nullptr;
    Chip* m_chip = nullptr;
    QLineEdit* m_field = nullptr;
    PaletteKeyHint* m_keyHint = nullptr;
    QStackedLayout* m_results = nullptr;
    QListView* m_list = nullptr;
    QLabel* m_empty = nullptr;
    PaletteListModel* m_model = nullptr;
    ModalRoute* m_route = nullptr;
    QPointer<QWidget> m_previousFocus;
    bool m_closing = false;
};

} // namespace korvane
