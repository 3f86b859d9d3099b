/*
 * Sends key presses to a small window with a text field and a button, and records which shell
 * intents the filter fires. The filter sits on the application object, so it sees a key before the
 * focused widget does. Bindings and path are fixture members handed over through hooks, which lets
 * a test change them between presses.
 */
#include "app/shell_shortcut_filter.h"
#include "features/settings/domain/logical_key.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace korvane {
namespace {

class ShellShortcutFilterTest : public testing::Test
{
protected:
    ShellShortcutFilterTest()
    {
        auto* layout = new QVBoxLayout(&window);
        field = new QLineEdit(&window);
        button = new QPushButton(QStringLiteral("x"), &window);
        layout->addWidget(field);
        layout->addWidget(button);
        ShellShortcutFilter::Hooks hooks;
        hooks.bindings = [this] { return bindings; };
        hooks.currentPath = [this] { return path; };
        // Records the intent instead of acting on it, in firing order.
        hooks.trigger = [this](ShellIntent intent) { fired.append(intent); };
        filter = std::make_unique<ShellShortcutFilter>(&window, hooks);
        qApp->installEventFilter(filter.get());
        window.show();
        QApplication::setActiveWindow(&window);
    }
    // Runs before the members are destroyed, so the filter is off the application by the time the
    // widgets go.
    ~ShellShortcutFilterTest() override { qApp->removeEventFilter(filter.get()); }

    void press(QWidget* focus, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        focus->setFocus();
        QApplication::processEvents();
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        // Delivery is synchronous: when press() returns, fired and the field's text are up to
        // date.
        QApplication::sendEvent(focus, &event);
    }

    QWidget window;
    QLineEdit* field = nullptr;
    QPushButton* button = nullptr;
    ShortcutBindings bindings = defaultShortcutBindings();
    QString path = QStringLiteral("/today");
    QList<ShellIntent> fired;
    std::unique_ptr<ShellShortcutFilter> filter;
};

TEST_F(ShellShortcutFilterTest, NothingFiresWhileATextFieldHasTheFocus)
{
    press(field, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    press(field, Qt::Key_T, Qt::NoModifier, QStringLiteral("t"));
    press(field, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(fired.isEmpty());
    // The plain characters reached the field; Ctrl+K carries no text and adds nothing.
    EXPECT_EQ(field->text(), QStringLiteral("1t"));

    press(button, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    press(button, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(fired, (QList<ShellIntent>{ShellIntent::Priority1, ShellIntent::CommandPalette}));
}

TEST_F(ShellShortcutFilterTest, RussianLayoutCharacterOnlyForTheDefaultBinding)
{
    // This Cyrillic letter sits on the T key of the Russian layout. With Key_unknown, the text is
    // all that can identify the key.
    press(button, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("е"));
    EXPECT_EQ(fired, QList<ShellIntent>{ShellIntent::RescheduleToday});
    fired.clear();
    // With the action moved to R, neither the Cyrillic letter nor T may fire it, so the layout
    // match must not outlive the default binding.
    bindings[AppShortcutAction::RescheduleToday] = ShortcutBinding{characterKeyId(U'r'), false, false, false};
    press(button, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("е"));
    press(button, Qt::Key_T, Qt::NoModifier, QStringLiteral("t"));
    EXPECT_TRUE(fired.isEmpty());
    press(button, Qt::Key_R, Qt::NoModifier, QStringLiteral("r"));
    EXPECT_EQ(fired, QList<ShellIntent>{ShellIntent::RescheduleToday});

    fired.clear();
    path = QStringLiteral("/settings");
    // The same key on the same button fires Priority1 under /today, so the path makes the
    // difference here.
    press(button, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    EXPECT_TRUE(fired.isEmpty());
}

} // namespace
} // namespace korvane
