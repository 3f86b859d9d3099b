#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/chip.h"
#include "shared/widgets/clear_layout.h"
#include "shared/widgets/settings_toggle.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

namespace korvane {
namespace {

struct Kit
{
    const char* name;
    std::function<QAbstractButton*(QWidget*)> make;
};

// Between the press on a control and the release, something happens to the screen.
struct Interruption
{
    const char* name;
    std::function<void(QWidget& window, QVBoxLayout* rows, QLineEdit* field)> run;
};

} // namespace

// A first click acts even when, between press and release, a live update rebuilds
// the list the control sits in or moves the keyboard focus elsewhere; a control the
// rebuild took out goes once the pointer is let go.
TEST(PressThroughRebuildTest, AClickActsWhateverHappensBetweenPressAndRelease)
{
    const Kit kits[] = {
        {"AppButton", [](QWidget* p) { return new AppButton(QStringLiteral("Выйти"), AppButtonVariant::Primary, p); }},
        {"AppIconButton", [](QWidget* p) { return new AppIconButton(AppIcon::Close, QStringLiteral("Закрыть"), p); }},
        {"Chip", [](QWidget* p) { return new Chip(AppIcon::Tag, QStringLiteral("дом"), p); }},
    };
    const Interruption interruptions[] = {
        {"nothing", [](QWidget&, QVBoxLayout*, QLineEdit*) {}},
        {"the rows are rebuilt", [](QWidget& window, QVBoxLayout* rows, QLineEdit*) {
             clearLayout(rows);
             rows->addWidget(new AppButton(QStringLiteral("Новая"), AppButtonVariant::Primary, &window));
         }},
        {"focus moves to a field", [](QWidget&, QVBoxLayout*, QLineEdit* field) { field->setFocus(Qt::OtherFocusReason); }},
    };
    for (const Kit& kit : kits) {
        for (const Interruption& interruption : interruptions) {
            SCOPED_TRACE(std::string(kit.name) + ", " + interruption.name);
            QWidget window;
            window.resize(300, 200);
            auto* column = new QVBoxLayout(&window);
            auto* field = new QLineEdit(&window);
            column->addWidget(field);
            auto* rows = new QVBoxLayout;
            column->addLayout(rows);
            QAbstractButton* control = kit.make(&window);
            rows->addWidget(control);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            int clicks = 0;
            QObject::connect(control, &QAbstractButton::clicked, [&] { ++clicks; });
            // Watched from before the press: the rebuild may free it before the check.
            const QPointer<QAbstractButton> old = control;
            // Through the window, as the window system delivers them.
            const QPoint at = control->mapTo(&window, control->rect().center());
            QTest::mouseMove(window.windowHandle(), at);
            QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, at);
            interruption.run(window, rows, field);
            QCoreApplication::processEvents();
            QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, at);
            QCoreApplication::processEvents();
            EXPECT_EQ(clicks, 1);
            // A control taken out by the rebuild goes once the pointer is let go.
            const bool rebuilt = rows->indexOf(control) < 0;
            if (rebuilt) {
                EXPECT_TRUE(QTest::qWaitFor([&] {
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    return old.isNull();
                }));
            }
        }
    }
}

} // namespace korvane
