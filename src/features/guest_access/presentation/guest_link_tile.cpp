/*
 * Turns one guest link into a row of widgets, once, in the constructor, from a copy of the link
 * and the moment passed in. Later code reads the stored copy and does not rebuild the lines, so a
 * changed or newly expired link needs a new tile. A menu choice goes out through actionChosen
 * together with that copy, and whoever listens does the work. Resizing refits the name, and
 * painting draws the box behind the child widgets.
 */
#include "features/guest_access/presentation/guest_link_tile.h"

#include "features/guest_access/domain/guest_link_summary.h"
#include "shared/widgets/app_icon_button.h"
#include "features/link_sharing/presentation/link_copy_button.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/popup_menu.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Names what a click would do, not the present state: an active link gets "Приостановить".
QString toggleText(const GuestLink& link)
{
    return link.isActive ? QStringLiteral("Приостановить") : QStringLiteral("Возобновить");
}

} // namespace

GuestLinkTile::GuestLinkTile(const GuestLink& link, const QDateTime& now, std::shared_ptr<LinkSecretStore> secrets,
                             LinkReissue onRotate, QWidget* copyContext, QWidget* parent)
    : QWidget(parent)
    , m_link(link)
{
    setObjectName(QStringLiteral("guestLinkTile:") + link.id);
    // Judged once for the given moment; the title's colour and the copy button share this one
    // answer.
    const bool usable = link.isUsable(now);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 8, 12);
    column->setSpacing(2);

    auto* head = new QHBoxLayout;
    head->setSpacing(4);
    m_title = new AppLabel(QString(), AppTextStyles::body(), this);
    QFont bold = m_title->font();
    bold.setWeight(QFont::DemiBold);
    m_title->setFont(bold);
    m_title->setTone(usable ? AppColorToken::TextPrimary : AppColorToken::TextMuted);
    m_title->setText(link.displayName());
    m_title->setMinimumWidth(40);
    // With an Ignored width policy the name's length does not widen the row, so a long name leaves
    // room for the buttons. The stretch of 1 hands the title the spare width, down to the 40 px
    // minimum.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    head->addWidget(m_title, 1);
    if (link.hasPassword) {
        auto* lock = new AppIconButton(AppIcon::Lock, QStringLiteral("Под паролем"), this, 32);
        lock->setObjectName(QStringLiteral("passwordLock"));
        lock->setTone(AppColorToken::Accent);
        lock->setIconSize(16);
        lock->setFixedSize(20, 32);
        // The lock is a button used as a picture: it takes no focus and lets mouse events through,
        // so it does nothing when clicked.
        lock->setFocusPolicy(Qt::NoFocus);
        lock->setAttribute(Qt::WA_TransparentForMouseEvents);
        head->addWidget(lock);
    }
    m_copy = new LinkCopyButton(std::move(secrets), link.id, std::move(onRotate), usable, this);
    m_copy->setContext(copyContext);
    head->addWidget(m_copy);
    m_menu = new AppIconButton(AppIcon::More, QStringLiteral("Действия со ссылкой"), this, 32);
    m_menu->setObjectName(QStringLiteral("guestLinkMenu"));
    m_menu->setTone(AppColorToken::TextMuted);
    connect(m_menu, &QAbstractButton::clicked, this, &GuestLinkTile::openMenu);
    head->addWidget(m_menu);
    column->addLayout(head);

    addLine(guestLinkSummary(link), AppColorToken::TextMuted);
    if (const std::optional<QString> visible = guestLinkVisibility(link))
        addLine(*visible, AppColorToken::TextMuted);
    if (const std::optional<QString> reason = guestLinkUnusableReason(link, now))
        addLine(*reason, AppColorToken::Danger)->setObjectName(QStringLiteral("unusableReason"));
}

// Needs the column already installed as the tile's layout, since layout() is where the line is
// appended. The label is also returned, so the caller can name it.
AppLabel* GuestLinkTile::addLine(const QString& text, AppColorToken tone)
{
    auto* line = new AppLabel(text, AppTextStyles::caption(), this);
    line->setTone(tone);
    line->setWordWrap(true);
    line->setContentsMargins(0, 0, 8, 0);
    layout()->addWidget(line);
    m_lines << line;
    return line;
}

QStringList GuestLinkTile::detailLines() const
{
    QStringList texts;
    for (const AppLabel* line : m_lines)
        texts << line->text();
    return texts;
}

QStringList GuestLinkTile::menuTexts() const
{
    // The order must match the actions array in openMenu(), which pairs text and action by
    // position.
    return {QStringLiteral("Обновить ссылку"), toggleText(m_link), QStringLiteral("Отозвать")};
}

void GuestLinkTile::openMenu()
{
    QMenu menu;
    menu.setObjectName(QStringLiteral("guestLinkActions"));
    const QStringList texts = menuTexts();
    const GuestLinkAction actions[] = {GuestLinkAction::Rotate, GuestLinkAction::ToggleActive, GuestLinkAction::Revoke};
    QList<QAction*> items;
    for (const QString& text : texts)
        items << menu.addAction(text);
    QAction* chosen = execPopupMenu(menu, this, m_menu->mapToGlobal(QPoint(0, m_menu->height())));
    // A result that is not among the items gives -1 and nothing is emitted. The second item gives
    // 1, which is ToggleActive.
    const int index = items.indexOf(chosen);
    if (index >= 0)
        Q_EMIT actionChosen(m_link, actions[index]);
}

void GuestLinkTile::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // One line, cut with an ellipsis.
    const QString name = m_link.displayName();
    // Cuts from the full name rather than the label's current text, so widening the tile brings
    // the lost letters back.
    m_title->setText(m_title->fontMetrics().elidedText(name, Qt::ElideRight, qMax(0, m_title->width())));
    m_title->setToolTip(m_title->text() == name ? QString() : name);
}

void GuestLinkTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::border(), 1));
    painter.setBrush(AppColors::surface());
    // The half-pixel inset keeps the 1 px border inside the widget: at a width of 300 the outline
    // runs from 0.5 to 299.5 and its stroke covers 0 to 300.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

} // namespace korvane
