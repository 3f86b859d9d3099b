/*
 * Checks how AppButton, AppIconButton and AppSurface choose colours, size themselves and react to
 * input. The colour tests put a widget into a state and read its public getters back, so nothing
 * is painted or compared as an image. Expected colours come mostly from AppColors, which reads the
 * palette in force at the time of the call. Widgets in the colour and size tests are never shown;
 * the activation test shows its button because it sends real mouse and key events.
 */
#include "shared/theme/theme_fixture.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_surface.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

namespace korvane {
namespace {

using test::argbHex;

class AppButtonTest : public test::ThemeFixture {};

// Sets the attribute that QWidget::underMouse() reads, so no cursor has to move. No enter or leave
// event is sent, so this works for getters that work out their result on each call, not for code
// that reacts to those events.
void setHovered(QWidget& widget, bool hovered)
{
    widget.setAttribute(Qt::WA_UnderMouse, hovered);
}

TEST_F(AppButtonTest, StateColoursPerVariantInPriorityOrder)
{
    struct Case
    {
        AppButtonVariant variant;
        QColor resting;
        QColor hovered;
        QColor pressed;
        QColor content;
    };
    // Primary has the same colour for hovered and pressed, so that row cannot tell the two states
    // apart; the other three rows can.
    const Case cases[] = {
        {AppButtonVariant::Primary, AppColors::accent(), AppColors::accentHover(), AppColors::accentHover(), Qt::white},
        {AppButtonVariant::Secondary, AppColors::surface(), AppColors::surfaceHover(), AppColors::surfacePressed(),
         AppColors::textPrimary()},
        {AppButtonVariant::Ghost, Qt::transparent, AppColors::surfaceHover(), AppColors::surfacePressed(),
         AppColors::textSecondary()},
        {AppButtonVariant::Danger, AppColors::danger(), withOpacity(AppColors::danger(), 0.9),
         withOpacity(AppColors::danger(), 0.85), Qt::white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.variant));
        AppButton button(QStringLiteral("Кнопка"), c.variant);
        // Compared as ARGB text, since QColor equality also looks at the colour spec and at 16-bit
        // channels, and two colours that look the same could differ there.
        EXPECT_EQ(argbHex(button.fillColor()), argbHex(c.resting));
        EXPECT_EQ(argbHex(button.contentColor()), argbHex(c.content));
        setHovered(button, true);
        EXPECT_EQ(argbHex(button.fillColor()), argbHex(c.hovered));
        // The hover from the step above is still set, so this shows that pressed wins over
        // hovered. Secondary, for instance, goes from surface() to surfaceHover() to
        // surfacePressed().
        button.setDown(true);
        EXPECT_EQ(argbHex(button.fillColor()), argbHex(c.pressed));

        // Disabled wins over pressed and hovered; the outline stays the variant's.
        const auto outline = button.outlineColor();
        button.setEnabled(false);
        EXPECT_EQ(argbHex(button.fillColor()), argbHex(withOpacity(AppColors::surface(), 0.45)));
        EXPECT_EQ(argbHex(button.contentColor()), argbHex(withOpacity(AppColors::textMuted(), 0.45)));
        // The outline was read while the button was enabled, so the 0.45 fade of the fill and the
        // content must not reach it.
        EXPECT_EQ(button.outlineColor(), outline);
    }
}

TEST_F(AppButtonTest, OutlineOnlyOnSecondaryAndGhost)
{
    // The outline is an optional value: it tests false when there is none and otherwise compares
    // equal to the colour itself.
    EXPECT_FALSE(AppButton(QStringLiteral("a"), AppButtonVariant::Primary).outlineColor());
    EXPECT_FALSE(AppButton(QStringLiteral("a"), AppButtonVariant::Danger).outlineColor());
    EXPECT_EQ(AppButton(QStringLiteral("a"), AppButtonVariant::Secondary).outlineColor(), AppColors::border());
    EXPECT_EQ(AppButton(QStringLiteral("a"), AppButtonVariant::Ghost).outlineColor(), AppColors::border());
}

TEST_F(AppButtonTest, CompactButtonIsSmaller)
{
    // Both buttons carry the same label, so the text width cancels out in the subtraction below
    // and the side padding is left: 2 * (16 - 12) = 8.
    AppButton normal(QStringLiteral("Готово"));
    AppButton compact(QStringLiteral("Готово"));
    compact.setCompact(true);
    EXPECT_EQ(normal.sizeHint().height(), 40);
    EXPECT_EQ(compact.sizeHint().height(), 34);
    EXPECT_EQ(normal.sizeHint().width() - compact.sizeHint().width(), 8); // 16 vs 12 on each side
}

// Buttons side by side in a row narrower than their labels: a layout may not squeeze
// them, and a button at its size hint shows its whole label.
TEST_F(AppButtonTest, ALabelIsNeverCutShortInARow)
{
    const QStringList labels{QStringLiteral("Отмена"), QStringLiteral("Удалить аккаунт"), QStringLiteral("Повторить"),
                             QStringLiteral("Войти"), QStringLiteral("Сменить пароль")};
    for (const bool compact : {false, true}) {
        for (const AppIcon icon : {AppIcon::None, AppIcon::Search}) {
            QWidget row;
            auto* layout = new QHBoxLayout(&row);
            QList<AppButton*> buttons;
            for (const QString& label : labels) {
                // Made without a parent; addWidget() hands the button to `row`, which deletes it
                // at the end of this pass. The pointers in `buttons` are valid no longer than
                // that.
                auto* button = new AppButton(label, AppButtonVariant::Secondary);
                button->setCompact(compact);
                button->setAppIcon(icon);
                layout->addWidget(button);
                buttons.append(button);
            }
            row.resize(200, 60);
            // The row is never shown, so no event would lay it out before the widths are read;
            // activate() does it at once.
            layout->activate();
            for (AppButton* button : buttons) {
                SCOPED_TRACE(button->text().toStdString() + (compact ? " compact" : "") +
                             (icon != AppIcon::None ? " icon" : ""));
                EXPECT_GE(button->width(), button->sizeHint().width());
                EXPECT_EQ(button->shownLabel(), button->text());
                // The layout may have given more than the hint. The exact hint is the tightest
                // size at which the whole label must still fit.
                button->resize(button->sizeHint());
                EXPECT_EQ(button->shownLabel(), button->text());
            }
        }
    }
    // The counterpart of the loop: at half its width the label must end in the single ellipsis
    // character U+2026. This proves that shownLabel() reports cutting at all.
    AppButton squeezed(QStringLiteral("Удалить аккаунт"));
    squeezed.resize(squeezed.sizeHint().width() / 2, squeezed.sizeHint().height());
    EXPECT_TRUE(squeezed.shownLabel().endsWith(QChar(0x2026)));
}

TEST_F(AppButtonTest, ClickAndKeyboardActivateOnlyWhenEnabled)
{
    AppButton button(QStringLiteral("Сохранить"));
    // mouseClick() aims at the centre of the widget, so the button gets its real size first.
    button.resize(button.sizeHint());
    button.show();
    QSignalSpy clicked(&button, &AppButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Return);
    QTest::keyClick(&button, Qt::Key_Space);
    // One click each from the mouse, Return and Space. The spy keeps counting, so the same 3 after
    // disabling means that nothing was added.
    EXPECT_EQ(clicked.count(), 3);

    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::keyClick(&button, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 3);
}

TEST_F(AppButtonTest, IconButtonKeepsItsSizeAndFadesWhenDisabled)
{
    AppIconButton button(AppIcon::Search, QStringLiteral("Поиск"));
    EXPECT_EQ(button.size(), QSize(36, 36));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Поиск"));
    EXPECT_EQ(button.iconColor(), AppColors::textSecondary());
    button.setEnabled(false);
    // Hover is set after disabling, so a hover fill would show up in the alpha check below if
    // hover were looked at first.
    setHovered(button, true);
    EXPECT_EQ(argbHex(button.iconColor()), argbHex(withOpacity(AppColors::textMuted(), 0.45)));
    EXPECT_EQ(button.fillColor().alpha(), 0);
}

TEST_F(AppButtonTest, IconButtonTakesItsHoverToneOnlyUnderTheMouse)
{
    AppIconButton plain(AppIcon::Close, QStringLiteral("Очистить"));
    plain.setTone(AppColorToken::TextMuted);
    setHovered(plain, true);
    EXPECT_EQ(plain.iconColor(), AppColors::textMuted()) << "without a hover tone the tone stays";

    AppIconButton button(AppIcon::Close, QStringLiteral("Очистить"));
    button.setTone(AppColorToken::TextMuted);
    button.setHoverTone(AppColorToken::TextPrimary);
    EXPECT_EQ(button.iconColor(), AppColors::textMuted());
    setHovered(button, true);
    EXPECT_EQ(button.iconColor(), AppColors::textPrimary());
    // The mouse still counts as over the button, yet the faded muted colour is expected and not
    // the hover tone.
    button.setEnabled(false);
    EXPECT_EQ(argbHex(button.iconColor()), argbHex(withOpacity(AppColors::textMuted(), 0.45))) << "disabled wins";
}

TEST_F(AppButtonTest, SurfaceDefaultsToTheSurfaceToken)
{
    AppSurface surface;
    EXPECT_EQ(argbHex(surface.fillColor()), QStringLiteral("#FF20242C"));
    // `surface` was built under the earlier palette. Its colour must change without a new widget,
    // so it has to look the token up on each call and not keep a QColor.
    AppColors::installPalette(AppPalette::light());
    EXPECT_EQ(argbHex(surface.fillColor()), QStringLiteral("#FFFFFFFF"));
    AppSurface sidebar(nullptr, {}, 12, AppColorToken::Sidebar);
    EXPECT_EQ(sidebar.fillColor(), AppColors::sidebar());
}

} // namespace
} // namespace korvane
