// The scan dialog of the virtual scanner, offscreen: its widgets, the
// settings it shares with the capabilities, and what its buttons announce.
#include "twaindsm/sources/SourceHarness.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>

using namespace sourcetest;

namespace {

// The source is enabled with its dialog, and the tests drive the dialog's widgets directly. The
// fixture finds the dialog among Qt's top-level widgets.
class VirtualDialog : public SourceFixture {
protected:
    VirtualDialog() : SourceFixture(KELDRA_VIRTUAL_DS) {}

    QDialog* ScanDialog()
    {
        // Only a visible QDialog counts, so a hidden dialog reads as gone. Returns null when none
        // is visible.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) return dialog;
        return nullptr;
    }

    template <typename T>
    T* Widget(const char* name)
    {
        QDialog* dialog = ScanDialog();
        // Widgets are found by object name, not by their text. The result is null when no dialog
        // is visible or no child of type T has that name.
        return dialog ? dialog->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
};

TEST_F(VirtualDialog, ShowsTheSettingsUnderTheirNames)
{
    // Values set through the capabilities before enabling must appear in the dialog.
    ASSERT_EQ(Source().Open(), TWRC_SUCCESS);
    ASSERT_EQ(Source().SetOne(ICAP_XRESOLUTION, TWTY_FIX32, acq::Fix32Item(600)), TWRC_SUCCESS);
    ASSERT_EQ(Source().SetOne(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_GRAY), TWRC_SUCCESS);
    ASSERT_EQ(Source().SetFrameMm(10, 20, 110, 220), TWRC_SUCCESS);
    ASSERT_EQ(Source().Enable(true), TWRC_SUCCESS);
    EXPECT_TRUE(Announced().empty()); // the user decides when
    QDialog* dialog = ScanDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("KELDRA Virtueller Scanner"));
    EXPECT_FALSE(dialog->isModal());
    auto* resolution = Widget<QSpinBox>("Aufloesung");
    auto* mode = Widget<QComboBox>("Modus");
    ASSERT_TRUE(resolution && mode);
    // 600 comes from ICAP_XRESOLUTION, set above.
    EXPECT_EQ(resolution->value(), 600);
    ASSERT_EQ(mode->count(), 3);
    EXPECT_EQ(mode->itemText(0), QStringLiteral("Schwarzweiß"));
    EXPECT_EQ(mode->itemText(1), QStringLiteral("Graustufen"));
    EXPECT_EQ(mode->itemText(2), QStringLiteral("Farbe"));
    EXPECT_EQ(mode->currentText(), QStringLiteral("Graustufen"));
    // The dialog shows the frame in millimetres, though the capability units are inches.
    const struct {
        const char* name;
        double mm;
    } sides[] = {{"Links", 10}, {"Oben", 20}, {"Rechts", 110}, {"Unten", 220}};
    for (const auto& side : sides) {
        auto* box = Widget<QDoubleSpinBox>(side.name);
        ASSERT_NE(box, nullptr) << side.name;
        EXPECT_DOUBLE_EQ(box->value(), side.mm) << side.name;
    }
    auto* scan = Widget<QPushButton>("Scannen");
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(scan->text(), QStringLiteral("Scannen"));
    ASSERT_NE(Widget<QPushButton>("Abbrechen"), nullptr);

    TW_USERINTERFACE ui{};
    // Disabling the source hides its dialog, so ScanDialog finds none.
    ASSERT_EQ(Source().Call(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui), TWRC_SUCCESS);
    EXPECT_EQ(ScanDialog(), nullptr);
}

TEST_F(VirtualDialog, ChangesInTheDialogAreTheCapabilities)
{
    ASSERT_EQ(Source().Open(), TWRC_SUCCESS);
    ASSERT_EQ(Source().Enable(true), TWRC_SUCCESS);
    auto* resolution = Widget<QSpinBox>("Aufloesung");
    auto* mode = Widget<QComboBox>("Modus");
    auto* left = Widget<QDoubleSpinBox>("Links");
    auto* right = Widget<QDoubleSpinBox>("Rechts");
    ASSERT_TRUE(resolution && mode && left && right);
    // setValue emits the widget's change signal at once, so the capability has already changed
    // when it is read on the next line. The one spin box sets both axes.
    resolution->setValue(300);
    EXPECT_EQ(Source().Current(ICAP_XRESOLUTION)->second, acq::Fix32Item(300));
    EXPECT_EQ(Source().Current(ICAP_YRESOLUTION)->second, acq::Fix32Item(300));
    mode->setCurrentIndex(mode->findText(QStringLiteral("Schwarzweiß")));
    EXPECT_EQ(Source().Current(ICAP_PIXELTYPE)->second, TW_UINT32(TWPT_BW));
    left->setValue(30);
    // 30 mm in the dialog is a Left of 30 / 25.4 ≈ 1.181 inches in the frame.
    EXPECT_NEAR(acq::FromFix32(Source().Frame().Left) * 25.4, 30, 0.001);
    // An empty area is refused: the dialog shows the area that holds.
    right->setValue(20);
    // A right edge of 20 mm with the left at 30 mm would make the area empty. The frame keeps 210
    // mm and the box is set back to it.
    EXPECT_NEAR(acq::FromFix32(Source().Frame().Right) * 25.4, 210, 0.001);
    EXPECT_DOUBLE_EQ(right->value(), 210);
}

TEST_F(VirtualDialog, ScanAnnouncesTransferReady)
{
    ASSERT_EQ(Source().Open(), TWRC_SUCCESS);
    ASSERT_EQ(Source().Enable(true), TWRC_SUCCESS);
    auto* scan = Widget<QPushButton>("Scannen");
    auto* resolution = Widget<QSpinBox>("Aufloesung");
    ASSERT_TRUE(scan && resolution);
    // Announced holds the calls the source made to the application, in order.
    scan->click();
    ASSERT_EQ(Announced().size(), 1u);
    EXPECT_EQ(Announced()[0].msg, MSG_XFERREADY);
    EXPECT_EQ(Announced()[0].origin.Id, kSourceId);
    EXPECT_EQ(Announced()[0].dest.Id, TestApplication().Id);
    // Ready to transfer: the settings hold still.
    EXPECT_FALSE(resolution->isEnabled());
    TW_HANDLE dib = nullptr;
    ASSERT_EQ(Source().Call(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &dib), TWRC_XFERDONE);
    std::free(dib);
    TW_PENDINGXFERS pending{};
    // With the default transfer count of 1, MSG_ENDXFER ends the pending transfers, and the
    // widgets are enabled again.
    ASSERT_EQ(Source().Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending), TWRC_SUCCESS);
    EXPECT_TRUE(resolution->isEnabled());
    // The dialog stays for the next page.
    scan->click();
    EXPECT_EQ(Announced().size(), 2u);
}

TEST_F(VirtualDialog, CancelAsksToCloseTheSource)
{
    ASSERT_EQ(Source().Open(), TWRC_SUCCESS);
    ASSERT_EQ(Source().Enable(true), TWRC_SUCCESS);
    auto* cancel = Widget<QPushButton>("Abbrechen");
    ASSERT_NE(cancel, nullptr);
    // Cancel asks the application to close the source instead of closing the dialog itself.
    cancel->click();
    ASSERT_EQ(Announced().size(), 1u);
    EXPECT_EQ(Announced()[0].msg, MSG_CLOSEDSREQ);
    EXPECT_EQ(Announced()[0].dat, DAT_NULL);
    // The dialog stays until the application disables the source.
    EXPECT_NE(ScanDialog(), nullptr);
    // Closing the window adds a second announcement, and the dialog stays visible.
    ScanDialog()->close();
    EXPECT_EQ(Announced().size(), 2u);
    EXPECT_NE(ScanDialog(), nullptr);
}

} // namespace
