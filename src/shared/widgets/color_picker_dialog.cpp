/*
 * Builds the colour dialog and keeps its square, hue slider, preview and hex field on one value,
 * m_hsv. A pick in the square or slider goes through setHsv, a typed code through onHexEdited;
 * both store the new value, hand it to the two pickers and repaint the preview. The preview is
 * given no colour but a callback to currentColor(), so m_hsv has to be stored before it repaints.
 * The apply button closes the route with that same colour.
 */
#include "shared/widgets/color_picker_dialog.h"

#include "shared/theme/app_text_styles.h"
#include "shared/theme/parse_accent_hex.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/color_preview.h"
#include "shared/widgets/hue_slider.h"
#include "shared/widgets/saturation_value_square.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Content padding of the dialog: 24 at the sides, less above since the dialog frame
// already leaves 12. The slider row is 10 wider on each side for its thumb.
constexpr int kPadding = 24;
constexpr int kSliderOverhang = HueSlider::kThumbRoom;

// The row has no parent yet; adding it to the column's layout hands over its ownership.
QHBoxLayout* insetRow(int inset)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(inset, 0, inset, 0);
    row->setSpacing(12);
    return row;
}

QLineEdit* makeHexField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("hexField"));
    field->setProperty("dense", true);
    field->setMaxLength(6);
    field->setPlaceholderText(QStringLiteral("RRGGBB"));
    field->setFont(AppTextStyles::body().font);
    // The "#" prefix sits inside the field's left padding.
    auto* prefix = new AppLabel(QStringLiteral("#"), AppTextStyles::body().withColor(AppColorToken::TextMuted), field);
    prefix->setObjectName(QStringLiteral("hexPrefix"));
    // Lets a click on the "#" through to the field, which would otherwise not get the focus or
    // place its cursor there.
    prefix->setAttribute(Qt::WA_TransparentForMouseEvents);
    prefix->move(13, 0);
    prefix->setFixedHeight(38);
    prefix->setAlignment(Qt::AlignVCenter);
    field->setTextMargins(10, 0, 0, 0);
    field->setFixedHeight(38);
    return field;
}

} // namespace

ModalRoute* showColorPickerDialog(QWidget* context, const QColor& start, const QString& title)
{
    return showModalDialog(
        context, [start, title](ModalRoute& route) { return new ColorPickerDialog(start, title, route); },
        ColorPickerDialog::kColumnWidth + 2 * kPadding);
}

// The route is held by reference and used by both buttons, so it must outlive their clicks.
ColorPickerDialog::ColorPickerDialog(const QColor& start, const QString& title, ModalRoute& route, QWidget* parent)
    : QWidget(parent)
    , m_route(route)
    , m_hsv(HsvColor::fromColor(start))
    , m_square(new SaturationValueSquare(this))
    , m_hueSlider(new HueSlider(this))
    , m_preview(new ColorPreview([this] { return currentColor(); }, this))
    , m_hexField(makeHexField(this))
{
    setObjectName(QStringLiteral("colorPickerDialog"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The dialog opens with no field focused, so the square and slider update the hex
    // text until the user types into it. Not click focus: a click on the square must
    // leave the field's focus alone.
    setFocusPolicy(Qt::TabFocus);
    auto* column = new QVBoxLayout(this);
    // With an overhang of 10 the column starts 14 pixels in. The other rows add the 10 back
    // through insetRow and sit at 24, so the slider alone gets the extra width.
    column->setContentsMargins(kPadding - kSliderOverhang, 12, kPadding - kSliderOverhang, kPadding);
    column->setSpacing(0);

    AppTextStyle titleStyle = AppTextStyles::taskTitle();
    titleStyle.font.setPixelSize(AppTextStyles::scaled(20));
    titleStyle.font.setWeight(QFont::DemiBold);
    auto* heading = new AppLabel(title, titleStyle, this);
    heading->setObjectName(QStringLiteral("pickerTitle"));
    auto* titleRow = insetRow(kSliderOverhang);
    titleRow->addWidget(heading);
    column->addLayout(titleRow);
    column->addSpacing(16);

    auto* squareRow = insetRow(kSliderOverhang);
    squareRow->addWidget(m_square);
    column->addLayout(squareRow);
    column->addSpacing(12);
    column->addWidget(m_hueSlider);
    column->addSpacing(16);

    auto* previewRow = insetRow(kSliderOverhang);
    previewRow->addWidget(m_preview);
    previewRow->addWidget(m_hexField, 1);
    column->addLayout(previewRow);
    column->addSpacing(24);

    auto* actions = insetRow(kSliderOverhang);
    actions->setSpacing(8);
    actions->addStretch(1);
    auto* cancel = new AppButton(QStringLiteral("Отмена"), AppButtonVariant::Ghost, this);
    cancel->setObjectName(QStringLiteral("pickerCancel"));
    auto* apply = new AppButton(QStringLiteral("Применить"), AppButtonVariant::Primary, this);
    apply->setObjectName(QStringLiteral("pickerApply"));
    actions->addWidget(cancel);
    actions->addWidget(apply);
    column->addLayout(actions);

    connect(cancel, &QAbstractButton::clicked, this, [this] { m_route.close(); });
    connect(apply, &QAbstractButton::clicked, this, [this] { m_route.close(currentColor()); });
    connect(m_square, &SaturationValueSquare::colorPicked, this, &ColorPickerDialog::setHsv);
    connect(m_hueSlider, &HueSlider::colorPicked, this, &ColorPickerDialog::setHsv);
    // textEdited fires when the user edits, not on setText, so the hex text written by the
    // constructor and setHsv does not come back into onHexEdited.
    connect(m_hexField, &QLineEdit::textEdited, this, &ColorPickerDialog::onHexEdited);

    // Taken from the start colour itself, so the opening text does not depend on a conversion to
    // HSV and back.
    m_hexField->setText(hexDigitsOf(start));
    m_square->setColor(m_hsv);
    m_hueSlider->setColor(m_hsv);
}

// The width is fixed at 300 + 2 * 24 = 348, the same as showColorPickerDialog asks for; the height
// follows the content.
QSize ColorPickerDialog::sizeHint() const
{
    return {kColumnWidth + 2 * kPadding, QWidget::sizeHint().height()};
}

// Storing the pick as HSV keeps the hue of a grey or black, which an RGB colour cannot hold: at
// saturation 0 every hue gives the same grey.
void ColorPickerDialog::setHsv(const HsvColor& color)
{
    m_hsv = color;
    m_square->setColor(color);
    m_hueSlider->setColor(color);
    m_preview->update();
    // While the user types in the field, their text stays as typed.
    if (!m_hexField->hasFocus())
        m_hexField->setText(hexDigitsOf(color.toColor()));
}

// Text that does not parse leaves the colour as it was, so applying then returns the last one that
// did. The field is not written here, which keeps the user's text and cursor in place.
void ColorPickerDialog::onHexEdited(const QString& text)
{
    const auto parsed = parseAccentHex(QLatin1Char('#') + text.trimmed());
    if (!parsed)
        return;
    m_hsv = HsvColor::fromColor(*parsed);
    m_square->setColor(m_hsv);
    m_hueSlider->setColor(m_hsv);
    m_preview->update();
}

} // namespace korvane
