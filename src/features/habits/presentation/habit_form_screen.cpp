/*
 * Builds the form for a new or stored habit and turns its fields into a HabitDraft for
 * HabitController. The constructor makes the widgets first and then, given an id, watches the
 * stored row and copies it in once. Colour, frequency, reminder and the measurable flag live in
 * members, and small methods bring the widgets in line with them after a change. save checks the
 * name and target, calls the controller and asks for navigation on success; after an exception the
 * fields keep their contents.
 */
#include "features/habits/presentation/habit_form_screen.h"

#include "features/habits/application/habit_controller.h"
#include "features/habits/domain/habit_number.h"
#include "features/habits/presentation/habit_format.h"
#include "features/habits/presentation/habit_form_rules.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/choice_combo.h"
#include "shared/widgets/field_button.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/time_picker_dialog.h"
#include "shared/widgets/wrap_layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kMaxColumnWidth = 640;

// A field with its label always shown above it.
QWidget* labelled(const QString& label, QWidget* field, QWidget* parent, QWidget* below = nullptr)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new AppLabel(label, AppTextStyles::caption().withColor(AppColorToken::TextSecondary), box));
    // Reparenting hands ownership to box, so callers can create the field and its error label
    // without a parent. Moving or hiding the returned box takes the label along.
    field->setParent(box);
    column->addWidget(field);
    if (below) {
        below->setParent(box);
        column->addWidget(below);
    }
    return box;
}

// A danger-coloured caption under a field, hidden until there is something to say.
QLabel* errorLabel()
{
    auto* label = new QLabel;
    label->setFont(AppTextStyles::caption().font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::danger().name()));
    label->setWordWrap(true);
    // A hidden widget takes no room in its layout, so the fields below move down only while a
    // message is shown.
    label->hide();
    return label;
}

QLineEdit* lineField(const QString& hint, const QString& name)
{
    auto* field = new QLineEdit;
    field->setPlaceholderText(hint);
    field->setAccessibleName(name);
    field->setFont(AppTextStyles::body().font);
    field->setMinimumHeight(40);
    return field;
}

// A round-cornered swatch that opens the palette.
class SwatchButton : public QPushButton
{
public:
    explicit SwatchButton(int width, int height, QWidget* parent = nullptr)
        : QPushButton(parent)
    {
        setFixedSize(width, height);
        setCursor(Qt::PointingHandCursor);
        setFlat(true);
    }

    // Stores both values and asks for a repaint. The palette marks the current colour with an
    // outline; the form's own button is drawn unmarked.
    void setSwatch(const QColor& colour, bool marked)
    {
        m_colour = colour;
        m_marked = marked;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(m_marked ? QPen(AppColors::textPrimary(), 2) : Qt::NoPen);
        painter.setBrush(m_colour);
        // Half of the 2 px pen falls outside the path, so the rectangle is inset by 1 on each
        // side. On a 40 px swatch the path runs from 1 to 39 and the outline reaches the edges
        // without being cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }

private:
    QColor m_colour;
    bool m_marked = false;
};

ModalRoute* showHabitColorDialog(QWidget* context, const QString& current)
{
    return showModalDialog(context, [current](ModalRoute& route) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("habitColorDialog"));
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(24, 12, 24, 24);
        column->setSpacing(16);
        column->addWidget(new AppLabel(QStringLiteral("Цвет"), AppTextStyles::taskTitle(), content));
        auto* swatches = new QWidget(content);
        // 280 = 6 * 40 + 5 * 8: room for six swatches with 8 px between them, which puts the eight
        // colours on two rows.
        swatches->setFixedWidth(280);
        auto* wrap = new WrapLayout(swatches, 8);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (const QColor& colour : habitPaletteColors()) {
            const QString hex = habitColorHex(colour);
            auto* swatch = new SwatchButton(40, 40, swatches);
            swatch->setAccessibleName(hex);
            // Both sides are in upper case, so a stored "#f0635e" still marks its swatch. A colour
            // outside the palette, such as the form's default "#14B8A6", marks none.
            swatch->setSwatch(colour, hex == current.toUpper());
            QObject::connect(swatch, &QPushButton::clicked, content, [&route, hex] { route.close(hex); });
            wrap->addWidget(swatch);
        }
        column->addWidget(swatches);
        return content;
    }, 340);
}

} // namespace

// The measurable argument counts only for a new habit. With an id the form starts as a yes/no one
// until syncFromExisting takes the kind from the row. build has to come before the watch, because
// filling writes to the widgets it creates.
HabitFormScreen::HabitFormScreen(ProviderScope& scope, const std::optional<QString>& habitId, bool measurable,
                                 QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_controller(*scope.read(habitControllerProvider))
    , m_id(habitId)
    , m_measurable(habitId ? false : measurable)
{
    setObjectName(QStringLiteral("habitFormScreen"));
    build();
    if (m_id) {
        m_existing = habitByIdProvider.watch(scope, *m_id);
        // Needs loaded data and a row inside it: a habit that is not found gives an empty optional
        // and leaves the fields blank. Once m_filled is set, later changes of the row are ignored,
        // so they cannot overwrite what the user is typing.
        const auto fillOnce = [this] {
            if (!m_filled && m_existing->value().hasData() && m_existing->value().value())
                syncFromExisting(*m_existing->value().value());
        };
        connect(m_existing.get(), &LiveValueBase::changed, this, fillOnce);
        // The row may already be loaded when the watch starts, and then no signal needs to follow.
        // If one does, m_filled turns the second call into a no-op.
        fillOnce();
    } else {
        // Focus is put off to the event loop because the screen is not shown during construction.
        QTimer::singleShot(0, m_name, [this] { m_name->setFocus(Qt::OtherFocusReason); });
    }
}

void HabitFormScreen::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Ignored makes the layout disregard the form's own width hint, so long contents do not push
    // the window wider.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* bar = new QWidget(this);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 12, 16, 8);
    auto* back = new AppIconButton(AppIcon::ArrowBack, QStringLiteral("Назад"), bar);
    connect(back, &QAbstractButton::clicked, this, [this] { Q_EMIT navigationRequested(QStringLiteral("/habits")); });
    barRow->addWidget(back);
    barRow->addWidget(new AppLabel(m_id ? QStringLiteral("Изменить привычку") : QStringLiteral("Добавить привычку"),
                                   AppTextStyles::sectionTitle(), bar), 1);
    m_save = new AppButton(QStringLiteral("Сохранить"), AppButtonVariant::Primary, bar);
    m_save->setObjectName(QStringLiteral("saveButton"));
    connect(m_save, &AppButton::clicked, this, &HabitFormScreen::save);
    barRow->addWidget(m_save);
    outer->addWidget(bar);

    auto* column = new QWidget;
    auto* fields = new QVBoxLayout(column);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(16);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(12);
    m_name = lineField(QString(), QStringLiteral("Название"));
    m_nameError = errorLabel();
    connect(m_name, &QLineEdit::textEdited, this, [this] { m_nameError->hide(); });
    // Enter in the name field saves as the button does, and it reaches save even while the button
    // is disabled.
    connect(m_name, &QLineEdit::returnPressed, this, &HabitFormScreen::save);
    nameRow->addWidget(labelled(QStringLiteral("Название"), m_name, column, m_nameError), 1);
    auto* swatch = new SwatchButton(40, 26);
    swatch->setAccessibleName(QStringLiteral("Цвет"));
    // Kept as a QPushButton because SwatchButton is local to this file. refreshColor casts it back
    // with static_cast, so nothing but a SwatchButton may be stored here.
    m_colorButton = swatch;
    connect(swatch, &QPushButton::clicked, this, &HabitFormScreen::pickColor);
    auto* colorBox = labelled(QStringLiteral("Цвет"), swatch, column);
    colorBox->setFixedWidth(92);
    nameRow->addWidget(colorBox, 0, Qt::AlignTop);
    fields->addLayout(nameRow);

    m_question = lineField(QString(), QStringLiteral("Вопрос"));
    fields->addWidget(labelled(QStringLiteral("Вопрос"), m_question, column));

    m_measurableFields = new QWidget(column);
    auto* measurable = new QVBoxLayout(m_measurableFields);
    measurable->setContentsMargins(0, 0, 0, 0);
    measurable->setSpacing(16);
    m_unit = lineField(QStringLiteral("напр.: км"), QStringLiteral("Ед. изм."));
    measurable->addWidget(labelled(QStringLiteral("Ед. изм."), m_unit, m_measurableFields));
    auto* targetRow = new QHBoxLayout;
    targetRow->setSpacing(12);
    m_target = lineField(QStringLiteral("напр.: 15"), QStringLiteral("Цель"));
    m_target->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_targetError = errorLabel();
    connect(m_target, &QLineEdit::textEdited, this, [this] { m_targetError->hide(); });
    targetRow->addWidget(labelled(QStringLiteral("Цель"), m_target, m_measurableFields, m_targetError), 1);
    m_targetType = new ChoiceCombo;
    m_targetType->setAccessibleName(QStringLiteral("Тип цели"));
    m_targetType->setMinimumHeight(44);
    // The item data becomes the draft's atMost flag. The order matters too: syncFromExisting
    // selects these items by index, 0 for at least and 1 for at most.
    m_targetType->addItem(QStringLiteral("Не меньше"), false);
    m_targetType->addItem(QStringLiteral("Не больше"), true);
    measurable->addLayout(targetRow);
    measurable->addWidget(labelled(QStringLiteral("Тип цели"), m_targetType, m_measurableFields));
    fields->addWidget(m_measurableFields);

    m_frequency = new ChoiceCombo;
    m_frequency->setAccessibleName(QStringLiteral("Частота"));
    m_frequency->setMinimumHeight(44);
    connect(m_frequency, &QComboBox::activated, this, [this](int index) {
        const QList<HabitFrequency> options = habitFrequencyOptions(m_frequencyValue);
        m_frequencyValue = options.value(index, HabitFrequency{});
    });
    // Beside the target for a measurable habit, alone otherwise.
    m_frequencyBox = labelled(QStringLiteral("Частота"), m_frequency, column);
    // Both layouts are kept so that showMeasurableFields can move the frequency box between them.
    m_targetRow = targetRow;
    m_fields = fields;
    fillFrequencies();

    m_reminder = new FieldButton;
    m_reminder->setObjectName(QStringLiteral("reminderField"));
    m_reminder->setAccessibleName(QStringLiteral("Напоминание"));
    connect(m_reminder, &QPushButton::clicked, this, &HabitFormScreen::pickReminder);
    fields->addWidget(labelled(QStringLiteral("Напоминание"), m_reminder, column));

    m_notes = new QPlainTextEdit;
    m_notes->setAccessibleName(QStringLiteral("Заметки"));
    m_notes->setPlaceholderText(QStringLiteral("(Необязательно)"));
    m_notes->setFont(AppTextStyles::body().font);
    // Three lines of the current font plus 20 px; longer notes scroll inside the field.
    m_notes->setFixedHeight(QFontMetrics(m_notes->font()).lineSpacing() * 3 + 20);
    fields->addWidget(labelled(QStringLiteral("Заметки"), m_notes, column));
    fields->addStretch(1);

    outer->addWidget(makeCentredScrollPage(column, kMaxColumnWidth, QMargins(24, 8, 24, 32)), 1);
    // These calls come last because they write to widgets created above. They give the first state
    // of a new form, and syncFromExisting later repeats the same steps with stored values.
    showMeasurableFields();
    refreshColor();
    setReminderMinutes(std::nullopt);
}

void HabitFormScreen::showMeasurableFields()
{
    m_name->setPlaceholderText(m_measurable ? QStringLiteral("напр.: Побегать") : QStringLiteral("напр.: Поупражняться"));
    m_question->setPlaceholderText(m_measurable ? QStringLiteral("напр.: Сколько км вы пробежали сегодня?")
                                                : QStringLiteral("напр.: Вы упражнялись сегодня?"));
    // Which layout holds the box is not recorded, so it is taken out of both; removeWidget does
    // nothing for a widget the layout does not hold. On the first call it is in neither.
    m_targetRow->removeWidget(m_frequencyBox);
    m_fields->removeWidget(m_frequencyBox);
    if (m_measurable) {
        m_frequencyBox->setParent(m_measurableFields);
        m_targetRow->addWidget(m_frequencyBox, 1);
    } else {
        // The box has to leave m_measurableFields here, or it would be hidden together with that
        // block. Index + 1 places it right below the hidden block, ahead of the reminder.
        m_frequencyBox->setParent(m_fields->parentWidget());
        m_fields->insertWidget(m_fields->indexOf(m_measurableFields) + 1, m_frequencyBox);
    }
    // setParent hides a widget, so without this call the box would stay invisible after the move.
    m_frequencyBox->show();
    m_measurableFields->setVisible(m_measurable);
}

void HabitFormScreen::fillFrequencies()
{
    m_frequency->clear();
    const QList<HabitFrequency> options = habitFrequencyOptions(m_frequencyValue);
    for (const HabitFrequency& option : options)
        m_frequency->addItem(option.label());
    // The options contain the current value, so indexOf finds it: {3, 7} is at index 3, while an
    // unlisted {4, 7} is put in front and gets index 0. Setting the index from code does not emit
    // activated, so m_frequencyValue stays as it is.
    m_frequency->setCurrentIndex(int(options.indexOf(m_frequencyValue)));
}

void HabitFormScreen::syncFromExisting(const HabitRow& habit)
{
    // Set before any field is touched, so a change signal arriving during the fill cannot start a
    // second one. Below, each member is assigned before the method that reads it: m_frequencyValue
    // before fillFrequencies, m_color before refreshColor, m_measurable before
    // showMeasurableFields.
    m_filled = true;
    m_name->setText(habit.name);
    m_question->setText(habit.question);
    m_unit->setText(habit.unit);
    m_notes->setPlainText(habit.notes);
    // A target of 0 means none and leaves the field empty, so its hint shows instead of a zero.
    m_target->setText(habit.target > 0 ? formatHabitValue(habit.target) : QString());
    m_color = habit.color;
    m_measurable = habit.type == 1;
    m_targetType->setCurrentIndex(habit.targetType == 1 ? 1 : 0);
    m_frequencyValue = habitFrequencyOf(habit);
    fillFrequencies();
    setReminderMinutes(habit.reminderMinutes);
    refreshColor();
    showMeasurableFields();
}

void HabitFormScreen::setColorText(const QString& color)
{
    m_color = color;
    refreshColor();
}

void HabitFormScreen::refreshColor()
{
    // The fallback touches only the drawing: unreadable text shows the default teal, while
    // m_color, and with it the saved draft, keeps the text unchanged.
    const QColor swatch = habitSwatchColor(m_color);
    static_cast<SwatchButton*>(m_colorButton)->setSwatch(swatch, false);
}

void HabitFormScreen::pickColor()
{
    showHabitColorDialog(this, m_color)->onFinished(this, [this](const QVariant& result) {
        // An invalid result means that no swatch was picked, and the colour stays.
        if (result.isValid())
            setColorText(result.toString());
    });
}

void HabitFormScreen::setReminderMinutes(const std::optional<qint64>& minutes)
{
    m_reminderMinutes = minutes;
    m_reminder->setText(formatHabitReminder(minutes));
}

void HabitFormScreen::pickReminder()
{
    // With no reminder set there is nothing to switch off, so the choice is skipped and the picker
    // opens at once.
    if (!m_reminderMinutes) {
        openTimePicker();
        return;
    }
    showModalDialog(this, [](ModalRoute& route) {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(16, 12, 16, 16);
        column->setSpacing(4);
        column->addWidget(new AppLabel(QStringLiteral("Напоминание"), AppTextStyles::taskTitle(), content));
        for (const auto& [label, choice] : {std::pair{QStringLiteral("Выбрать время"), QStringLiteral("pick")},
                                            std::pair{QStringLiteral("Выключить"), QStringLiteral("off")}}) {
            auto* button = new AppButton(label, AppButtonVariant::Ghost, content);
            button->setObjectName(choice);
            // choice is copied into the handler because the list it comes from is gone after the
            // loop.
            QObject::connect(button, &AppButton::clicked, content, [&route, choice] { route.close(choice); });
            column->addWidget(button);
        }
        return content;
    }, 320)->onFinished(this, [this](const QVariant& result) {
        // A dialog closed without a choice gives an empty string, which matches neither branch and
        // keeps the reminder.
        if (result.toString() == QLatin1String("off"))
            setReminderMinutes(std::nullopt);
        else if (result.toString() == QLatin1String("pick"))
            openTimePicker();
    });
}

void HabitFormScreen::openTimePicker()
{
    // The reminder is counted in minutes from midnight. Without one the picker starts at 540,
    // which is 9:00; a stored 1290 splits into 1290 / 60 = 21 and 1290 % 60 = 30, so 21:30. The
    // handler below reverses this: 21 * 60 + 30 = 1290.
    const qint64 minutes = m_reminderMinutes.value_or(540);
    showTimePickerDialog(this, QTime(int(minutes / 60), int(minutes % 60)), QStringLiteral("Напоминание"))
        ->onFinished(this, [this](const QVariant& result) {
            if (!result.isValid())
                return;
            const QTime time = result.toTime();
            setReminderMinutes(qint64(time.hour()) * 60 + time.minute());
        });
}

void HabitFormScreen::save()
{
    // Guards against a second save while one is running. The flag is set only after the checks
    // below, so a refused name or target leaves the form ready for another try.
    if (m_saving)
        return;
    // Spaces alone count as no name, and the trimmed text is what gets stored.
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        m_nameError->setText(QStringLiteral("Введите название привычки"));
        m_nameError->show();
        return;
    }
    // For a yes/no habit the target field is hidden and not read, so text left in it cannot fail
    // the range check.
    const double target = m_measurable ? parseHabitTarget(m_target->text()) : 0.0;
    if (!isHabitNumberInRange(target)) {
        m_targetError->setText(habitNumberRefusal());
        m_targetError->show();
        return;
    }
    m_saving = true;
    m_save->setEnabled(false);
    HabitDraft draft;
    draft.name = name;
    draft.question = m_question->text();
    draft.color = m_color;
    draft.measurable = m_measurable;
    draft.unit = m_unit->text();
    draft.target = target;
    // The hidden combo box still has a selection for a yes/no habit, so m_measurable decides
    // first.
    draft.atMost = m_measurable && m_targetType->currentData().toBool();
    draft.frequency = m_frequencyValue;
    draft.reminderMinutes = m_reminderMinutes;
    draft.notes = m_notes->toPlainText();
    try {
        if (m_id)
            m_controller.updateHabit(*m_id, draft);
        else
            m_controller.createHabit(draft);
    } catch (const std::exception& failure) {
        // The form keeps every value so the person can correct and save again.
        m_saving = false;
        // The flag and the button are both reset before the message; otherwise no further save
        // could start.
        m_save->setEnabled(true);
        const auto* userFacing = dynamic_cast<const UserFacingError*>(&failure);
        // A UserFacingError brings its own message, shown under the name field. Other exceptions
        // give a general notice without their details.
        if (userFacing) {
            m_nameError->setText(userFacing->message());
            m_nameError->show();
        } else {
            AppSnack::show(this, QStringLiteral("Не удалось сохранить привычку"));
        }
        return;
    }
    m_saving = false;
    m_save->setEnabled(true);
    // Emitted last, since a receiver may remove this screen in response; no member is used after
    // it.
    Q_EMIT navigationRequested(QStringLiteral("/habits"));
}

} // namespace korvane
