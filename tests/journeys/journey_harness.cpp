#include "journey_harness.h"

#include "app/app_window.h"
#include "app/desktop_app.h"
#include "app/korvane_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QAbstractItemView>
#include <QLabel>
#include <QTextEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace korvane::test {

namespace {

bool shows(const QWidget* widget, const QString& text)
{
    if (!widget->isVisible())
        return false;
    if (widget->accessibleName() == text)
        return true;
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text() == text || button->toolTip() == text;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text() == text;
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->placeholderText() == text;
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return edit->placeholderText() == text;
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        return edit->placeholderText() == text;
    return false;
}

// The row of a list view that shows `text` (painted rows are not widgets).
QModelIndex rowShowing(const QAbstractItemView* view, const QString& text)
{
    const QAbstractItemModel* model = view->model();
    if (!model || !view->isVisible())
        return {};
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (model->data(index, Qt::DisplayRole).toString() == text)
            return index;
    }
    return {};
}

QWidget* findIn(QWidget* root, const QString& text)
{
    if (!root || !root->isVisible())
        return nullptr;
    // Later children are drawn on top (sheets, dialogs): look there first.
    const QList<QWidget*> children = root->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (QWidget* found = findIn(*it, text))
            return found;
    }
    if (const auto* view = qobject_cast<const QAbstractItemView*>(root); view && rowShowing(view, text).isValid())
        return root;
    return shows(root, text) ? root : nullptr;
}

// Types like a keyboard would, Cyrillic included (QTest's own helper takes Latin only).
void typeText(QWidget* target, const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClick(target, ch.toLatin1());
            continue;
        }
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

} // namespace

JourneyHarness::JourneyHarness()
    : m_backend(std::make_unique<LocalBackendProcess>())
{
    // The app reads its backend from the environment, as ./run.sh passes it.
    qputenv("KORVANE_BACKEND_URL", m_backend->baseUrl().toUtf8());
    qputenv("KORVANE_BACKEND_KEY", LocalBackendProcess::publicKey().toUtf8());
}

JourneyHarness::~JourneyHarness()
{
    if (testing::Test::HasFailure())
        saveScreenshot();
    m_app.reset();
    QApplication::processEvents();
}

bool JourneyHarness::startApp()
{
    DesktopApp::Options options;
    options.reportFailure = [this](const QString& message) { m_failures << message; };
    m_app = std::make_unique<DesktopApp>(options);
    return m_app->start(QString());
}

QWidget* JourneyHarness::window() const
{
    KorvaneApp* app = m_app ? m_app->currentApp() : nullptr;
    return app ? &app->window() : nullptr;
}

QWidget* JourneyHarness::find(const QString& text) const
{
    return findIn(window(), text);
}

bool JourneyHarness::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

QWidget* JourneyHarness::waitFor(const QString& text)
{
    QWidget* found = nullptr;
    if (!waitUntil([&] { return (found = find(text)) != nullptr; }))
        ADD_FAILURE() << "never shown: " << text.toStdString();
    return found;
}

void JourneyHarness::click(const QString& text)
{
    QWidget* target = waitFor(text);
    if (!target)
        return;
    if (auto* view = qobject_cast<QAbstractItemView*>(target)) {
        const QModelIndex row = rowShowing(view, text);
        view->scrollTo(row);
        // Lists lay rows out over a few turns; click where the row finally is.
        QTest::qWait(150);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
    } else {
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }
    QApplication::processEvents();
}

void JourneyHarness::typeIntoFocus(const QString& text)
{
    QWidget* target = QApplication::focusWidget();
    if (!target) {
        ADD_FAILURE() << "nothing has the keyboard focus to type into";
        return;
    }
    typeText(target, text);
    QApplication::processEvents();
}

void JourneyHarness::type(const QString& field, const QString& text)
{
    QWidget* target = waitFor(field);
    if (!target)
        return;
    target->setFocus(Qt::MouseFocusReason);
    typeText(target, text);
    QApplication::processEvents();
}

void JourneyHarness::press(const QKeySequence& keys)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window();
    if (!target || keys.isEmpty())
        return;
    const QKeyCombination combination = keys[0];
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    QApplication::processEvents();
}

void JourneyHarness::chooseFromMenu(const QString& text)
{
    QMenu* menu = nullptr;
    QAction* entry = nullptr;
    waitUntil([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return false;
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                entry = action;
        }
        return entry != nullptr;
    });
    if (!entry) {
        ADD_FAILURE() << "no menu entry: " << text.toStdString();
        return;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    QApplication::processEvents();
}

void JourneyHarness::registerAccount(const QString& email, const QString& password)
{
    click(QStringLiteral("Нет аккаунта? Зарегистрироваться"));
    type(QStringLiteral("Email"), email);
    type(QStringLiteral("Пароль (мин. 8 символов)"), password);
    click(QStringLiteral("Создать аккаунт"));
    QString code;
    if (!waitUntil([&] { return !(code = m_backend->latestCode(email)).isEmpty(); }))
        ADD_FAILURE() << "no sign-up code reached the mailbox of " << email.toStdString();
    QWidget* field = nullptr;
    waitUntil([&] {
        KorvaneApp* app = m_app->currentApp();
        field = app ? app->window().findChild<QWidget*>(QStringLiteral("codeField")) : nullptr;
        return field && field->isVisible();
    });
    if (!field) {
        ADD_FAILURE() << "the code page never opened";
        return;
    }
    auto* edit = field->findChild<QLineEdit*>();
    edit->setFocus(Qt::MouseFocusReason);
    typeText(edit, code);
    QApplication::processEvents();
}

void JourneyHarness::saveScreenshot() const
{
    QWidget* shown = window();
    if (!shown)
        return;
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    const QString name = info ? QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(info->name())
                              : QStringLiteral("journey");
    QDir().mkpath(QStringLiteral("journey_screenshots"));
    const QString path = QStringLiteral("journey_screenshots/") + name + QStringLiteral(".png");
    if (shown->grab().save(path))
        std::cerr << "journey screenshot: " << QDir(path).absolutePath().toStdString() << std::endl;
}

} // namespace korvane::test
