/*
 * Draws round colour swatches and arranges them under a heading as the accent colour choice. A
 * preset click and the colour picker are two ways into the same apply callback, and neither marks
 * a swatch itself: setAccent() works out the selection anew from the accent it receives. The
 * swatches are kept in the order of accentPresets(), so one index stands for both a preset and its
 * swatch.
 */
#include "features/settings/presentation/accent_color_setting.h"

#include "shared/widgets/app_icon_view.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/color_picker_dialog.h"
#include "shared/widgets/focus_ring.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace korvane {

namespace {

QColor toQColor(const AccentColor& color)
{
    // fromRgba() keeps the alpha channel, which the QColor constructor taking a QRgb would ignore.
    return QColor::fromRgba(color.argb());
}

} // namespace

AccentSwatch::AccentSwatch(std::optional<QColor> fill, bool picker, QWidget* parent)
    : QAbstractButton(parent)
    , m_fill(std::move(fill))
    , m_picker(picker)
{
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Half the side, 34 / 2 = 17, makes the focus ring follow the circle and not the square
    // widget.
    FocusRing::attach(this, kSize / 2.0);
}

void AccentSwatch::setFill(std::optional<QColor> fill)
{
    m_fill = std::move(fill);
    update();
}

void AccentSwatch::setSelected(bool selected)
{
    // An unchanged state causes no repaint and no accessibility update, which matters because
    // setAccent() calls this on every swatch each time.
    if (selected == m_selected)
        return;
    m_selected = selected;
    setAccessibleDescription(selected ? QStringLiteral("выбрано") : QString());
    update();
}

void AccentSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double ring = m_selected ? 2.5 : 1.0;
    // A pen is centred on its path, so the circle is inset by half the ring width to keep the
    // stroke inside the widget. Selected, 2.5 gives an inset of 1.25 and a circle 31.5 wide in the
    // 34 pixel square.
    const QRectF circle = QRectF(rect()).adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2);
    painter.setPen(QPen(m_selected ? AppColors::textPrimary() : (m_fill ? AppColors::borderMuted() : AppColors::border()),
                        ring));
    painter.setBrush(m_fill ? QBrush(*m_fill) : QBrush(Qt::NoBrush));
    if (m_fill && m_selected) {
        // A gap between ring and fill, so the ring reads on any colour.
        painter.drawEllipse(circle);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(circle.adjusted(3, 3, -3, -3));
    } else {
        painter.drawEllipse(circle);
    }
    // 8 pixels off each side of 34 leave an 18 pixel square for the icon. The picker swatch shows
    // its icon in either state, with only the colour changing; a preset has one only while
    // selected.
    const QRectF mark = QRectF(rect()).adjusted(8, 8, -8, -8);
    if (m_picker)
        paintAppIcon(painter, AppIcon::Picker, mark, m_selected ? QColor(Qt::white) : AppColors::textSecondary());
    else if (m_selected)
        paintAppIcon(painter, AppIcon::Check, mark, Qt::white);
}

AccentColorSetting::AccentColorSetting(Apply apply, QWidget* parent)
    : QWidget(parent)
    , m_apply(std::move(apply))
    , m_custom(new AccentSwatch(std::nullopt, true))
{
    setObjectName(QStringLiteral("accentColorSetting"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(12);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(12);
    heading->addWidget(new AppIconView(AppIcon::Palette, 22, AppColorToken::TextSecondary, this), 0,
                       Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new AppLabel(QStringLiteral("Акцентный цвет"), AppTextStyles::body(), this));
    auto* subtitle = new AppLabel(QStringLiteral("Цвет кнопок, ссылок и выделений. Синхронизируется между устройствами."),
                                  AppTextStyles::bodySmall(), this);
    subtitle->setTone(AppColorToken::TextMuted);
    subtitle->setWordWrap(true);
    texts->addWidget(subtitle);
    heading->addLayout(texts, 1);
    column->addLayout(heading);

    auto* swatches = new QWidget(this);
    auto* wrap = new WrapLayout(swatches, 8);
    wrap->setContentsMargins(34, 0, 0, 0); // under the title, past the icon
    const QList<AccentPreset> presets = accentPresets();
    for (int i = 0; i < presets.size(); ++i) {
        // The colour shown comes from accentPresetSwatch(), while a click applies the preset's own
        // `color`; the two are separate values.
        auto* swatch = new AccentSwatch(toQColor(accentPresetSwatch(presets[i])), false, swatches);
        swatch->setObjectName(QStringLiteral("accentPreset:%1").arg(i));
        swatch->setToolTip(presets[i].label);
        swatch->setAccessibleName(QStringLiteral("Акцентный цвет: ") + presets[i].label);
        // The lambda carries the index alone, and choosePreset() looks the preset up again when
        // the click comes.
        connect(swatch, &QAbstractButton::clicked, this, [this, i] { choosePreset(i); });
        wrap->addWidget(swatch);
        m_presets.append(swatch);
    }
    // The custom swatch was created in the initializer list, before its row existed, so the row
    // becomes its parent here. Adding it after the loop puts it behind the presets.
    m_custom->setParent(swatches);
    m_custom->setObjectName(QStringLiteral("accentCustom"));
    m_custom->setToolTip(QStringLiteral("Свой цвет"));
    m_custom->setAccessibleName(QStringLiteral("Свой цвет"));
    connect(m_custom, &QAbstractButton::clicked, this, &AccentColorSetting::openCustomPicker);
    wrap->addWidget(m_custom);
    column->addWidget(swatches);
    // Gives a defined selection until the owner passes an accent. It has to come after the loop,
    // since setAccent() indexes m_presets for each preset.
    setAccent(std::nullopt);
}

void AccentColorSetting::setAccent(const std::optional<AccentColor>& accent)
{
    m_accent = accent;
    const QList<AccentPreset> presets = accentPresets();
    for (int i = 0; i < presets.size(); ++i)
        m_presets[i]->setSelected(isAccentPresetSelected(presets[i], accent));
    const bool custom = isCustomAccent(accent);
    m_custom->setSelected(custom);
    // The accent is dereferenced only on the custom branch, so isCustomAccent() must be false for
    // none. Choosing a preset empties the swatch again.
    m_custom->setFill(custom ? std::optional<QColor>(toQColor(*accent)) : std::nullopt);
}

void AccentColorSetting::choosePreset(int index)
{
    const QList<AccentPreset> presets = accentPresets();
    // The method is public, so an index outside the list is ignored; with ten presets, 0 to 9 are
    // accepted.
    if (index >= 0 && index < presets.size())
        m_apply(presets[index].color);
}

void AccentColorSetting::openCustomPicker()
{
    // The picker opens on the accent in force, or on the theme's accent colour when none is set.
    const QColor start = m_accent ? toQColor(*m_accent) : AppColors::accent();
    ModalRoute* route = showColorPickerDialog(this, start, QStringLiteral("Свой акцентный цвет"));
    route->onFinished(this, [this](const QVariant& result) {
        const QColor chosen = result.value<QColor>();
        // A result that holds no valid colour leaves the accent as it was. Only red, green and
        // blue are passed on, so any alpha from the picker is dropped.
        if (result.isValid() && chosen.isValid())
            m_apply(AccentColor::fromRgb(chosen.red(), chosen.green(), chosen.blue()));
    });
}

} // namespace korvane
