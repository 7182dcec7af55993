// The window "Scannen" against a stand-in for the manager: its controls,
// announcements arriving as events, and what each button does.
#include "support/PackedValue.h"
#include "FakeManager.h"

#include "document/VXDrawing.h"
#include "platform/UiServices.h"
#include "scan/ScanForm.h"
#include "scan/Twain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ScanFormFake : public ::testing::Test {
protected:
    ScanFormFake() : FScope(Fake), FUi(Ui) {
        Client.SetEntryForTests(&FakeManagerEntry);
        Drawing.resize(640, 480);
        Drawing.ReLocate();
        // The source announces its page as soon as it is enabled.
        Fake.OnEnable = [](const TW_USERINTERFACE& ui) {
            auto* target = static_cast<TW_POSTTARGET*>(ui.hParent);
            target->Post(target->Context, 4711, nullptr);
        };
        Fake.MakeBitmap = [] { return FakeScanPage(60, 40, 300); };
    }
    void WaitUntil(const std::function<bool()>& done) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    TFakeManager Fake;
    TScriptedUiServices Ui;
    TTwain Client;
    QTemporaryDir Dir;
    TVXDrawing Drawing;

private:
    TFakeManagerScope FScope;
    TUiServicesScope FUi;
};

} // namespace

TEST_F(ScanFormFake, ControlsAndConnection) {
    TFormScann form(Drawing, Dir.path(), Client);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Scannen"));
    const struct {
        const char* Name;
        const char* Caption;
    } buttons[] = {{"Button1", "Scannvorgand beginnen"}, {"Button2", "Scanner wählen"}, {"Button3", "In KELDRA übernehmen"}};
    for (const auto& button : buttons) {
        auto* widget = form.findChild<QPushButton*>(QString::fromLatin1(button.Name));
        ASSERT_NE(widget, nullptr) << button.Name;
        EXPECT_EQ(widget->text(), QString::fromUtf8(button.Caption));
    }
    ASSERT_NE(form.findChild<QLabel*>(QStringLiteral("Image1")), nullptr);
    // Connected at once, with the window's post target.
    EXPECT_TRUE(Client.ManagerOpen());
    EXPECT_EQ(Fake.OpenDsmWindow, static_cast<TW_HANDLE>(form.PostTarget()));
}

TEST_F(ScanFormFake, ScanShowsThePageAndTakeOverInsertsIt) {
    TFormScann form(Drawing, Dir.path(), Client);
    form.show();
    form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    // The source's dialog is shown, with the window as its parent.
    EXPECT_EQ(Fake.EnableUi.ShowUI, TW_BOOL(0xFFFF));
    EXPECT_EQ(PackedValue(Fake.EnableUi.hParent), static_cast<TW_HANDLE>(form.PostTarget()));
    ASSERT_EQ(Fake.OneValues.size(), 1u);
    EXPECT_EQ(PackedValue(Fake.OneValues[0].second.Item), TW_UINT32(TWSX_NATIVE));
    auto* preview = form.findChild<QLabel*>(QStringLiteral("Image1"));
    WaitUntil([&] { return !preview->pixmap().isNull(); });
    EXPECT_EQ(Fake.LastEvent.Message, 4711u);
    ASSERT_EQ(preview->pixmap().size(), QSize(60, 40));
    EXPECT_EQ(form.Picture().pixel(5, 9), qRgb(5, 9, 100));
    EXPECT_EQ(form.PictureDpi(), 300);
    EXPECT_FALSE(Client.SourceOpen());
    EXPECT_TRUE(Client.ManagerOpen());
    form.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
    EXPECT_TRUE(Ui.Messages().empty());
    ASSERT_EQ(Drawing.FigureCount(), 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(QFileInfo::exists(Dir.filePath(QStringLiteral("temp/0001.bmp"))));
    EXPECT_TRUE(QFileInfo::exists(Dir.filePath(QStringLiteral("temp/0001.emf"))));
}

TEST_F(ScanFormFake, ScanErrorClosesTheWindow) {
    TFormScann form(Drawing, Dir.path(), Client);
    form.show();
    Fake.Returns[{DAT_IDENTITY, MSG_OPENDS}] = TWRC_FAILURE;
    form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(Ui.Messages().empty());
}

TEST_F(ScanFormFake, OtherButtonsShowTheirErrors) {
    TFormScann form(Drawing, Dir.path(), Client);
    form.show();
    Fake.Returns[{DAT_IDENTITY, MSG_GETDEFAULT}] = TWRC_FAILURE;
    Fake.Condition = TWCC_NODS;
    form.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    form.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
    EXPECT_EQ(Ui.Messages(),
              (std::vector<QString>{
                  QStringLiteral("DSM Error at TWSelectDS:Select Default:\nSource Manager unable to find the specified Source."),
                  QStringLiteral("Es wurde noch kein Bild gescannt.")}));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Drawing.FigureCount(), 0);
}

TEST_F(ScanFormFake, DestructionClosesEverything) {
    {
        TFormScann form(Drawing, Dir.path(), Client);
        Fake.OnEnable = nullptr;
        form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        EXPECT_TRUE(Client.SourceEnabled());
        Fake.Calls.clear();
    }
    EXPECT_EQ(Fake.Protocol(), (std::vector<TFakeTriplet>{{false, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS},
                                                          {true, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS},
                                                          {true, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM}}));
    EXPECT_FALSE(Client.ManagerOpen());
}
