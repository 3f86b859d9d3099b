/*
 * Builds the settings overview: a title and one card of rows that paint their own tile and chevron
 * and emit activated() on a click or key. addRow() ties that signal to a location string, which
 * goes to the navigate callback. Two rows are kept by pointer: one takes its subtitle from the
 * stored theme, the other is hidden with its divider while the window is narrow. The rows must be
 * added before showRowsFor() runs, because it looks up a position in m_rows.
 */
#include "features/settings/presentation/settings_screen.h"

#include "features/settings/presentation/settings_card.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/focus_ring.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Side of the icon tile; the row's left margin, its minimum height and the painting all derive
// from it.
constexpr int kTile = 38;
const QColor kAppearanceViolet = QColor::fromRgba(0xFFA978FF);

} // namespace

SettingsNavRow::SettingsNavRow(AppIcon icon, std::optional<QColor> tint, const QString& title,
                               const QString& subtitle, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_tint(std::move(tint))
    , m_title(new AppLabel(title, AppTextStyles::body(), this))
    , m_subtitle(new AppLabel(subtitle, AppTextStyles::bodySmall(), this))
    , m_subtitleText(subtitle)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(title);
    FocusRing::attach(this, 10);
    auto* row = new QHBoxLayout(this);
    // Leaves room for what paintEvent() draws without child widgets: 12 + 38 + 14 = 64 px on the
    // left for the tile, 12 + 20 + 8 = 40 px on the right for the chevron. Change these numbers
    // together with the ones there.
    row->setContentsMargins(12 + kTile + 14, 12, 12 + 20 + 8, 12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    AppTextStyle titleStyle = AppTextStyles::body();
    titleStyle.font.setWeight(QFont::DemiBold);
    m_title->setTextStyle(titleStyle);
    m_subtitle->setTone(AppColorToken::TextMuted);
    m_subtitle->setMinimumWidth(0);
    // With its width hint ignored, a long subtitle can't widen the row; the label takes what the
    // layout gives and elideSubtitle() cuts the text to fit.
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    // 38 + 24 = 62 px, which keeps 12 px free above and below the tile.
    setMinimumHeight(kTile + 24);
}

QString SettingsNavRow::title() const
{
    return m_title->text();
}

QString SettingsNavRow::subtitle() const
{
    // Returns the full text, since the label may hold a shortened one.
    return m_subtitleText;
}

void SettingsNavRow::setSubtitle(const QString& subtitle)
{
    m_subtitleText = subtitle;
    elideSubtitle();
}

QColor SettingsNavRow::tint() const
{
    return m_tint.value_or(AppColors::accent());
}

void SettingsNavRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::surfaceHover());
        painter.drawRoundedRect(QRectF(rect()).adjusted(4, 2, -4, -2), 10, 10);
    }
    const QColor color = tint();
    // Centred in the current height: in a 62 px row the tile starts at (62 - 38) / 2 = 12.
    const QRectF tile(12, (height() - kTile) / 2.0, kTile, kTile);
    painter.setPen(Qt::NoPen);
    // One tint serves both parts: faint for the tile, full for the icon on it.
    painter.setBrush(withOpacity(color, 0.14));
    painter.drawRoundedRect(tile, 10, 10);
    // Taking 9 px off each side of the 38 px tile leaves a 20 px icon, the same size as the
    // chevron.
    paintAppIcon(painter, m_icon, tile.adjusted(9, 9, -9, -9), color);
    paintAppIcon(painter, AppIcon::ChevronRight, QRectF(width() - 12 - 20, (height() - 20) / 2.0, 20, 20),
                      AppColors::textMuted());
}

void SettingsNavRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    elideSubtitle();
}

void SettingsNavRow::elideSubtitle()
{
    // One line, cut with an ellipsis.
    const int width = std::max(m_subtitle->width(), 0);
    // Cuts from the stored full text, not from what the label shows, so a shortened subtitle grows
    // back when the row gets wider.
    m_subtitle->setText(m_subtitle->fontMetrics().elidedText(m_subtitleText, Qt::ElideRight, width));
}

void SettingsNavRow::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the row does not count, so dragging off cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT activated();
}

void SettingsNavRow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT activated();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SettingsNavRow::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void SettingsNavRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

SettingsScreen::SettingsScreen(Navigate navigate, const QString& versionText, QWidget* parent)
    : SettingsPageFrame(24, parent)
    , m_navigate(std::move(navigate))
    , m_card(new SettingsCard(columnWidget()))
{
    setObjectName(QStringLiteral("settingsScreen"));
    AppTextStyle titleStyle = AppTextStyles::pageTitle();
    titleStyle.font.setWeight(QFont::ExtraBold);
    column()->addWidget(new AppLabel(QStringLiteral("Настройки"), titleStyle, columnWidget()));
    column()->addSpacing(20);
    m_card->contentLayout()->setContentsMargins(0, 4, 0, 4);
    addRow(AppIcon::Person, std::nullopt, QStringLiteral("Аккаунт"),
           QStringLiteral("Имя, аватар, ID и управление аккаунтом"), QStringLiteral("/profile"));
    // Starts with the system wording until setSettings() brings the stored mode.
    m_appearance = addRow(AppIcon::Sun, kAppearanceViolet, QStringLiteral("Внешний вид"),
                          themeSubtitle(AppThemeMode::System), QStringLiteral("/settings/appearance"));
    addRow(AppIcon::Sync, AppColors::info(), QStringLiteral("Синхронизация"),
           QStringLiteral("Состояние и обновление синхронизации"), QStringLiteral("/settings/sync"));
    addRow(AppIcon::Bell, AppColors::warning(), QStringLiteral("Уведомления"),
           QStringLiteral("Напоминания, дедлайны и утренняя сводка"), QStringLiteral("/settings/notifications"));
    // This row must not come first: showRowsFor() also switches the divider before it, at index -
    // 1.
    m_shortcuts = addRow(AppIcon::Keyboard, AppColors::textSecondary(), QStringLiteral("Горячие клавиши"),
                         QStringLiteral("Настройка сочетаний для каждого действия"), QStringLiteral("/settings/shortcuts"));
    addRow(AppIcon::Tune, AppColors::success(), QStringLiteral("Задачи по умолчанию"),
           QStringLiteral("Приоритет, напоминания, первый день недели"), QStringLiteral("/settings/defaults"));
    addRow(AppIcon::AddBox, AppColors::info(), QStringLiteral("Быстрое добавление"),
           QStringLiteral("Порядок и видимость кнопок в форме"), QStringLiteral("/settings/quick-add"));
    addRow(AppIcon::Archive, AppColors::danger(), QStringLiteral("Автоматизация"),
           QStringLiteral("Авто-архивация выполненных задач"), QStringLiteral("/settings/automation"));
    addRow(AppIcon::Info, AppColors::textMuted(), QStringLiteral("О приложении"),
           versionText.isEmpty() ? QStringLiteral("Версия и обновления") : QStringLiteral("Версия ") + versionText,
           QStringLiteral("/settings/about"));
    column()->addWidget(m_card);
    column()->addStretch(1);
    connect(this, &SettingsPageFrame::widthClassChanged, this, &SettingsScreen::showRowsFor);
    // Sets a starting state before any event arrives. Until the page is placed in a window,
    // window() can be the page itself, so this answer may be wrong; the signal from the first show
    // or resize settles it.
    showRowsFor(isWide());
}

QString SettingsScreen::themeSubtitle(AppThemeMode mode)
{
    switch (mode) {
    case AppThemeMode::Light:
        return QStringLiteral("Тема: светлая");
    case AppThemeMode::Dark:
        return QStringLiteral("Тема: тёмная");
    // Leaves the switch to share the final return, which also covers a value outside the enum.
    case AppThemeMode::System:
        break;
    }
    return QStringLiteral("Тема: как в системе");
}

void SettingsScreen::setSettings(const AppSettings& settings)
{
    m_appearance->setSubtitle(themeSubtitle(settings.themeMode));
}

QList<SettingsNavRow*> SettingsScreen::visibleRows() const
{
    QList<SettingsNavRow*> shown;
    for (SettingsNavRow* row : m_rows) {
        // isHidden() reflects the row's own flag, whereas isVisible() would be false for every row
        // until the screen itself is shown.
        if (!row->isHidden())
            shown.append(row);
    }
    return shown;
}

SettingsNavRow* SettingsScreen::row(const QString& location) const
{
    // Relies on the object name set in addRow(). Hidden rows are found too; a location without a
    // row gives null.
    return findChild<SettingsNavRow*>(QStringLiteral("settingsRow:") + location);
}

SettingsNavRow* SettingsScreen::addRow(AppIcon icon, std::optional<QColor> tint, const QString& title,
                                       const QString& subtitle, const QString& location)
{
    auto* layout = m_card->contentLayout();
    // Dividers go only between rows, so m_dividers is one shorter than m_rows, and divider i sits
    // between rows i and i + 1.
    if (!m_rows.isEmpty()) {
        QWidget* divider = settingsDivider(m_card);
        m_dividers.append(divider);
        layout->addWidget(divider);
    }
    auto* row = new SettingsNavRow(icon, std::move(tint), title, subtitle, m_card);
    row->setObjectName(QStringLiteral("settingsRow:") + location);
    // The location is captured by copy because the reference may not outlive this call.
    connect(row, &SettingsNavRow::activated, this, [this, location] { m_navigate(location); });
    layout->addWidget(row);
    m_rows.append(row);
    return row;
}

void SettingsScreen::showRowsFor(bool wide)
{
    // Keyboard shortcuts belong to the desktop layout.
    const int index = m_rows.indexOf(m_shortcuts);
    m_shortcuts->setVisible(wide);
    // Hides the line above the row along with it: the shortcuts row has index 4, so this is
    // m_dividers[3]. The line below stays and parts the two neighbours.
    m_dividers[index - 1]->setVisible(wide);
}

} // namespace korvane
