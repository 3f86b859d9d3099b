/*
 * Builds the sheet that edits a repeat rule and hands the result back as rule text. The
 * constructor loads the given rule into four fields (unit, interval, weekdays, anchor day), and
 * clicks change those fields through chooseUnit, stepInterval and toggleDay, which end in
 * refresh() to bring the widgets in line. The widgets hold no state of their own that the result
 * depends on: buildRule() reads the fields when the button at the bottom is pressed.
 * showRecurrencePicker wraps that result so that a chosen "no repeat" stays distinct from a
 * dismissed sheet.
 */
#include "features/tasks/presentation/recurrence_picker.h"

#include "features/tasks/presentation/picker_row.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Plain pointers and values keep the table a simple aggregate; the UTF-8 text becomes QString when
// the rows are built.
struct UnitRow
{
    const char* title;
    const char* subtitle;
    AppIcon icon;
    // Empty for the row that turns repetition off.
    std::optional<RecurrenceUnit> unit;
};

// The order here is the order on screen, and it also sets the object names, recurrenceRow_0 to
// recurrenceRow_5, so moving an entry renames rows.
const UnitRow kUnitRows[] = {
    {"Без повтора", "Обычная одноразовая задача", AppIcon::Repeat, std::nullopt},
    {"Каждый день", "Можно задать интервал в днях", AppIcon::Calendar, RecurrenceUnit::Daily},
    {"По будням", "Понедельник - пятница", AppIcon::Work, RecurrenceUnit::Weekdays},
    {"Каждую неделю", "Интервал и дни недели на выбор", AppIcon::NextWeek, RecurrenceUnit::Weekly},
    {"Каждый месяц", "С сохранением исходного дня месяца", AppIcon::CalendarRepeat, RecurrenceUnit::Monthly},
    {"Каждый год", "Для ежегодных задач", AppIcon::Weekend, RecurrenceUnit::Yearly},
};

// One weekday toggle: accent fill when chosen.
class WeekdayChip : public QAbstractButton
{
public:
    WeekdayChip(const QString& label, QWidget* parent)
        : QAbstractButton(parent)
    {
        setText(label);
        // A click flips the checked state before clicked is emitted; refresh() then sets it again
        // from m_days, which remains the source of truth.
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(40, 36);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isChecked() ? AppColors::accent() : AppColors::surface());
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
        QFont font = AppTextStyles::bodySmall().font;
        font.setWeight(isChecked() ? QFont::DemiBold : QFont::Medium);
        painter.setFont(font);
        painter.setPen(isChecked() ? AppColors::bg() : AppColors::textPrimary());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

// A step of the interval: a minus or plus on a surface fill.
class StepButton : public QAbstractButton
{
public:
    StepButton(bool plus, const QString& label, QWidget* parent)
        : QAbstractButton(parent)
        , m_plus(plus)
    {
        // The button paints two strokes and no text, so the label has to reach the user as tooltip
        // and screen readers as accessible name.
        setToolTip(label);
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(36, 36);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // A disabled button shows no hover fill, so at a limit of the interval it does not look
        // clickable.
        painter.setBrush(underMouse() && isEnabled() ? AppColors::surfaceHover() : AppColors::surface());
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
        painter.setPen(QPen(isEnabled() ? AppColors::textPrimary() : AppColors::textMuted(), 1.8, Qt::SolidLine, Qt::RoundCap));
        // In the 36 by 36 button the centre is (18, 18), so the horizontal stroke runs from x = 12
        // to x = 24.
        const QPointF c = QRectF(rect()).center();
        painter.drawLine(c + QPointF(-6, 0), c + QPointF(6, 0));
        if (m_plus)
            painter.drawLine(c + QPointF(0, -6), c + QPointF(0, 6));
    }

private:
    bool m_plus;
};

} // namespace

// The interval label and both step buttons take m_stepper as parent in the initialiser list.
// Members are initialised in the order the class declares them, so m_stepper must stay declared
// ahead of those three.
RecurrenceSheet::RecurrenceSheet(const std::optional<QString>& initialRule, QWidget* parent)
    : QWidget(parent)
    , m_stepper(new QWidget(this))
    , m_intervalText(new QLabel(m_stepper))
    , m_minus(new StepButton(false, QStringLiteral("Уменьшить интервал"), m_stepper))
    , m_plus(new StepButton(true, QStringLiteral("Увеличить интервал"), m_stepper))
    , m_weekdays(new QWidget(this))
{
    setObjectName(QStringLiteral("recurrenceSheet"));
    // When nothing can be parsed the defaults stay: no unit, interval 1, no weekdays and no anchor
    // day, which selects the "no repeat" row.
    if (const auto pattern = RecurrencePattern::parse(initialRule)) {
        m_unit = pattern->unit;
        m_interval = pattern->interval;
        // A set makes toggling simple but loses the order; buildRule() restores it.
        m_days = QSet<int>(pattern->days.begin(), pattern->days.end());
        m_anchorDay = pattern->anchorDay;
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 20);
    column->setSpacing(0);
    auto* title = new AppLabel(QStringLiteral("Повтор"), AppTextStyles::sectionTitle(), this);
    title->setContentsMargins(4, 0, 0, 0);
    column->addWidget(title);
    column->addSpacing(12);
    for (const UnitRow& pattern : kUnitRows) {
        auto* row = new PickerRow(pattern.icon, QString::fromUtf8(pattern.title), this);
        row->setSubtitle(QString::fromUtf8(pattern.subtitle));
        // The size is read before the append below, so the first row gets number 0.
        row->setObjectName(QStringLiteral("recurrenceRow_%1").arg(m_rows.size()));
        column->addWidget(row);
        m_rows.append({row, pattern.unit});
        const std::optional<RecurrenceUnit> unit = pattern.unit;
        connect(row, &PickerRow::clicked, this, [this, unit] { chooseUnit(unit); });
    }

    auto* stepRow = new QHBoxLayout(m_stepper);
    stepRow->setContentsMargins(4, 12, 4, 0);
    auto* every = new AppLabel(QStringLiteral("Каждые"), AppTextStyles::body().withColor(AppColorToken::TextSecondary), m_stepper);
    stepRow->addWidget(every);
    stepRow->addStretch();
    m_minus->setObjectName(QStringLiteral("intervalMinus"));
    m_plus->setObjectName(QStringLiteral("intervalPlus"));
    m_intervalText->setObjectName(QStringLiteral("intervalText"));
    // A fixed width keeps the minus button from moving under the pointer when the text grows, as
    // from 9 to 10.
    m_intervalText->setFixedWidth(84);
    m_intervalText->setAlignment(Qt::AlignCenter);
    m_intervalText->setFont(AppTextStyles::body().font);
    stepRow->addWidget(m_minus);
    stepRow->addWidget(m_intervalText);
    stepRow->addWidget(m_plus);
    connect(m_minus, &QAbstractButton::clicked, this, [this] { stepInterval(-1); });
    connect(m_plus, &QAbstractButton::clicked, this, [this] { stepInterval(1); });
    column->addWidget(m_stepper);

    auto* weekColumn = new QVBoxLayout(m_weekdays);
    weekColumn->setContentsMargins(4, 12, 4, 0);
    weekColumn->setSpacing(8);
    weekColumn->addWidget(new AppLabel(QStringLiteral("Дни недели"), AppTextStyles::caption().withColor(AppColorToken::TextMuted), m_weekdays));
    auto* chips = new QWidget(m_weekdays);
    auto* wrap = new WrapLayout(chips, 8);
    wrap->setContentsMargins(0, 0, 0, 0);
    // Days are numbered from 1, while the chip of a day sits at index day - 1 in m_dayChips;
    // refresh() relies on this.
    for (int day = 1; day <= 7; ++day) {
        auto* chip = new WeekdayChip(shortWeekdayName(day), chips);
        chip->setObjectName(QStringLiteral("weekday_%1").arg(day));
        wrap->addWidget(chip);
        m_dayChips << chip;
        connect(chip, &QAbstractButton::clicked, this, [this, day] { toggleDay(day); });
    }
    weekColumn->addWidget(chips);
    column->addWidget(m_weekdays);

    column->addSpacing(16);
    auto* done = new AppButton(QStringLiteral("Готово"), AppButtonVariant::Primary, this);
    done->setObjectName(QStringLiteral("recurrenceDone"));
    column->addWidget(done);
    // The local button named done hides the signal of the same name, hence the explicit this. The
    // rule is built at the click, not when the connection is made.
    connect(done, &AppButton::clicked, this, [this] { Q_EMIT this->done(buildRule()); });
    // Has to come after all rows and chips exist, because refresh() indexes seven chips.
    refresh();
}

std::optional<QString> RecurrenceSheet::buildRule() const
{
    if (!m_unit)
        return std::nullopt;
    RecurrencePattern pattern;
    pattern.unit = *m_unit;
    pattern.interval = m_interval;
    // Weekdays chosen earlier stay in m_days under another unit but are written for a weekly rule
    // alone. Walking 1 to 7 gives ascending order whatever the order of clicks: 5, 1, 3 becomes 1,
    // 3, 5.
    if (*m_unit == RecurrenceUnit::Weekly) {
        for (int day = 1; day <= 7; ++day) {
            if (m_days.contains(day))
                pattern.days << day;
        }
    }
    // m_anchorDay is set in the constructor and not cleared by a change of unit, so going from
    // monthly to daily and back still writes the original day.
    if (*m_unit == RecurrenceUnit::Monthly || *m_unit == RecurrenceUnit::Yearly)
        pattern.anchorDay = m_anchorDay;
    return pattern.toRule();
}

// Leaves interval, weekdays and anchor day alone, so returning to an earlier unit finds them as
// they were.
void RecurrenceSheet::chooseUnit(std::optional<RecurrenceUnit> unit)
{
    m_unit = unit;
    refresh();
}

void RecurrenceSheet::stepInterval(int delta)
{
    // Only the sign of delta counts; the size of the step is one. The result stops at 1 and at
    // kMaxInterval: a minus at 1 or a plus at 99 changes nothing.
    if (delta < 0 && m_interval >= 2)
        m_interval -= 1;
    else if (delta > 0 && m_interval <= kMaxInterval - 1)
        m_interval += 1;
    refresh();
}

void RecurrenceSheet::toggleDay(int weekday)
{
    // remove() returns true when the day was present, so one call both tests and clears. The last
    // day can be cleared too, which leaves the set empty.
    if (!m_days.remove(weekday))
        m_days.insert(weekday);
    refresh();
}

void RecurrenceSheet::refresh()
{
    // Two empty optionals compare equal, so the "no repeat" row is selected when there is no unit.
    for (const auto& [row, unit] : m_rows)
        row->setSelected(unit == m_unit);
    // The first test also protects the dereference. Weekdays offer no interval, so the stepper is
    // hidden for them as well.
    m_stepper->setVisible(m_unit && *m_unit != RecurrenceUnit::Weekdays);
    m_intervalText->setText(QStringLiteral("%1 %2").arg(m_interval).arg(recurrenceIntervalUnitWord(m_unit, m_interval)));
    // The same bounds as in stepInterval; change them together, or an enabled button may do
    // nothing.
    m_minus->setEnabled(m_interval >= 2);
    m_plus->setEnabled(m_interval <= kMaxInterval - 1);
    m_weekdays->setVisible(m_unit == RecurrenceUnit::Weekly);
    for (int day = 1; day <= 7; ++day) {
        // The list stores QWidget pointers, but the constructor puts nothing except WeekdayChip
        // objects in it, so the cast holds. setChecked() does not emit clicked, so toggleDay() is
        // not entered again.
        auto* chip = static_cast<QAbstractButton*>(m_dayChips.at(day - 1));
        chip->setChecked(m_days.contains(day));
    }
}

ModalRoute* showRecurrencePicker(QWidget* context, QObject* receiver, const std::optional<QString>& rule,
                                 std::function<void(const RecurrencePickResult&)> onResult)
{
    AdaptiveModalOptions options;
    options.isScrollControlled = true;
    options.maxWidth = 420;
    ModalRoute* route = showAdaptiveModal(
        context,
        [rule](ModalRoute& r) {
            auto* sheet = new RecurrenceSheet(rule);
            QObject::connect(sheet, &RecurrenceSheet::done, sheet, [&r](const std::optional<QString>& built) {
                // The map is a valid value even when its rule entry is not, which lets "no repeat"
                // travel through the route without looking like a dismissal.
                r.close(QVariantMap{{QStringLiteral("rule"), built ? QVariant(*built) : QVariant()}});
            });
            return sheet;
        },
        options);
    route->onFinished(receiver, [onResult](const QVariant& result) {
        // An invalid result means the sheet was closed without a choice, so the caller hears
        // nothing and keeps its rule.
        if (!result.isValid())
            return;
        const QVariant rule = result.toMap().value(QStringLiteral("rule"));
        onResult(RecurrencePickResult{rule.isValid() ? std::optional<QString>(rule.toString()) : std::nullopt});
    });
    return route;
}

} // namespace korvane
