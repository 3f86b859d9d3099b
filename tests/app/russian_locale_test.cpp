/*
 * Checks that applyRussianLocale() changes both the default locale and the texts of Qt's own
 * widgets, then restores them, since both are shared by the whole process.
 */
#include "app/russian_locale.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace korvane {
namespace {

// The text field's own menu is Qt's: it must speak Russian like the rest.
TEST(RussianLocaleTest, StockWidgetsAndFormatsAreRussian)
{
    // A default-constructed QLocale is a copy of the current default, so it has to be taken before
    // the switch.
    const QLocale before;
    const std::unique_ptr<QTranslator> translator = applyRussianLocale();
    ASSERT_NE(translator, nullptr) << "Qt's translations are missing: install qt6-translations-l10n";
    EXPECT_EQ(QLocale().language(), QLocale::Russian);
    EXPECT_EQ(QLocale().standaloneMonthName(3), QStringLiteral("март"));

    QLineEdit field;
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    // An action's text can carry its shortcut after a tab, as in "&Отменить действие\tCtrl+Z";
    // only the part before the tab is compared.
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("&Отменить действие"))) << texts.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Выделить всё"))) << texts.join(QStringLiteral(", ")).toStdString();

    QCoreApplication::removeTranslator(translator.get());
    QLocale::setDefault(before);
}

} // namespace
} // namespace korvane
