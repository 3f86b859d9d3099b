/*
 * Gives the task editor its shared look: priority colours and wording, date labels, bare text
 * fields, dividers, row buttons and menus. The functions keep no state between calls and need no
 * order among them. Colours written into a palette or a style sheet stay as they were at the call,
 * while a divider asks for its colour at each paint.
 */
#include "features/tasks/presentation/editor_look.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/russian_locale.h"
#include "shared/widgets/app_icon_button.h"

#include <QLocale>
#include <QMenu>
#include <QPainter>

namespace korvane {

QColor priorityColour(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::P1:
        return QColor(0xF0, 0x63, 0x5E);
    case TaskPriority::P2:
        return QColor(0xFF, 0xB8, 0x4D);
    case TaskPriority::P3:
        return QColor(0x4D, 0x8D, 0xFF);
    case TaskPriority::P4:
        // P4 shares the fallback below with any value outside the enum, so every path returns a
        // colour.
        break;
    }
    return QColor(0x8A, 0x8A, 0x8A);
}

QString priorityLongLabel(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::P1:
        return QStringLiteral("P1 - высокий");
    case TaskPriority::P2:
        return QStringLiteral("P2 - средний");
    case TaskPriority::P3:
        return QStringLiteral("P3 - низкий");
    case TaskPriority::P4:
        break;
    }
    return QStringLiteral("P4 - обычный");
}

QString relativeDayLabel(const QDate& day, const QDate& today, bool withWeekday)
{
    // Positive for later days: from 10 March, 11 March gives 1 and 9 March gives -1. Both dates
    // must be valid, since daysTo gives 0 for an invalid one and that would read as today.
    const qint64 offset = today.daysTo(day);
    if (offset == 0)
        return QStringLiteral("Сегодня");
    if (offset == 1)
        return QStringLiteral("Завтра");
    if (offset == -1)
        return QStringLiteral("Вчера");
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    return russian.toString(day, withWeekday ? QStringLiteral("ddd, d MMM") : QStringLiteral("d MMM"));
}

QString longDateLabel(const QDate& day)
{
    return russianLocale().toString(day, QStringLiteral("d MMM yyyy"));
}

bool showsClockTime(const QDateTime& value)
{
    // 00:01 counts as a time, 00:00 and 00:00:30 do not, so a moment exactly at midnight cannot be
    // told from a day alone.
    return value.time().hour() != 0 || value.time().minute() != 0;
}

void makeBareField(QWidget* field, const QColor& textColour)
{
    // The focus rule repeats the missing border so that focusing does not bring one back. name()
    // writes the colour as #rrggbb, without its alpha.
    field->setStyleSheet(QStringLiteral("QLineEdit, QTextEdit, QPlainTextEdit { background: transparent; color: %1; border: none; padding: 2px 0px; }"
                                        "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { border: none; }")
                             .arg(textColour.name()));
}

namespace {

class DividerLine : public QWidget
{
public:
    DividerLine(QWidget* parent, bool vertical, double opacity)
        : QWidget(parent)
        , m_opacity(opacity)
    {
        // One side is fixed at a pixel; the other is left to the layout.
        if (vertical)
            setFixedWidth(1);
        else
            setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QColor colour = AppColors::borderMuted();
        // The opacity scales the alpha the colour already has: 0.5 on an alpha of 0.8 paints at
        // 0.4. It has to stay within 0 to 1.
        colour.setAlphaF(colour.alphaF() * m_opacity);
        QPainter(this).fillRect(rect(), colour);
    }

private:
    double m_opacity;
};

} // namespace

QWidget* editorDivider(QWidget* parent, bool vertical, double opacity)
{
    return new DividerLine(parent, vertical, opacity);
}

AppIconButton* editorRowButton(AppIcon icon, int iconSize, const QString& tooltip, int side, QWidget* parent)
{
    auto* button = new AppIconButton(icon, tooltip, parent, side);
    button->setIconSize(iconSize);
    button->setTone(AppColorToken::TextMuted);
    button->setHoverTone(AppColorToken::TextPrimary);
    return button;
}

void setLabelColour(QWidget* label, const QColor& colour)
{
    QPalette palette = label->palette();
    // Both text roles are set because widgets differ in which one they draw with; the rest of the
    // palette is kept.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    label->setPalette(palette);
}

void styleEditorMenu(QMenu& menu)
{
    QPalette palette = menu.palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText,
                                           QPalette::HighlightedText})
        palette.setColor(role, AppColors::textPrimary());
    menu.setPalette(palette);
    // A row is at least 36 high with 6 of padding above and below, which makes 48. The second
    // colour serves both the border and the separator.
    menu.setStyleSheet(QStringLiteral("QMenu { background: %1; border: 1px solid %2; border-radius: 8px; padding: 4px; }"
                                      "QMenu::item { min-height: 36px; padding: 6px 16px 6px 10px; border-radius: 6px; }"
                                      "QMenu::item:selected { background: %3; }"
                                      "QMenu::icon { padding-left: 8px; }"
                                      "QMenu::separator { height: 1px; background: %2; margin: 6px 6px; }")
                           .arg(AppColors::bgElevated().name(), AppColors::borderMuted().name(),
                                AppColors::surfaceHover().name()));
}

} // namespace korvane
