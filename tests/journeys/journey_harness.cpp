/*
 * Plays a person at the keyboard and mouse against the running app and a local backend process.
 * Things are found by the text they show: a search walks the widget tree from the front, checks
 * that a pointer could reach the match, and the input is then sent to that widget or to the row of
 * the list that paints the text. Steps wait by polling while the event loop turns, and most
 * missing targets are recorded as non-fatal test failures, so a journey runs on after them. The
 * app can be quit and started again within one harness, which keeps the backend, the credentials
 * and the list of reported failures.
 */
#include "journey_harness.h"

#include "app/app_window.h"
#include "app/desktop_app.h"
#include "app/korvane_app.h"
#include "features/navigation/application/app_router.h"
#include "features/tasks/presentation/task_card_painter.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QDrag>
#include <QMimeData>
#include <QPointer>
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

// Compares whole texts, not fragments. Edit fields are matched by accessible name or placeholder,
// not by what was typed, so a field is still found under the same text once it is filled in.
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
    // The first top-level row with this exact display text wins, so two rows with the same title
    // cannot be told apart here.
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

// Whether a pointer over the widget's middle would reach it, i.e. no other page or
// sheet lies on top of it (pages below the current one stay alive, unseen).
bool isReachable(QWidget* widget)
{
    // The hit test needs the point in the window's own coordinates, hence the mapping from the
    // widget's centre.
    QWidget* top = widget->window();
    const QWidget* hit = top->childAt(widget->mapTo(top, widget->rect().center()));
    // No child at that point means either bare window, which still counts, or a point outside the
    // window, which does not.
    if (!hit)
        return widget == top || top->rect().contains(widget->mapTo(top, widget->rect().center()));
    // A hit on a child of the widget counts, such as the viewport of a list. A hit on its parent
    // counts too, because childAt passes over children that are transparent to the mouse. A hit on
    // an unrelated branch means something covers the widget.
    return hit == widget || widget->isAncestorOf(hit) || hit->isAncestorOf(widget);
}

// One turn of the event loop, as passes between any two things a person does: what
// was let go (a page replaced by the next) is gone by then.
void settle()
{
    QApplication::processEvents();
    // processEvents leaves objects given to deleteLater alive when no outer loop is running, so
    // their deletion is forced here. Without it a replaced page could still be found by the next
    // search.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Depth first, children before their parent, so the innermost match is returned. A hidden widget
// ends the search of its whole branch.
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
    // For a painted row the view itself is returned, and callers look the row up again through
    // viewShowing.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(root); view && rowShowing(view, text).isValid())
        return isReachable(root) ? root : nullptr;
    return shows(root, text) && isReachable(root) ? root : nullptr;
}

// Types like a keyboard would, Cyrillic included (QTest's own helper takes Latin only).
void typeText(QWidget* field, const QString& text)
{
    // A field the app took down (a page rebuilt meanwhile) fails the journey, not the run.
    const QPointer<QWidget> target(field);
    // Sent one character at a time because any key may run handlers that rebuild the page; the
    // guarded pointer is checked before each one.
    for (const QChar ch : text) {
        if (!target) {
            ADD_FAILURE() << "the field being typed into went away";
            return;
        }
        // "p" (112) goes out as an ordinary key, while "П" (1055) has no Latin key code and is
        // sent as an unknown key that carries its text.
        if (ch.unicode() < 128) {
            QTest::keyClick(target, ch.toLatin1());
            continue;
        }
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        // The press alone may have destroyed the field, so the pointer is tested again before the
        // release.
        if (target)
            QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Returns null for a null widget, for one that is not a view and for a view without the row, so a
// waitFor result can be passed in unchecked. On success row holds a fresh index, good until the
// model next changes.
QAbstractItemView* viewShowing(QWidget* found, const QString& text, QModelIndex* row)
{
    auto* view = qobject_cast<QAbstractItemView*>(found);
    if (!view)
        return nullptr;
    *row = rowShowing(view, text);
    if (!row->isValid())
        return nullptr;
    view->scrollTo(*row);
    // Lists lay rows out (and live updates move them) over a few turns: act where the
    // row is once the pointer would land on it.
    QElapsedTimer clock;
    clock.start();
    do {
        QTest::qWait(50);
        *row = rowShowing(view, text);
        // Accepted when the point at the row's centre maps back to the same row and over 100 ms
        // have passed. With 50 ms waits the first look, at about 50 ms, is thus too early even if
        // the row already seems in place.
        if (row->isValid() && view->indexAt(view->visualRect(*row).center()) == *row && clock.elapsed() > 100)
            return view;
    } while (clock.elapsed() < 3000);
    // After three seconds a row that exists but has not settled is still handed back, and the
    // caller acts on its last known place.
    return row->isValid() ? view : nullptr;
}

} // namespace

JourneyHarness::JourneyHarness()
    : m_backend(std::make_unique<LocalBackendProcess>())
{
    // The app reads its backend from the environment, as ./run.sh passes it.
    qputenv("KORVANE_BACKEND_URL", m_backend->baseUrl().toUtf8());
    // Both variables are set before beginApp can construct an app, which happens later than this
    // constructor.
    qputenv("KORVANE_BACKEND_KEY", LocalBackendProcess::publicKey().toUtf8());
}

JourneyHarness::~JourneyHarness()
{
    // The picture has to be taken before the reset below, since window() finds nothing once the
    // app is gone.
    if (testing::Test::HasFailure())
        saveScreenshot();
    // Destroyed here rather than with the other members, so that a failure reported during
    // shutdown still finds m_failures alive.
    m_app.reset();
    settle();
}

// The new app is constructed before the assignment drops an old one, so call quitApp first when
// restarting. The same m_credentials goes to each app started here, which lets a later start see
// what an earlier one stored.
bool JourneyHarness::beginApp()
{
    DesktopApp::Options options;
    options.reportFailure = [this](const QString& message) { m_failures << message; };
    options.secretStore = m_credentials;
    m_app = std::make_unique<DesktopApp>(options);
    return m_app->start(QString());
}

bool JourneyHarness::startApp()
{
    // Failures pile up over several starts. Comparing with the count from before keeps an old
    // failure from ending the wait of this start.
    const qsizetype failuresBefore = m_failures.size();
    if (!beginApp())
        return false;
    // The window comes once the stored session is back, or it failed to open.
    waitUntil([&] { return window() || m_failures.size() > failuresBefore; });
    // The outcome of the wait is not needed: the window decides, and a timeout or a reported
    // failure without a window gives false.
    return window() != nullptr;
}

// Null while no app is running or none is current. Signing out replaces the window, so ask again
// after such a step instead of keeping the pointer.
QWidget* JourneyHarness::window() const
{
    KorvaneApp* app = m_app ? m_app->currentApp() : nullptr;
    return app ? &app->window() : nullptr;
}

// Looks at labels alone, unlike find, and matches part of their text, which suits messages whose
// full wording varies.
bool JourneyHarness::isShownContaining(const QString& fragment) const
{
    QWidget* root = window();
    if (!root)
        return false;
    const QList<QLabel*> labels = root->findChildren<QLabel*>();
    return std::any_of(labels.cbegin(), labels.cend(), [&](QLabel* label) {
        return label->isVisible() && label->text().contains(fragment) && isReachable(label);
    });
}

QWidget* JourneyHarness::find(const QString& text) const
{
    return findIn(window(), text);
}

// The condition is tried before the clock is read, so it runs at least once even with a timeout of
// zero. A condition that waits itself can overrun the limit, as the time is checked between tries.
bool JourneyHarness::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        // qWait keeps the event loop turning; a plain sleep would stop the very work being waited
        // for.
        QTest::qWait(20);
    }
    return true;
}

// Records a failure and returns null on timeout, without ending the test, so callers check the
// result before using it.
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
    QModelIndex row;
    if (QAbstractItemView* view = viewShowing(target, text, &row)) {
        // Rows are clicked on the viewport, because visualRect is in its coordinates and that is
        // where a scroll area receives the mouse.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
    } else {
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }
    settle();
}

void JourneyHarness::typeIntoFocus(const QString& text)
{
    QWidget* target = QApplication::focusWidget();
    if (!target) {
        ADD_FAILURE() << "nothing has the keyboard focus to type into";
        return;
    }
    // The whole text goes to the widget focused at the start, even if a key moves the focus
    // midway.
    typeText(target, text);
    settle();
}

// Adds to whatever the field holds, since nothing is selected first. signIn selects all beforehand
// for that reason.
void JourneyHarness::type(const QString& field, const QString& text)
{
    QWidget* target = waitFor(field);
    if (!target)
        return;
    target->setFocus(Qt::MouseFocusReason);
    typeText(target, text);
    settle();
}

void JourneyHarness::press(const QKeySequence& keys)
{
    // With no focused widget the window gets the key, so shortcuts still work on a page without a
    // focused field.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window();
    if (!target || keys.isEmpty())
        return;
    // Of a sequence with several strokes just the first is sent.
    const QKeyCombination combination = keys[0];
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    settle();
}

void JourneyHarness::focus(const QString& text)
{
    if (QWidget* target = waitFor(text)) {
        target->setFocus(Qt::TabFocusReason);
        settle();
    }
}

void JourneyHarness::openLink(const QString& link)
{
    KorvaneApp* app = m_app ? m_app->currentApp() : nullptr;
    if (!app) {
        ADD_FAILURE() << "no window to open the link in";
        return;
    }
    app->openExternalLink(link);
    settle();
}

void JourneyHarness::goTo(const QString& path)
{
    KorvaneApp* app = m_app ? m_app->currentApp() : nullptr;
    if (!app) {
        ADD_FAILURE() << "no window to go to " << path.toStdString() << " in";
        return;
    }
    app->router().go(path);
    settle();
}

void JourneyHarness::chooseFromMenu(const QString& text)
{
    QMenu* menu = nullptr;
    QAction* entry = nullptr;
    // The menu may open a few turns after the click that asks for it, so popup and entry are
    // looked up afresh on each try.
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
    // Menu entries are not widgets, so the click goes to the menu at the place where the entry is
    // drawn.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    settle();
}

// Does not wait: it gives an empty string while the row is not on screen. Callers poll it and must
// tell "not shown" from "shown without this word".
QString JourneyHarness::spokenRow(const QString& title) const
{
    auto* view = qobject_cast<QAbstractItemView*>(find(title));
    const QModelIndex row = view ? rowShowing(view, title) : QModelIndex();
    return row.isValid() ? row.data(Qt::AccessibleTextRole).toString() : QString();
}

void JourneyHarness::clickRowCheckbox(const QString& title)
{
    QModelIndex index;
    // The cast to TaskListView also turns a title found in some other kind of view into the
    // failure below.
    auto* view = qobject_cast<TaskListView*>(viewShowing(waitFor(title), title, &index));
    if (!view) {
        ADD_FAILURE() << "no task row to tick: " << title.toStdString();
        return;
    }
    // The circle painted at the row's start.
    const QRect circle = TaskCardPainter::checkboxRect(view->rowRect(index), view->listModel().rowAt(index.row()), view->isCompact());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, circle.center());
    settle();
}

void JourneyHarness::rightClick(const QString& text)
{
    QWidget* target = waitFor(text);
    if (!target)
        return;
    QModelIndex index;
    QPoint pos = target->rect().center();
    if (QAbstractItemView* view = viewShowing(target, text, &index)) {
        target = view->viewport();
        pos = view->visualRect(index).center();
    }
    // The synthetic click does not bring a context menu event with it, as a real one would from
    // the window system, so that event is sent separately at the same point.
    QTest::mouseClick(target, Qt::RightButton, {}, pos);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &menu);
    settle();
}

void JourneyHarness::longPress(const QString& title)
{
    QModelIndex index;
    QAbstractItemView* view = viewShowing(waitFor(title), title, &index);
    if (!view) {
        ADD_FAILURE() << "no row to hold: " << title.toStdString();
        return;
    }
    const QPoint pos = view->visualRect(index).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, pos);
    // The event loop turns while the button is down, so a timer started by the press can fire
    // before the release.
    QTest::qWait(700);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, pos);
    settle();
}

void JourneyHarness::dragRow(const QString& title, const QString& target)
{
    // Live updates may rebuild any of these while the lists settle: each is watched,
    // and everything waited for is found before the drag starts, since the drag lives
    // only until the next turn of the event loop.
    const QPointer<QWidget> targetWidget = waitFor(target);
    QModelIndex from;
    const QPointer<QAbstractItemView> source = viewShowing(waitFor(title), title, &from);
    QModelIndex onto;
    QPointer<QWidget> dropWidget = targetWidget;
    QPoint at = targetWidget ? targetWidget->rect().center() : QPoint();
    if (QAbstractItemView* view = viewShowing(targetWidget, target, &onto)) {
        dropWidget = view->viewport();
        at = view->visualRect(onto).center();
    }
    // Finding and scrolling to the target let the loop turn, which can move or replace rows, and a
    // plain model index does not follow such changes.
    if (source)
        from = rowShowing(source, title);
    if (!source || !from.isValid() || !dropWidget) {
        ADD_FAILURE() << "cannot drag " << title.toStdString() << " onto " << target.toStdString();
        return;
    }
    const QPoint start = source->visualRect(from).center();
    QTest::mousePress(source->viewport(), Qt::LeftButton, {}, start);
    // Past the drag distance the app starts its drag.
    QPointer<QDrag> drag;
    // Up to three moves, each one drag distance further down: with a distance of 10 they are 10,
    // 20 and 30 px from the start. They are sent directly, without a turn of the loop that would
    // delete the new drag.
    for (int step = 1; step <= 3 && !drag && source; ++step) {
        const QPoint moved = start + QPoint(0, step * QApplication::startDragDistance());
        // The move names no button of its own but reports the left one as held, which is how a
        // drag differs from a hover.
        QMouseEvent move(QEvent::MouseMove, moved, source->viewport()->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(source->viewport(), &move);
        const QList<QDrag*> started = window()->findChildren<QDrag*>();
        drag = started.isEmpty() ? nullptr : started.last();
    }
    if (!drag || !drag->mimeData()) {
        // The press is undone even on failure, so later steps do not run with the button still
        // down.
        if (source)
            QTest::mouseRelease(source->viewport(), Qt::LeftButton, {}, start);
        ADD_FAILURE() << "dragging " << title.toStdString() << " started no drag";
        return;
    }
    // The window system's part: copy what is carried, then enter, move over and drop
    // on the widget under the pointer.
    QMimeData carried;
    // Copied so that the events below do not depend on the drag object, which may be deleted while
    // they are being handled.
    for (const QString& format : drag->mimeData()->formats())
        carried.setData(format, drag->mimeData()->data(format));
    const Qt::DropActions actions = drag->supportedActions();
    QDragEnterEvent enter(at, actions, &carried, Qt::LeftButton, {});
    if (dropWidget)
        QApplication::sendEvent(dropWidget, &enter);
    QDragMoveEvent move(at, actions, &carried, Qt::LeftButton, {});
    if (dropWidget)
        QApplication::sendEvent(dropWidget, &move);
    // The drop follows only if the target accepted the move. Otherwise a leave event lets it clear
    // what it showed for the hovering task.
    if (dropWidget && move.isAccepted()) {
        QDropEvent drop(at, actions, &carried, Qt::LeftButton, {});
        QApplication::sendEvent(dropWidget, &drop);
    } else {
        if (dropWidget) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(dropWidget, &leave);
        }
        ADD_FAILURE() << target.toStdString() << " refused the dragged task";
    }
    // Ends the press that began the drag; no release was sent up to here on this path.
    if (source)
        QTest::mouseRelease(source->viewport(), Qt::LeftButton, {}, start);
    settle();
}

void JourneyHarness::registerAndLand(const QString& email, const QString& password)
{
    registerAccount(email, password);
    // Clicked only if still on screen after the code was typed: a plain click would wait for the
    // button and fail the journey if the page had already moved on.
    if (isShown(QStringLiteral("Подтвердить")))
        click(QStringLiteral("Подтвердить"));
    waitFor(QStringLiteral("Знакомство с Korvane"));
    // A desktop window of the usual size: below 900 px rows have no menus.
    if (QWidget* shown = window())
        shown->resize(1280, 800);
    // Gives the resized window time to lay itself out before positions are read from it.
    QTest::qWait(50);
}

// Stops after pressing the button and does not check the outcome, so journeys that expect a
// refusal can use it too.
void JourneyHarness::signIn(const QString& email, const QString& password)
{
    waitFor(QStringLiteral("Войдите в аккаунт"));
    // The e-mail may be remembered from the last time: typed over, as a person would.
    if (QWidget* field = waitFor(QStringLiteral("Email"))) {
        // press sends to the focused widget, so without this the select-all would go elsewhere and
        // the address would be added to the old one.
        field->setFocus(Qt::MouseFocusReason);
        press(QKeySequence(Qt::CTRL | Qt::Key_A));
        typeText(field, email);
    }
    type(QStringLiteral("Пароль"), password);
    click(QStringLiteral("Войти"));
}

void JourneyHarness::signInAndLand(const QString& email, const QString& password)
{
    signIn(email, password);
    waitFor(QStringLiteral("Знакомство с Korvane"));
    // Signing in can bring a new window, so the size set at registration is applied again.
    if (QWidget* shown = window())
        shown->resize(1280, 800);
    QTest::qWait(50);
}

QString JourneyHarness::copyShareLink(const QString& project, bool forViewers)
{
    click(project);
    click(QStringLiteral("Общий доступ"));
    // Each unsuccessful try waits 300 ms and then presses the retry button if there is one, until
    // the option to make a link appears or the time runs out.
    const bool offered = waitUntil([&] {
        if (isShown(QStringLiteral("Создать ссылку")))
            return true;
        QTest::qWait(300);
        // Uses find, not click, because the button is often absent and that must not count as a
        // failure.
        if (QWidget* retry = find(QStringLiteral("Повторить")))
            QTest::mouseClick(retry, Qt::LeftButton, {}, retry->rect().center());
        return false;
    });
    if (!offered) {
        ADD_FAILURE() << "the owner never got to make a link";
        return {};
    }
    // The same caption is clicked twice: the role is chosen between the two, and the second click
    // comes just before the link is copied.
    click(QStringLiteral("Создать ссылку"));
    if (forViewers) {
        focus(QStringLiteral("Участник"));
        press(QKeySequence(Qt::Key_Right));
        waitFor(QStringLiteral("Наблюдатель"));
    }
    click(QStringLiteral("Создать ссылку"));
    click(QStringLiteral("Скопировать"));
    // Waiting for the message first makes sure the clipboard is not read before the copy has
    // happened.
    waitFor(QStringLiteral("Ссылка скопирована"));
    return QGuiApplication::clipboard()->text();
}

bool JourneyHarness::quickAdd(const QString& line)
{
    press(QKeySequence(Qt::CTRL | Qt::Key_N));
    typeIntoFocus(line);
    press(QKeySequence(Qt::Key_Return));
    // True once the input hints are gone. If they stay until the timeout it returns false without
    // recording a failure, leaving the verdict to the caller.
    return waitUntil([&] { return !isShown(QStringLiteral("Подсказки по вводу")); });
}

void JourneyHarness::signOut()
{
    press(QKeySequence(Qt::CTRL | Qt::Key_K));
    typeIntoFocus(QStringLiteral("Профиль"));
    press(QKeySequence(Qt::Key_Return));
    // Kept just to compare addresses; it must not be dereferenced after the click, when the old
    // window may be gone.
    QWidget* signedIn = window();
    click(QStringLiteral("Выйти из аккаунта"));
    if (!waitUntil([&] { return window() != signedIn; }))
        ADD_FAILURE() << "the window was not rebuilt signed out";
    waitFor(QStringLiteral("Войдите в аккаунт"));
}

void JourneyHarness::closeWindow()
{
    // The app object stays in m_app after this; journeys that mean to end the app call quitApp as
    // well.
    if (QWidget* shown = window())
        shown->close();
    settle();
}

void JourneyHarness::quitApp()
{
    // Leaves backend and credentials in place, so startApp can follow and find the same account.
    m_app.reset();
    settle();
}

// Works from the sign-in page up to the typed code; confirming it and waiting for the first page
// is left to registerAndLand.
void JourneyHarness::registerAccount(const QString& email, const QString& password)
{
    click(QStringLiteral("Нет аккаунта? Зарегистрироваться"));
    type(QStringLiteral("Email"), email);
    type(QStringLiteral("Пароль (мин. 8 символов)"), password);
    click(QStringLiteral("Создать аккаунт"));
    QString code;
    // Polls the mailbox and keeps the first code that is not empty. On timeout the failure is
    // recorded and the steps go on with an empty code.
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
    // The named widget is a wrapper, and the keys have to reach the line edit inside it.
    auto* edit = field->findChild<QLineEdit*>();
    edit->setFocus(Qt::MouseFocusReason);
    typeText(edit, code);
    settle();
}

void JourneyHarness::saveScreenshot() const
{
    QWidget* shown = window();
    if (!shown)
        return;
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // Named after the running test, for example JourneyTest.DailyWork.png, so a later run of the
    // same test replaces the picture.
    const QString name = info ? QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(info->name())
                              : QStringLiteral("journey");
    // The folder is relative to the working directory, which is why the full path is printed once
    // the picture is saved.
    QDir().mkpath(QStringLiteral("journey_screenshots"));
    const QString path = QStringLiteral("journey_screenshots/") + name + QStringLiteral(".png");
    if (shown->grab().save(path))
        std::cerr << "journey screenshot: " << QDir(path).absolutePath().toStdString() << std::endl;
}

} // namespace korvane::test
