/*
 * Builds the modal sheets and dialogs of the habit screens and returns the ModalRoute of each, so
 * the caller gets the outcome from the route. A builder lambda receives the route and lays out a
 * fresh content widget, whose controls close the route with a string or a number. What the
 * builders need from a HabitRow is copied into locals first, so the content does not refer back to
 * the caller's row. The value dialog sends its text through parseHabitValue and stays open while
 * that gives nothing. None of the functions changes a habit; acting on the result is up to the
 * caller.
 */
#include "features/habits/presentation/habit_dialogs.h"

#include "features/habits/domain/habit_number.h"
#include "features/habits/presentation/habit_format.h"
#include "features/habits/presentation/habit_sheet_entry.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/modal_route.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>


namespace korvane {

namespace {

// A bordered card with a title and a description that closes the sheet with `choice`.
class HabitTypeCard : public QWidget
{
public:
    HabitTypeCard(const QString& title, const QString& description, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("habitTypeCard"));
        // A plain QWidget subclass paints no style sheet border by itself; without this attribute
        // the border set below would not appear.
        setAttribute(Qt::WA_StyledBackground);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(title);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 14, 16, 14);
        column->setSpacing(4);
        AppTextStyle titleStyle = AppTextStyles::sectionTitle();
        titleStyle.font.setWeight(QFont::ExtraBold);
        column->addWidget(new AppLabel(title, titleStyle, this));
        auto* text = new AppLabel(description, AppTextStyles::bodySmall().withColor(AppColorToken::TextSecondary), this);
        text->setWordWrap(true);
        column->addWidget(text);
        // The id selector keeps the border on the card; a bare rule would also reach the labels
        // inside it. The colour is read once, when the card is built.
        setStyleSheet(QStringLiteral("#habitTypeCard { border: 1px solid %1; border-radius: 12px; }")
                          .arg(AppColors::border().name()));
    }

protected:
    // A tap counts when the left button is released inside the card, so dragging off before
    // letting go cancels it. The callback comes last, because it closes the route that shows this
    // card.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    // Called without a check, so the constructor needs a real callable: an empty std::function
    // throws when invoked.
    std::function<void()> m_onTap;
};

QVBoxLayout* sheetColumn(QWidget* content)
{
    // The layout is installed on content, which then owns it. Spacing is 0, so gaps come from
    // explicit calls such as the addSpacing(12) between the two type cards.
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(0);
    return column;
}

} // namespace

ModalRoute* showHabitTypeSheet(QWidget* context)
{
    // The cards keep a reference to the route, so the route has to live for as long as they can be
    // clicked.
    return showAdaptiveModal(context, [](ModalRoute& route) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("habitTypeSheet"));
        auto* column = sheetColumn(content);
        column->addWidget(new HabitTypeCard(
            QStringLiteral("Да или Нет"),
            QStringLiteral("Например: вы рано проснулись сегодня? Вы занимались спортом? Вы играли в шахматы?"),
            [&route] { route.close(QStringLiteral("yesno")); }, content));
        column->addSpacing(12);
        column->addWidget(new HabitTypeCard(
            QStringLiteral("Измеримый"), QStringLiteral("Например: сколько км вы пробежали сегодня? Сколько страниц прочитали?"),
            [&route] { route.close(QStringLiteral("measurable")); }, content));
        return content;
    });
}

ModalRoute* showHabitMenu(QWidget* context, const HabitRow& habit)
{
    // The one thing the menu needs from the row, copied so that the builder holds no reference to
    // it.
    const bool archived = habit.isArchived;
    return showAdaptiveModal(context, [archived](ModalRoute& route) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("habitMenu"));
        auto* column = sheetColumn(content);
        // Capturing by reference works here because add is called only while the builder runs. The
        // click handler fires later, so it takes its own copy of choice.
        const auto add = [&](AppIcon icon, const QString& label, const QString& choice, bool danger) {
            auto* entry = new HabitSheetEntry(icon, label, danger, content);
            QObject::connect(entry, &QAbstractButton::clicked, content, [&route, choice] { route.close(choice); });
            column->addWidget(entry);
        };
        add(AppIcon::Edit, QStringLiteral("Изменить"), QStringLiteral("edit"), false);
        // The label follows the state but the result is "archive" both ways, so the caller has to
        // look at the habit to know which of the two to do.
        add(AppIcon::Archive, archived ? QStringLiteral("Вернуть из архива") : QStringLiteral("В архив"),
            QStringLiteral("archive"), false);
        add(AppIcon::Delete, QStringLiteral("Удалить"), QStringLiteral("delete"), true);
        return content;
    });
}

ModalRoute* confirmHabitDelete(QWidget* context, const HabitRow& habit)
{
    return showConfirmDialog(context, QStringLiteral("Удалить привычку?"),
                             QStringLiteral("Привычка «") + habit.name + QStringLiteral("» и вся её история будут удалены."),
                             QStringLiteral("Удалить"), AppButtonVariant::Danger);
}

ModalRoute* showHabitValueDialog(QWidget* context, const HabitRow& habit, double value)
{
    const QString title = habit.name;
    const QString label = habit.unit.isEmpty() ? QStringLiteral("Значение") : habit.unit;
    // A day without an amount starts with an empty field and the "0" placeholder, so there is
    // nothing to erase before typing. Saving it untouched gives 0 again through parseHabitValue.
    const QString start = value > 0 ? formatHabitValue(value) : QString();
    return showModalDialog(context, [=](ModalRoute& route) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("habitValueDialog"));
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(24, 12, 24, 24);
        column->setSpacing(0);
        column->addWidget(new AppLabel(title, AppTextStyles::taskTitle(), content));
        column->addSpacing(16);
        column->addWidget(new AppLabel(label, AppTextStyles::caption(), content));
        column->addSpacing(6);
        auto* field = new QLineEdit(start, content);
        field->setObjectName(QStringLiteral("habitValueField"));
        field->setAccessibleName(label);
        field->setPlaceholderText(QStringLiteral("0"));
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        field->setFont(AppTextStyles::body().font);
        column->addWidget(field);
        auto* error = new AppLabel(QString(), AppTextStyles::caption().withColor(AppColorToken::Danger), content);
        error->setObjectName(QStringLiteral("habitValueError"));
        error->setWordWrap(true);
        error->hide();
        column->addWidget(error);
        column->addSpacing(20);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        buttons->addStretch(1);
        auto* cancel = new AppButton(QStringLiteral("Отмена"), AppButtonVariant::Ghost, content);
        auto* save = new AppButton(QStringLiteral("Сохранить"), AppButtonVariant::Primary, content);
        save->setObjectName(QStringLiteral("saveButton"));
        buttons->addWidget(cancel);
        buttons->addWidget(save);
        column->addLayout(buttons);
        // Text that is no amount keeps the dialog open: the day's value stays as it was.
        const auto submit = [&route, field, error] {
            // The test is on the optional and not on the number: an emptied field closes with 0.0,
            // while refused text shows the message.
            const std::optional<double> parsed = parseHabitValue(field->text());
            if (parsed) {
                route.close(*parsed);
                return;
            }
            error->setText(habitNumberRefusal());
            error->show();
        };
        // textEdited fires for changes made by the user, so the message goes away as soon as the
        // text is corrected.
        QObject::connect(field, &QLineEdit::textEdited, error, &QWidget::hide);
        // Closes without a value, which keeps cancelling apart from saving 0.
        QObject::connect(cancel, &AppButton::clicked, content, [&route] { route.close(); });
        QObject::connect(save, &AppButton::clicked, content, submit);
        QObject::connect(field, &QLineEdit::returnPressed, content, submit);
        // Focus waits for the event loop, since content is not yet in a window while the builder
        // runs. With field as the context, the call is dropped if the field is destroyed first.
        QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
        return content;
    });
}

std::optional<double> parseHabitValue(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    const std::optional<double> value = readHabitNumber(text);
    // A number outside the range is refused in the same way as unreadable text, so callers cannot
    // tell the two apart.
    if (!value || !isHabitNumberInRange(*value))
        return std::nullopt;
    return value;
}

bool habitValueReachesTarget(const HabitRow& habit, double value)
{
    // With targetType 1 the amount is not compared with the target, so any amount above 0 counts.
    // Otherwise a target of 5 refuses 4.5 and accepts 5. A target of 0 or less accepts every
    // positive amount, and a value of 0 is refused in all cases.
    return value > 0 && (habit.target <= 0 || habit.targetType == 1 || value >= habit.target);
}

} // namespace korvane
