// The property panel on a real X server (ctest app_window_xcb under
// xvfb-run): "Eigenschaften" from the drawing's pop-up after a right click
// on a selected circle, and from the menu "Ansicht" for a selected text;
// values typed into the fields with the keyboard. KELDRA_SCREENSHOT names a
// file ("x.png"): the window is kept as x-circle.png and x-text.png.
#include "WindowTestSupport.h"
#include "app/MainWindow.h"
#include "app/properties/PropertyFields.h"
#include "app/properties/PropertyPanel.h"
#include "document/Vexal.h"
#include "model/figures/Text.h"
#include "render/PaintBoxExt.h"

#include "support/ScopedEnv.h"
#include "support/ScopedFolderSettings.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class WindowXcbProperties : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("KELDRA_WINDOW_TESTS") ||
            QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (ctest test app_window_xcb under xvfb-run)";
        // The layout of a first start, whatever an earlier test left.
        Home = std::make_unique<TScopedEnv>("KELDRA_HOME", QFile::encodeName(HomeDir.path()));
        Folders = std::make_unique<TScopedFolderSettings>();
        Window = std::make_unique<TMainWindow>();
        Window->resize(1200, 820);
        Window->move(0, 0);
        Window->show();
        WaitFor([&] { return Window->windowHandle() && Window->windowHandle()->isExposed(); }, 5000);
        ASSERT_TRUE(Window->windowHandle()->isExposed());
        Window->activateWindow();
        WaitFor([&] { return Window->isActiveWindow(); }, 2000);
        QApplication::processEvents();
    }
    void TearDown() override {
        Window.reset();
        Folders.reset();
        Home.reset();
    }

    TVexal& Drawing() { return Window->Drawing(); }
    TPropertyPanel& Panel() { return Window->PropertyPanel(); }
    QWidget* Surface() { return Drawing().PaintBox(); }
    QPoint At(double x, double y) {
        const TDoublePoint p = Drawing().WorldToDevice(x, y);
        return {static_cast<int>(std::nearbyint(p.X)), static_cast<int>(std::nearbyint(p.Y))};
    }
    // The pointer's move, delivered to the drawing as the window system does.
    void MoveTo(const QPoint& at) {
        QMouseEvent move(QEvent::MouseMove, at, Surface()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Surface(), &move);
        QApplication::processEvents();
    }
    // Clicks the entry of the menu that pops up next, once it is on screen.
    void ClickInNextPopup(const QString& caption) {
        auto* poll = new QTimer(Window.get());
        poll->setInterval(30);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, caption] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible()) return;
            for (QAction* action : menu->actions())
                if (action->text() == caption) {
                    poll->stop();
                    poll->deleteLater();
                    const QPoint centre = menu->actionGeometry(action).center();
                    QTest::mouseMove(menu, centre);
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, centre);
                    return;
                }
        });
        poll->start();
    }
    QLineEdit* LineOf(TPropertyId id) {
        TPropertyField* field = Panel().Field(id);
        return field ? qobject_cast<QLineEdit*>(field->Editor()) : nullptr;
    }
    // Clicks into the field, replaces its text by typing, and presses Enter.
    void TypeInto(QLineEdit* edit, const QString& text) {
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
        WaitFor([edit] { return edit->hasFocus(); }, 2000);
        ASSERT_TRUE(edit->hasFocus());
        // Ctrl+A with its shortcut override first, as the window system delivers it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(edit->selectedText(), edit->text());
        for (const QChar c : text) {
            // With the character's text: QTest types ASCII only.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit->window()->windowHandle(), &press);
            QApplication::sendEvent(edit->window()->windowHandle(), &release);
        }
        PropXcbKey(QKeyCombination(Qt::Key_Return));
        QApplication::processEvents();
    }
    // A key through the focused widget's window, so that shortcuts are matched
    // as for a key the X server delivers.
    static void PropXcbKey(QKeyCombination combination) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QWindow* window = target->window()->windowHandle();
        ASSERT_NE(window, nullptr);
        QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
        QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
        QApplication::sendEvent(window, &press);
        QApplication::sendEvent(window, &release);
        QApplication::processEvents();
    }
    static void Shoot(const QString& suffix) {
        QString shot = qEnvironmentVariable("KELDRA_SCREENSHOT");
        if (shot.isEmpty()) return;
        shot.replace(QStringLiteral(".png"), suffix + QStringLiteral(".png"));
        WaitFor([] { return false; }, 300);
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(shot));
    }

    QTemporaryDir HomeDir;
    std::unique_ptr<TScopedEnv> Home;
    std::unique_ptr<TScopedFolderSettings> Folders;
    std::unique_ptr<TMainWindow> Window;
};

TEST_F(WindowXcbProperties, RightClickEigenschaftenShowsThePanelAndTheRadiusTakesATypedValue) {
    auto* circle = reinterpret_cast<TFigure*>(Drawing().DrawCircle(0, 60, 60, 15, 2, 0, 0x0000FF, 1, 0xFFFFFF, true));
    Drawing().ClearUndoList();
    QApplication::processEvents();
    ASSERT_TRUE(Panel().isHidden());

    // On the circle's outline: the right click keeps it selected and opens the pop-up.
    const QPoint edge = At(75, 60);
    MoveTo(edge);
    ClickInNextPopup(QStringLiteral("Eigenschaften"));
    QTest::mousePress(Surface(), Qt::RightButton, Qt::NoModifier, edge);
    QTest::mouseRelease(Surface(), Qt::RightButton, Qt::NoModifier, edge);
    WaitFor([&] { return Panel().isVisible(); }, 3000);
    ASSERT_TRUE(Panel().isVisible());
    EXPECT_EQ(Window->dockWidgetArea(&Panel()), Qt::RightDockWidgetArea);
    EXPECT_EQ(Drawing().SelectedCount(), 1);
    WaitFor([&] { return LineOf(TPropertyId::Radius) != nullptr; }, 2000);
    QLineEdit* radius = LineOf(TPropertyId::Radius);
    ASSERT_NE(radius, nullptr);
    EXPECT_EQ(radius->text(), QStringLiteral("15.00"));
    EXPECT_EQ(LineOf(TPropertyId::ClassName)->text(), QStringLiteral("Kreis (TCircle)"));

    TypeInto(radius, QStringLiteral("22,5"));
    EXPECT_DOUBLE_EQ(circle->FRadius, 22.5);
    EXPECT_EQ(Drawing().UndoStepCount(), 1);
    WaitFor([&] { return LineOf(TPropertyId::Radius)->text() == QStringLiteral("22.50"); }, 1000);
    EXPECT_EQ(LineOf(TPropertyId::Radius)->text(), QStringLiteral("22.50"));
    EXPECT_TRUE(Panel().Message().isEmpty());
    Shoot(QStringLiteral("-circle"));

    // Undo from the drawing gives the field its old value back.
    Drawing().UnDo();
    WaitFor([&] { return LineOf(TPropertyId::Radius)->text() == QStringLiteral("15.00"); }, 1000);
    EXPECT_EQ(LineOf(TPropertyId::Radius)->text(), QStringLiteral("15.00"));
    EXPECT_DOUBLE_EQ(circle->FRadius, 15);
}

TEST_F(WindowXcbProperties, AnsichtEigenschaftenShowsTheSelectedTextAndItsTextIsEdited) {
    auto* text = reinterpret_cast<TText*>(Drawing().TextOut(0, 30, 40, 0, 8, 0, QStringLiteral("Grundriss"),
                                                            QStringLiteral("Arial"), 0, 0x800000, true));
    Drawing().ClearUndoList();
    QApplication::processEvents();

    QMenuBar* bar = Window->menuBar();
    QAction* view = nullptr;
    for (QAction* top : bar->actions())
        if (top->text() == QLatin1String("Ansicht")) view = top;
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->menu(), nullptr);
    const QPoint caption = bar->actionGeometry(view).center();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, caption);
    WaitFor([&] { return view->menu()->isVisible(); }, 2000);
    ASSERT_TRUE(view->menu()->isVisible());
    QAction* entry = view->menu()->findChild<QAction*>(QStringLiteral("actProperties"));
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isChecked());
    const QPoint at = view->menu()->actionGeometry(entry).center();
    QTest::mouseMove(view->menu(), at);
    QTest::mouseClick(view->menu(), Qt::LeftButton, Qt::NoModifier, at);
    WaitFor([&] { return Panel().isVisible(); }, 3000);
    ASSERT_TRUE(Panel().isVisible());
    EXPECT_TRUE(entry->isChecked());
    WaitFor([&] { return LineOf(TPropertyId::Text) != nullptr; }, 2000);
    ASSERT_NE(LineOf(TPropertyId::Text), nullptr);
    EXPECT_EQ(LineOf(TPropertyId::Text)->text(), QStringLiteral("Grundriss"));
    EXPECT_EQ(LineOf(TPropertyId::FontSize)->text(), QStringLiteral("8.00"));
    EXPECT_EQ(LineOf(TPropertyId::PenColor)->text(), QStringLiteral("#000080"));
    EXPECT_EQ(LineOf(TPropertyId::ClassName)->text(), QStringLiteral("Text (TText)"));
    Shoot(QStringLiteral("-text"));

    TypeInto(LineOf(TPropertyId::Text), QStringLiteral("Erdgeschoss"));
    EXPECT_EQ(text->FText, QStringLiteral("Erdgeschoss"));
    EXPECT_EQ(Drawing().UndoStepCount(), 1);
    // A size that is no number is refused in the panel and changes nothing.
    TypeInto(LineOf(TPropertyId::FontSize), QStringLiteral("groß"));
    EXPECT_DOUBLE_EQ(text->FHeight, 8);
    EXPECT_EQ(Drawing().UndoStepCount(), 1);
    EXPECT_EQ(Panel().Message(), QStringLiteral("Größe: „groß“ ist keine Zahl. Der alte Wert bleibt."));
    EXPECT_EQ(LineOf(TPropertyId::FontSize)->text(), QStringLiteral("8.00"));
}

} // namespace
