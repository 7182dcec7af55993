// The property panel in the main window, off screen: opened from the pop-up
// and from Ansicht, following the selection, modified figures and undo, and
// edited through its fields as the user types and picks.
#include "app/MainWindow.h"
#include "app/properties/PropertyFields.h"
#include "app/properties/PropertyPanel.h"
#include "document/Vexal.h"
#include "platform/UiServices.h"

#include "support/ScopedEnv.h"
#include "support/ScopedFolderSettings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Typed characters, umlauts too (QTest types ASCII only).
void PropPanelTypeText(QWidget* target, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

// Each test gets a fresh main window built after the scripted UI services, the scope that installs
// them, a temporary home folder exported as KELDRA_HOME and the scoped folder settings. Members
// are built in the order declared, so Window is created last and destroyed first, while those
// scopes still hold.
class PropertyPanelTest : public ::testing::Test {
protected:
    // Scope is handed Ui and Home is handed HomeDir's path, which works only because Ui and
    // HomeDir are declared, and so constructed, before them.
    PropertyPanelTest() : Scope(Ui), Home("KELDRA_HOME", QFile::encodeName(HomeDir.path())) {}

    TVexal& Drawing() { return Window->Drawing(); }
    TPropertyPanel& Panel() { return Window->PropertyPanel(); }
    // The circle goes on layer 0 and, with select true, joins the selection. The returned integer
    // handle is cast straight back to the figure, which the tests then read through FRadius,
    // GetPoint and BrushStyle.
    TFigure* Circle(double cx, double cy, double r, bool select = true) {
        auto* circle = reinterpret_cast<TFigure*>(Drawing().DrawCircle(0, cx, cy, r, 1, 0, 0, 1, 0xFFFFFF, select));
        // What the paint of a window on screen does: the selection list is built anew.
        Drawing().RefreshSelection();
        return circle;
    }
    // The panel's reading of the events that were posted.
    static void Settle() {
        // One pass may post further events; repeating the pass lets those be handled too before a
        // test checks the panel.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    // Returns null both when the panel has no field for this id and point and when the field's
    // editor is not a line edit, such as the combo box of BrushStyle.
    QLineEdit* LineOf(TPropertyId id, int point = 0) {
        TPropertyField* field = Panel().Field(id, point);
        return field ? qobject_cast<QLineEdit*>(field->Editor()) : nullptr;
    }
    // The "<no field>" text keeps a missing field from passing a check that expects an empty
    // string, which is what a field with differing values shows.
    QString FieldText(TPropertyId id, int point = 0) {
        QLineEdit* edit = LineOf(id, point);
        return edit ? edit->text() : QStringLiteral("<no field>");
    }
    // Returns an empty string when no label named selectionSummary exists.
    QString Summary() {
        auto* label = Panel().findChild<QLabel*>(QStringLiteral("selectionSummary"));
        return label ? label->text() : QString();
    }
    // Types into a line of the panel as the user does: all of it replaced, then Enter.
    void Type(TPropertyId id, const QString& text, int point = 0) {
        // A failing ASSERT here returns only from this helper, not from the calling test.
        QLineEdit* edit = LineOf(id, point);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        // Focus comes first so the keys reach the edit. Ctrl+A then selects the old text, so the
        // typed text replaces it instead of being added to it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        PropPanelTypeText(edit, text);
        // Return is what makes the panel take the value. Settle then lets it update the figure and
        // redisplay.
        QTest::keyClick(edit, Qt::Key_Return);
        Settle();
    }

    // Ui records every UI call, and a test that expects Calls() to be empty proves that no dialog
    // was opened.
    TScriptedUiServices Ui;
    TUiServicesScope Scope;
    QTemporaryDir HomeDir;
    TScopedEnv Home;
    TScopedFolderSettings Folders;
    std::unique_ptr<TMainWindow> Window = std::make_unique<TMainWindow>();
};

// Looks for a top-level menu titled Ansicht and, inside it, the action named actProperties.
// Returns null if either is absent, so a renamed menu fails the ASSERT_NE.
QAction* PropPanelMenuEntry(TMainWindow& window) {
    for (QAction* top : window.menuBar()->actions())
        if (top->text() == QLatin1String("Ansicht") && top->menu())
            for (QAction* entry : top->menu()->actions())
                if (entry->objectName() == QLatin1String("actProperties")) return entry;
    return nullptr;
}

TEST_F(PropertyPanelTest, OpensFromThePopUpAndFromAnsichtHiddenAtFirst) {
    EXPECT_TRUE(Panel().isHidden());
    EXPECT_EQ(Window->dockWidgetArea(&Panel()), Qt::RightDockWidgetArea);
    EXPECT_EQ(Panel().windowTitle(), QStringLiteral("Eigenschaften"));
    QAction* entry = PropPanelMenuEntry(*Window);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("Eigenschaften"));
    EXPECT_TRUE(entry->isCheckable());
    EXPECT_FALSE(entry->isChecked());

    // The pop-up choice shows the panel and checks the Ansicht entry with it, without any call to
    // the UI services.
    Window->PopMenuClicked(4);
    EXPECT_FALSE(Panel().isHidden());
    EXPECT_TRUE(entry->isChecked());
    EXPECT_TRUE(Ui.Calls().empty());
    // The entry hides the panel and shows it again.
    entry->trigger();
    EXPECT_TRUE(Panel().isHidden());
    EXPECT_FALSE(entry->isChecked());
    entry->trigger();
    EXPECT_FALSE(Panel().isHidden());
    EXPECT_TRUE(entry->isChecked());
    // Closed by its own button, the panel unchecks the entry.
    Panel().close();
    EXPECT_FALSE(entry->isChecked());
}

TEST_F(PropertyPanelTest, FollowsTheSelectionModifiedFiguresUndoAndRedo) {
    Window->PopMenuClicked(4);
    Settle();
    // With nothing selected the panel shows only the summary and builds no fields, so Field
    // returns null.
    EXPECT_EQ(Summary(), QStringLiteral("Keine Figur ausgewählt."));
    EXPECT_EQ(Panel().Field(TPropertyId::ClassName), nullptr);

    TFigure* first = Circle(40, 40, 10);
    Settle();
    EXPECT_EQ(Summary(), QStringLiteral("1 Figur ausgewählt"));
    EXPECT_EQ(FieldText(TPropertyId::Radius), QStringLiteral("10.00"));
    EXPECT_EQ(FieldText(TPropertyId::ClassName), QStringLiteral("Kreis (TCircle)"));

    Drawing().DeselectAll(0);
    // After DeselectAll the second circle is the only one selected, so Radius shows its 20.
    TFigure* second = Circle(90, 40, 20);
    Settle();
    EXPECT_EQ(FieldText(TPropertyId::Radius), QStringLiteral("20.00"));

    // SelectFigure adds to the selection, and RefreshSelection rebuilds the list as Circle does.
    // With radii 10 and 20 the Radius line is left empty and shows the placeholder instead.
    Drawing().SelectFigure(first);
    Drawing().RefreshSelection();
    Settle();
    EXPECT_EQ(Summary(), QStringLiteral("2 Figuren ausgewählt; eine Änderung gilt für alle."));
    EXPECT_EQ(FieldText(TPropertyId::Radius), QString());
    EXPECT_EQ(LineOf(TPropertyId::Radius)->placeholderText(), QStringLiteral("(verschieden)"));

    // A change made elsewhere (the format bar's pen colour) shows.
    Drawing().ClearUndoList();
    Drawing().ModifyPenColor(0x00FF00);
    Settle();
    EXPECT_EQ(FieldText(TPropertyId::PenColor), QStringLiteral("#00FF00"));
    // The panel follows undo and redo without being touched: first the earlier #000000, then
    // #00FF00 again.
    Drawing().UnDo();
    Settle();
    EXPECT_EQ(FieldText(TPropertyId::PenColor), QStringLiteral("#000000"));
    Drawing().ReDo();
    Settle();
    EXPECT_EQ(FieldText(TPropertyId::PenColor), QStringLiteral("#00FF00"));

    // The panel's own change, undone and redone.
    Drawing().DeselectAll(0);
    Drawing().SelectFigure(second);
    Drawing().RefreshSelection();
    Settle();
    // The value goes in through the panel, but the check reads FRadius on the figure itself. Undo
    // then has to bring the field back to 20.00 as well.
    Type(TPropertyId::Radius, QStringLiteral("33"));
    EXPECT_DOUBLE_EQ(second->FRadius, 33);
    Drawing().UnDo();
    Settle();
    EXPECT_EQ(FieldText(TPropertyId::Radius), QStringLiteral("20.00"));
    Drawing().ReDo();
    Settle();
    EXPECT_EQ(FieldText(TPropertyId::Radius), QStringLiteral("33.00"));

    // Another unit on the rulers: the numbers follow.
    Drawing().SetRulerSystem(TRulerSystem::rsWhitworth);
    Settle();
    // 33 / 25.4 = 1.29921, so the expected text is the radius divided by 25.4, shown with four
    // decimals instead of the earlier two.
    EXPECT_EQ(FieldText(TPropertyId::Radius), QStringLiteral("1.2992"));

    Drawing().DeselectAll(0);
    Settle();
    EXPECT_EQ(Summary(), QStringLiteral("Keine Figur ausgewählt."));
    // When nothing is selected the fields are removed, not merely emptied.
    EXPECT_EQ(Panel().Field(TPropertyId::Radius), nullptr);
}

TEST_F(PropertyPanelTest, TypedValuesAreTakenOnEnterAndBadOnesAreRefusedWithAMessage) {
    Window->PopMenuClicked(4);
    TFigure* circle = Circle(40, 40, 10);
    Settle();
    Drawing().ClearUndoList();

    // A decimal comma is accepted: "12,5" becomes 12.5, is shown back as "12.50" with a point, and
    // makes exactly one undo step.
    Type(TPropertyId::Radius, QStringLiteral("12,5"));
    EXPECT_DOUBLE_EQ(circle->FRadius, 12.5);
    EXPECT_EQ(Drawing().UndoStepCount(), 1);
    EXPECT_EQ(FieldText(TPropertyId::Radius), QStringLiteral("12.50"));
    EXPECT_TRUE(Panel().Message().isEmpty());

    // A non-number changes nothing: the radius, the undo count and the field text stay as they
    // were, and only Message is set.
    Type(TPropertyId::Radius, QStringLiteral("zwölf"));
    EXPECT_DOUBLE_EQ(circle->FRadius, 12.5);
    EXPECT_EQ(Drawing().UndoStepCount(), 1);
    EXPECT_EQ(FieldText(TPropertyId::Radius), QStringLiteral("12.50"));
    EXPECT_EQ(Panel().Message(), QStringLiteral("Radius: „zwölf“ ist keine Zahl. Der alte Wert bleibt."));
    auto* message = Panel().findChild<QLabel*>(QStringLiteral("propertyMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->isHidden());
    // No dialog: the message stands in the panel.
    EXPECT_TRUE(Ui.Calls().empty());

    // The centre moves the circle; a good value clears the message.
    Type(TPropertyId::PointX, QStringLiteral("70"), 1);
    EXPECT_DOUBLE_EQ(circle->GetPoint(1).X, 70);
    // The second good value adds the second undo step, and the message label is hidden again.
    EXPECT_EQ(Drawing().UndoStepCount(), 2);
    EXPECT_TRUE(Panel().Message().isEmpty());
    EXPECT_TRUE(message->isHidden());

    // Enter on an unchanged field is no step.
    QLineEdit* radius = LineOf(TPropertyId::Radius);
    // Return pressed without typing anything must not record a step, so the count stays at 2.
    radius->setFocus();
    QTest::keyClick(radius, Qt::Key_Return);
    Settle();
    EXPECT_EQ(Drawing().UndoStepCount(), 2);

    // The two steps are undone in reverse order, first the centre and then the radius, giving back
    // 10 and 40. The refused "zwölf" left nothing to undo.
    Drawing().UnDo();
    Drawing().UnDo();
    EXPECT_DOUBLE_EQ(circle->FRadius, 10);
    EXPECT_DOUBLE_EQ(circle->GetPoint(1).X, 40);
}

TEST_F(PropertyPanelTest, ChoicesArePickedFromTheirLists) {
    Window->PopMenuClicked(4);
    TFigure* circle = Circle(40, 40, 10);
    Settle();
    Drawing().ClearUndoList();
    TPropertyField* field = Panel().Field(TPropertyId::BrushStyle);
    ASSERT_NE(field, nullptr);
    auto* box = qobject_cast<QComboBox*>(field->Editor());
    ASSERT_NE(box, nullptr);
    // A freshly drawn circle starts with the brush style shown as "leer".
    EXPECT_EQ(box->currentText(), QStringLiteral("leer"));
    // One down from "leer" is "waagerecht".
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    Settle();
    // Moving the combo box applies the choice at once, with no Enter. This is one undo step,
    // because the list was emptied above.
    EXPECT_EQ(circle->BrushStyle(), TBrushStyle::bsHorizontal);
    EXPECT_EQ(Drawing().UndoStepCount(), 1);
    EXPECT_EQ(qobject_cast<QComboBox*>(Panel().Field(TPropertyId::BrushStyle)->Editor())->currentText(),
              QStringLiteral("waagerecht"));
}

} // namespace
