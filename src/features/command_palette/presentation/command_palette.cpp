/*
 * Runs the palette as a child widget that covers and dims the window, with a panel holding a
 * search field and a list. Typed text, a change in the sources and a page opened or left lead to
 * rebuild, which filters the commands, hands them to the list model and lays the panel out again.
 * An event filter on the field catches arrows, Enter and Escape, so the field keeps the focus
 * while they drive the list. Open subpages form a stack, and an empty stack means the root list.
 * Closing is final: m_closing stays set until the event loop deletes the widget.
 */
#include "features/command_palette/presentation/command_palette.h"

#include "features/command_palette/presentation/command_palette_sources.h"
#include "features/command_palette/presentation/palette_list_model.h"
#include "features/command_palette/presentation/palette_row_delegate.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_shadows.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/chip.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/overlay_registry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr double kBarrierOpacity = 0.72;
constexpr double kVerticalAlignment = -0.55;
constexpr int kWindowInset = 16;
constexpr int kRadius = 16;
constexpr int kChipMaxWidth = 220;
constexpr int kEmptyHeight = 72;
constexpr int kScrollMs = 120;

class PaletteIcon : public QWidget
{
public:
    PaletteIcon(AppIcon icon, QWidget* parent)
        : QWidget(parent)
        , m_icon(icon)
    {
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintAppIcon(painter, m_icon, rect(), AppColors::textMuted());
    }

private:
    AppIcon m_icon;
};

class PalettePanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppColors::border(), 1));
        painter.setBrush(AppColors::bgElevated());
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    }
};

class PaletteDivider : public QWidget
{
public:
    explicit PaletteDivider(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppColors::borderMuted());
    }
};

} // namespace

// Stands outside the unnamed namespace because the header forward-declares it for m_keyHint.
class PaletteKeyHint : public QWidget
{
public:
    explicit PaletteKeyHint(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("paletteKeyHint"));
    }

    QString text() const { return m_text; }
    void setText(const QString& text)
    {
        m_text = text;
        // The pixel added here is taken off again in paintEvent, which leaves a free column and
        // row at the right and bottom edges.
        setFixedSize(keyHintSize(text).toSize() + QSize(1, 1));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintKeyHint(painter, QRectF(rect()).adjusted(0, 0, -1, -1), m_text);
    }

private:
    QString m_text;
};

// The context must not be null. If its window already has an open palette, that one is returned
// and both arguments are dropped unused. A new palette is a child of the window, so the caller
// does not delete it.
CommandPalette* CommandPalette::open(PaletteHost host, std::unique_ptr<CommandPaletteSources> sources)
{
    QWidget* window = host.context->window();
    if (CommandPalette* existing = current(window))
        return existing;
    auto* palette = new CommandPalette(std::move(host), std::move(sources), window);
    return palette;
}

CommandPalette* CommandPalette::current(QWidget* context)
{
    if (!context)
        return nullptr;
    for (auto* palette : context->window()->findChildren<CommandPalette*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A closed palette stays a child of the window until deleteLater takes effect, so it is
        // skipped here and a new one can open in the meantime.
        if (!palette->m_closing)
            return palette;
    }
    return nullptr;
}

CommandPalette::CommandPalette(PaletteHost host, std::unique_ptr<CommandPaletteSources> sources, QWidget* window)
    : QWidget(window)
    , m_host(std::move(host))
    , m_sources(std::move(sources))
    , m_route(new ModalRoute(this))
{
    setObjectName(QStringLiteral("commandPalette"));
    // Taken before the field grabs the focus, so that closePalette can give it back.
    m_previousFocus = QApplication::focusWidget();
    buildPanel();
    // Navigation from outside (a link, the history) closes every overlay, this one too.
    OverlayRegistry::instance().add(m_route);
    connect(m_route, &ModalRoute::closeRequested, this, &CommandPalette::closePalette);
    connect(m_sources.get(), &CommandPaletteSources::changed, this, &CommandPalette::rebuild);
    window->installEventFilter(this);
    // The geometry comes before rebuild because layoutPanel sizes the panel from the palette's own
    // size.
    setGeometry(window->rect());
    rebuild();
    raise();
    show();
    m_field->setFocus(Qt::PopupFocusReason);
}

CommandPalette::~CommandPalette()
{
    if (!m_route->isClosed())
        m_route->dismiss();
}

void CommandPalette::buildPanel()
{
    m_panel = new PalettePanel(this);
    m_panel->setObjectName(QStringLiteral("commandPalettePanel"));
    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* searchRow = new QWidget(m_panel);
    auto* row = new QHBoxLayout(searchRow);
    row->setContentsMargins(16, 12, 14, 12);
    row->setSpacing(10);
    auto* searchIcon = new PaletteIcon(AppIcon::Search, searchRow);
    // The back chip of an open page: an arrow and the page's title.
    m_chip = new Chip(AppIcon::ArrowBack, QString(), searchRow);
    m_chip->setObjectName(QStringLiteral("paletteScopeChip"));
    m_chip->setTone(ChipTone::Accent);
    m_chip->setFocusPolicy(Qt::NoFocus); // the search field keeps the keyboard
    m_chip->setMaximumWidth(kChipMaxWidth);
    connect(m_chip, &QAbstractButton::clicked, this, &CommandPalette::back);
    m_field = new QLineEdit(searchRow);
    m_field->setObjectName(QStringLiteral("paletteField"));
    m_field->setFrame(false);
    QFont fieldFont = AppTextStyles::body().font;
    fieldFont.setPixelSize(AppTextStyles::scaled(15));
    m_field->setFont(fieldFont);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 4px 0; }"));
    m_field->installEventFilter(this);
    // Typing starts again at the first match, while a rebuild caused by the sources keeps the
    // selected row number. The handler uses m_model, which is created further down, so the field
    // must not receive text before that.
    connect(m_field, &QLineEdit::textChanged, this, [this] {
        m_model->setSelected(0);
        rebuild();
    });
    m_keyHint = new PaletteKeyHint(searchRow);
    row->addWidget(searchIcon);
    row->addWidget(m_chip);
    row->addWidget(m_field, 1);
    row->addWidget(m_keyHint);
    m_searchIcon = searchIcon;
    column->addWidget(searchRow);
    column->addWidget(new PaletteDivider(m_panel));

    auto* results = new QWidget(m_panel);
    m_results = new QStackedLayout(results);
    m_model = new PaletteListModel(this);
    m_list = new QListView(results);
    m_list->setObjectName(QStringLiteral("paletteList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new PaletteRowDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setMouseTracking(true);
    m_list->setUniformItemSizes(false);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_list->viewport()->setAutoFillBackground(false);
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && index.row() < m_model->commands().size())
            invoke(m_model->command(index.row()));
    });
    m_empty = new QLabel(QStringLiteral("Ничего не найдено"), results);
    m_empty->setObjectName(QStringLiteral("paletteEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFont(AppTextStyles::body().font);
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textMuted().name()));
    m_empty->setFixedHeight(kEmptyHeight);
    m_results->addWidget(m_list);
    m_results->addWidget(m_empty);
    column->addWidget(results);
}

const QList<PaletteCommand>& CommandPalette::currentList() const
{
    return m_model->commands();
}

int CommandPalette::selectedIndex() const
{
    return m_model->selected();
}

// Fills the list for the current level: the root goes through the sources and buildRootCommands,
// an open page through its own build function and commandMatches. The selected row number is kept,
// so callers that want the top row reset it first. Once the palette is closing, late changes are
// ignored.
void CommandPalette::rebuild()
{
    if (m_closing)
        return;
    const QString q = m_field->text().trimmed();
    QList<PaletteCommand> list;
    if (m_pages.isEmpty()) {
        // The query is set before the snapshot is taken, so the snapshot reads the search for this
        // text. An unchanged query returns early there, so the rebuild caused by arriving results
        // does not start the search again.
        m_sources->setQuery(q);
        list = buildRootCommands(q, m_sources->snapshot(), m_host);
    } else {
        for (const PaletteCommand& command : m_pages.last()->build()) {
            if (commandMatches(q, command))
                list.append(command);
        }
    }
    int selected = m_model->selected();
    // A shorter list pulls the selection to its last row: row 4 of a list cut to 3 rows becomes
    // row 2. An empty list gives 0, which is not a valid row, so code that reads the selected
    // command checks for emptiness first.
    if (selected >= list.size())
        selected = list.isEmpty() ? 0 : int(list.size()) - 1;
    m_model->setCommands(std::move(list), selected);

    const bool atRoot = m_pages.isEmpty();
    m_searchIcon->setVisible(atRoot);
    m_chip->setVisible(!atRoot);
    if (!atRoot) {
        m_chip->setText(m_pages.last()->title);
        m_chip->setAccessibleName(QStringLiteral("Назад: ") + m_pages.last()->title);
    }
    m_field->setPlaceholderText(atRoot ? QStringLiteral("Поиск задач, проектов и команд…") : m_pages.last()->hint);
    m_keyHint->setText(atRoot ? QStringLiteral("Esc") : QStringLiteral("Esc ←"));
    m_results->setCurrentWidget(m_model->commands().isEmpty() ? static_cast<QWidget*>(m_empty) : m_list);
    layoutPanel();
}

void CommandPalette::layoutPanel()
{
    const QSize area = size();
    const int width = std::min(kMaxWidth, area.width() - 2 * kWindowInset);
    int listHeight = kEmptyHeight;
    if (!m_model->commands().isEmpty()) {
        listHeight = 8; // breathing room under the last row
        // Rows are measured just until the 408 px cap is reached, so a long list is not walked to
        // its end; the rest scrolls.
        for (int row = 0; row < m_model->rowCount() && listHeight < kMaxListHeight; ++row)
            listHeight += PaletteRowDelegate::rowHeight(m_model->index(row));
        listHeight = std::min(listHeight, kMaxListHeight);
    }
    // Both heights are fixed before the panel's size hint is read below, because that hint is
    // built from them.
    m_list->setFixedHeight(m_model->commands().isEmpty() ? 0 : listHeight);
    m_results->parentWidget()->setFixedHeight(listHeight);
    const int height = std::min(m_panel->layout()->sizeHint().height(), area.height() - 2 * kWindowInset);
    // Placed in the upper part of the window rather than centred.
    const int top = int((area.height() - height) * (1 + kVerticalAlignment) / 2);
    // The alignment of -0.55 leaves 22.5% of the free height above the panel: 400 px high in an
    // 800 px window, it starts about 90 px down instead of 200. In a low window the top stops at 8
    // px.
    m_panel->setGeometry((area.width() - width) / 2, std::max(kWindowInset / 2, top), width, height);
    update();
}

// Moves the selection by delta and wraps at both ends. A C++ remainder keeps the sign, so the
// count is added before the second one: with 5 rows, row 0 and delta -1 give -1, then 4; row 4 and
// delta 1 give 0.
void CommandPalette::move(int delta)
{
    const int count = int(m_model->commands().size());
    if (count == 0)
        return;
    m_model->setSelected(((m_model->selected() + delta) % count + count) % count);
    QTimer::singleShot(0, this, &CommandPalette::scrollToSelected);
}

void CommandPalette::scrollToSelected()
{
    const int row = m_model->selected();
    // This runs from the event loop after move has returned, so the list may have shrunk or
    // emptied since.
    if (row >= m_model->rowCount())
        return;
    const QRect rect = m_list->visualRect(m_model->index(row));
    QScrollBar* bar = m_list->verticalScrollBar();
    // visualRect counts from the top of the viewport, so the bar's value is added to get the place
    // in the content. With the bar at 100, a row centre at 380 and a 400 px viewport, the target
    // is 280, which centres the row. Near either end the clamp stops it.
    const int target = std::clamp(bar->value() + rect.center().y() - m_list->viewport()->height() / 2, bar->minimum(),
                                  bar->maximum());
    auto* animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(kScrollMs);
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// A command with a subpage opens that page, and its run function is not called. A command without
// one closes the palette, even when it has nothing to run.
void CommandPalette::invoke(const PaletteCommand& command)
{
    if (command.subpage) {
        m_pages.append(command.subpage);
        m_model->setSelected(0);
        // Clearing a filled field emits textChanged, whose handler rebuilds the list. An empty
        // field emits nothing when cleared, so rebuild is called directly.
        if (m_field->text().isEmpty())
            rebuild();
        else
            m_field->clear();
        return;
    }
    // The command acts on the screen behind, so the palette goes first.
    const std::function<void()> run = command.run;
    closePalette();
    if (run)
        run();
}

// Leaves the innermost page or, at the root, closes the palette. The field is emptied on the way,
// so the outer list comes back unfiltered with its first row selected.
void CommandPalette::back()
{
    if (m_pages.isEmpty()) {
        closePalette();
        return;
    }
    m_pages.removeLast();
    m_model->setSelected(0);
    if (m_field->text().isEmpty())
        rebuild();
    else
        m_field->clear();
}

void CommandPalette::closePalette()
{
    if (m_closing)
        return;
    // Set before the steps below, so that a second close request or a change in the sources
    // arriving while they run finds the palette already closing.
    m_closing = true;
    hide();
    if (m_previousFocus)
        m_previousFocus->setFocus(Qt::PopupFocusReason);
    if (!m_route->isClosed())
        m_route->close();
    Q_EMIT closed();
    // Deletion is deferred because this can be called from the palette's own key or mouse
    // handling, which still has to return through the object.
    deleteLater();
}

// Returns true for the keys the palette takes, which then do not reach the field; others, such as
// letters, go on to edit the text. Enter on an empty list is taken as well and does nothing.
bool CommandPalette::handleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Down:
        move(1);
        return true;
    case Qt::Key_Up:
        move(-1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_model->commands().isEmpty())
            invoke(m_model->command(m_model->selected()));
        return true;
    case Qt::Key_Escape:
        back();
        return true;
    default:
        return false;
    }
}

bool CommandPalette::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        layoutPanel();
    } else if (watched == m_field && event->type() == QEvent::KeyPress && !m_closing) {
        if (handleKey(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CommandPalette::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor barrier = AppColors::bg();
    barrier.setAlphaF(kBarrierOpacity);
    painter.fillRect(rect(), barrier);
    // Children are painted after their parent, so the shadow lies over the dimmed window and under
    // the panel.
    m_shadow.paint(painter, QRectF(m_panel->geometry()), kRadius, AppShadows::dialog());
}

void CommandPalette::mousePressEvent(QMouseEvent* event)
{
    // Presses on the panel stay there; anything reaching here hit the barrier.
    event->accept();
    closePalette();
}

} // namespace korvane
