// The scanner client's protocol state against a stand-in for the manager:
// preconditions, the triplets each operation sends, how failures become
// errors, and what a posted event sets off.
#include "support/PackedValue.h"
#include "FakeManager.h"

#include "scan/Twain.h"

#include <gtest/gtest.h>

namespace {

class TwainClient : public ::testing::Test {
protected:
    // FScope is declared last, so it is constructed from Fake after the other members are built.
    // SetEntryForTests sends every manager call to FakeManagerEntry instead of a loaded library.
    TwainClient() : FScope(Fake) { Client.SetEntryForTests(&FakeManagerEntry); }

    // The manager open with `Target` as its window.
    void OpenManager() { Client.OpenDSM(&Target); }
    // The manager must be open before the source; OpenDS alone is refused with "DSM must be open".
    void OpenSource() {
        OpenManager();
        Client.OpenDS();
    }
    // Only an ETwainError is turned into its message. Any other exception passes through, and a
    // call that does not throw gives "(no error)".
    QString ErrorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const ETwainError& error) {
            return error.Message();
        }
        return QStringLiteral("(no error)");
    }

    TFakeManager Fake;
    TTwain Client;
    TW_POSTTARGET Target{};

private:
    TFakeManagerScope FScope;
};

// Manager triplets carry true and are always DG_CONTROL. Source triplets carry false and their own
// group, which lets Protocol() tell which side received a call.
TFakeTriplet Manager(TW_UINT16 dat, TW_UINT16 msg) { return {true, DG_CONTROL, dat, msg}; }
TFakeTriplet Source(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg) { return {false, dg, dat, msg}; }

} // namespace

TEST_F(TwainClient, ApplicationIdentity) {
    OpenManager();
    const TW_IDENTITY& sent = Fake.Origin;
    EXPECT_EQ(sent.Version.MajorNum, 1);
    EXPECT_EQ(sent.Version.MinorNum, 0);
    // Language and Country are compared with the values the client fills in, as they stand.
    EXPECT_EQ(sent.Version.Language, 13);
    EXPECT_EQ(sent.Version.Country, 1);
    EXPECT_EQ(sent.ProtocolMajor, 1);
    EXPECT_EQ(sent.ProtocolMinor, 7);
    // PackedValue reads the field as it is stored in the packed structure, so the comparison does
    // not depend on its alignment.
    EXPECT_EQ(PackedValue(sent.SupportedGroups), TW_UINT32(DG_CONTROL | DG_IMAGE));
    EXPECT_TRUE(acq::IdentityTerminated(sent));
    for (const TW_STR32* text : {&sent.Version.Info, &sent.Manufacturer, &sent.ProductFamily, &sent.ProductName})
        EXPECT_FALSE(acq::TextOf(*text).empty());
    // The manager's Id is kept for the later calls.
    EXPECT_EQ(Client.AppIdentity().Id, 5u);
    // The window is the address of the post target.
    EXPECT_EQ(Fake.OpenDsmWindow, static_cast<TW_HANDLE>(&Target));
}

TEST_F(TwainClient, Preconditions) {
    EXPECT_EQ(ErrorOf([&] { Client.OpenDS(); }), QStringLiteral("DSM must be open"));
    EXPECT_EQ(ErrorOf([&] { Client.CloseDS(); }), QStringLiteral("DSM must be open"));
    EXPECT_EQ(ErrorOf([&] { Client.EnableDS(); }), QStringLiteral("DS must be open"));
    EXPECT_EQ(ErrorOf([&] { Client.DisableDS(); }), QStringLiteral("DS must be open"));
    EXPECT_EQ(ErrorOf([&] { Client.SelectDS(); }), QStringLiteral("DSM must be open"));
    OpenSource();
    // Selecting is refused while a source is open, and closing the manager is refused too. The
    // manager stays open after that refusal.
    EXPECT_EQ(ErrorOf([&] { Client.SelectDS(); }), QStringLiteral("Source must not be open"));
    EXPECT_EQ(ErrorOf([&] { Client.CloseDSM(); }),
              QStringLiteral("Cannot Close Source Manager: A Source is Currently Open"));
    EXPECT_TRUE(Client.ManagerOpen());
    // None of the refused operations reached the manager.
    EXPECT_EQ(Fake.Protocol(), (std::vector<TFakeTriplet>{Manager(DAT_PARENT, MSG_OPENDSM),
                                                          Manager(DAT_IDENTITY, MSG_OPENDS)}));
}

// Repeating an operation in the state it already produced sends nothing, so each triplet appears
// exactly once in order. Closing the manager also unloads the library.
TEST_F(TwainClient, OperationsAreNoOpsInTheStateTheyMake) {
    OpenSource();
    Client.OpenDSM(&Target);
    Client.OpenDS();
    Client.EnableDS();
    Client.EnableDS();
    Client.DisableDS();
    Client.DisableDS();
    Client.CloseDS();
    Client.CloseDS();
    Client.CloseDSM();
    Client.CloseDSM();
    EXPECT_EQ(Fake.Protocol(),
              (std::vector<TFakeTriplet>{Manager(DAT_PARENT, MSG_OPENDSM), Manager(DAT_IDENTITY, MSG_OPENDS),
                                         Source(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS),
                                         Source(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS),
                                         Manager(DAT_IDENTITY, MSG_CLOSEDS), Manager(DAT_PARENT, MSG_CLOSEDSM)}));
    EXPECT_FALSE(Client.LibraryLoaded());
}

TEST_F(TwainClient, EnableShowsTheSourcesDialogWithTheWindow) {
    OpenSource();
    Client.EnableDS(true);
    // ShowUI is the all-ones true value, and the dialog is not modal. Its parent is the same
    // post-target address the manager got as its window.
    EXPECT_EQ(Fake.EnableUi.ShowUI, TW_BOOL(0xFFFF));
    EXPECT_EQ(Fake.EnableUi.ModalUI, 0);
    EXPECT_EQ(PackedValue(Fake.EnableUi.hParent), static_cast<TW_HANDLE>(&Target));
}

TEST_F(TwainClient, WithoutAChoiceTheDefaultSourceIsOpenedEachTime) {
    OpenSource();
    // With nothing chosen, the request carries Id 0 and an empty product name, so the manager
    // picks its default. The answer, Id 77, is kept only as the opened source. Reopening sends Id
    // 0 again instead of reusing 77.
    EXPECT_EQ(Fake.OpenDsIdentity.Id, 0u);
    EXPECT_EQ(acq::TextOf(Fake.OpenDsIdentity.ProductName), "");
    EXPECT_EQ(Client.OpenedSource().Id, 77u);
    EXPECT_EQ(Client.ChosenSource().Id, 0u);
    Client.CloseDS();
    Client.OpenDS();
    EXPECT_EQ(Fake.OpenDsIdentity.Id, 0u);
}

TEST_F(TwainClient, SelectStoresTheChoiceAndCancelKeepsIt) {
    OpenManager();
    Fake.SelectedName = "Scanner A";
    Client.SelectDS();
    EXPECT_EQ(acq::TextOf(Client.ChosenSource().ProductName), "Scanner A");
    // SelectDS first asks for the default and then shows the user dialog.
    EXPECT_EQ(Fake.Protocol(), (std::vector<TFakeTriplet>{Manager(DAT_PARENT, MSG_OPENDSM),
                                                          Manager(DAT_IDENTITY, MSG_GETDEFAULT),
                                                          Manager(DAT_IDENTITY, MSG_USERSELECT)}));
    // Cancelling the select dialog keeps the previous choice.
    Fake.SelectedName = "Scanner B";
    Fake.Returns[{DAT_IDENTITY, MSG_USERSELECT}] = TWRC_CANCEL;
    Client.SelectDS();
    EXPECT_EQ(acq::TextOf(Client.ChosenSource().ProductName), "Scanner A");
    // The choice is what the source is opened with.
    Client.OpenDS();
    EXPECT_EQ(acq::TextOf(Fake.OpenDsIdentity.ProductName), "Scanner A");
    // The opened identity is the chosen one as the fake filled it in, Id 9 included.
    EXPECT_EQ(Fake.OpenDsIdentity.Id, 9u);
}

TEST_F(TwainClient, SelectFailures) {
    OpenManager();
    // If the user dialog fails, the error names the "User Select" step and ends with the condition
    // text.
    Fake.Returns[{DAT_IDENTITY, MSG_USERSELECT}] = TWRC_FAILURE;
    Fake.Condition = TWCC_NODS;
    EXPECT_EQ(ErrorOf([&] { Client.SelectDS(); }),
              QStringLiteral("DSM Error at TWSelectDS:User Select:\rSource Manager unable to find the specified Source."));
    // If the default cannot be had, the "Select Default" step is reported, and the choice stays
    // empty.
    Fake.Returns[{DAT_IDENTITY, MSG_GETDEFAULT}] = TWRC_FAILURE;
    EXPECT_EQ(ErrorOf([&] { Client.SelectDS(); }),
              QStringLiteral("DSM Error at TWSelectDS:Select Default:\rSource Manager unable to find the specified "
                             "Source."));
    EXPECT_EQ(Client.ChosenSource().Id, 0u);
}

TEST_F(TwainClient, FailuresBecomeErrorsWithTheCondition) {
    // A manager call: the manager's status.
    OpenManager();
    Fake.Returns[{DAT_IDENTITY, MSG_OPENDS}] = TWRC_FAILURE;
    Fake.Condition = TWCC_BADVALUE;
    EXPECT_EQ(ErrorOf([&] { Client.OpenDS(); }), QStringLiteral("DSM Error at TWOpenDS:\rData parameter out of supported range."));
    // After a failed manager call, the client asks the manager for its status, which is the last
    // call made.
    EXPECT_EQ(Fake.Calls.back(), Manager(DAT_STATUS, MSG_GET));
    EXPECT_FALSE(Client.SourceOpen());
    // A source call: the source's status.
    Fake.Returns.clear();
    // With the returns cleared, every triplet succeeds again, so the source can be opened for the
    // next part.
    Client.OpenDS();
    Fake.Returns[{DAT_USERINTERFACE, MSG_ENABLEDS}] = TWRC_FAILURE;
    Fake.Condition = TWCC_SEQERROR;
    EXPECT_EQ(ErrorOf([&] { Client.EnableDS(); }),
              QStringLiteral("DS Error at TWEnableDS:\rIllegal operation for current Source Manager\rSource state."));
    // After a failed source call, the status is asked of the source and not of the manager.
    EXPECT_EQ(Fake.Calls.back(), Source(DG_CONTROL, DAT_STATUS, MSG_GET));
    EXPECT_FALSE(Client.SourceEnabled());
    // The status cannot be had.
    Fake.StatusFails = true;
    // The ENABLEDS failure is still set; only the status query fails now.
    EXPECT_EQ(ErrorOf([&] { Client.EnableDS(); }), QStringLiteral("Can't get Status"));
    // Any other code is named.
    Fake.Returns[{DAT_USERINTERFACE, MSG_ENABLEDS}] = TWRC_CHECKSTATUS;
    // A return code that is neither a failure nor a success is shown as four hex digits:
    // TWRC_CHECKSTATUS gives 0002 and TWRC_ENDOFLIST gives 0007.
    EXPECT_EQ(ErrorOf([&] { Client.EnableDS(); }), QStringLiteral("DSM Call failed in TWEnableDS: Code 0002"));
    Fake.Returns[{DAT_IDENTITY, MSG_CLOSEDS}] = TWRC_ENDOFLIST;
    EXPECT_EQ(ErrorOf([&] { Client.CloseDS(); }), QStringLiteral("DSM Call failed in TWCloseDS: Code 0007"));
}

TEST_F(TwainClient, ManagerThatWillNotOpen) {
    Fake.Returns[{DAT_PARENT, MSG_OPENDSM}] = TWRC_FAILURE;
    Fake.Condition = TWCC_LOWMEMORY;
    EXPECT_EQ(ErrorOf([&] { OpenManager(); }),
              QStringLiteral("DSM Error at TWOpenDSM:\rNot enough memory to complete operation."));
    // A failed open leaves nothing behind: the manager is closed and the library unloaded.
    EXPECT_FALSE(Client.ManagerOpen());
    EXPECT_FALSE(Client.LibraryLoaded());
}

TEST_F(TwainClient, TransferMechanismContainer) {
    OpenSource();
    for (const auto& [mode, mechanism] : {std::pair{0, TWSX_NATIVE}, std::pair{1, TWSX_MEMORY}, std::pair{2, TWSX_FILE},
                                          std::pair{3, TWSX_NATIVE}}) {
        // Mode 0 maps to native, 1 to memory and 2 to file, and any other value, such as 3, falls
        // back to native. Each is sent as a single UINT16 value for ICAP_XFERMECH.
        Client.SetXferMech(mode);
        ASSERT_FALSE(Fake.OneValues.empty());
        const auto& [cap, value] = Fake.OneValues.back();
        EXPECT_EQ(cap, ICAP_XFERMECH);
        EXPECT_EQ(value.ItemType, TWTY_UINT16);
        EXPECT_EQ(PackedValue(value.Item), TW_UINT32(mechanism)) << "mode " << mode;
    }
    EXPECT_EQ(Fake.Calls.back(), Source(DG_CONTROL, DAT_CAPABILITY, MSG_SET));
    Fake.Returns[{DAT_CAPABILITY, MSG_SET}] = TWRC_FAILURE;
    Fake.Condition = TWCC_BADCAP;
    // Only the start is compared because the condition text is long. It shows that the step name
    // "Set Xfer Mech" is used in place of a function name.
    EXPECT_TRUE(ErrorOf([&] { Client.SetXferMech(0); }).startsWith(QStringLiteral("DS Error at Set Xfer Mech:\rCapability not supported by Source or operation (get,\rset)")));
}

TEST_F(TwainClient, ResolutionIsSetAcrossAndDown) {
    OpenSource();
    Client.SetResolution(300);
    // The resolution is set twice, first across and then down, each time as a FIX32 value.
    ASSERT_EQ(Fake.OneValues.size(), 2u);
    EXPECT_EQ(Fake.OneValues[0].first, ICAP_XRESOLUTION);
    EXPECT_EQ(Fake.OneValues[1].first, ICAP_YRESOLUTION);
    for (const auto& [cap, value] : Fake.OneValues) {
        EXPECT_EQ(value.ItemType, TWTY_FIX32);
        EXPECT_DOUBLE_EQ(acq::ItemFix32(value.Item), 300.0);
    }
}

TEST_F(TwainClient, TransferWithPendingTransfersAbortsThemBeforeClosing) {
    QImage picture;
    Client.SetTarget(&picture);
    OpenSource();
    Client.EnableDS();
    Fake.MakeBitmap = [] { return FakeScanPage(30, 20, 300); };
    Fake.Pending = 2;
    Fake.Calls.clear();
    int transferred = 0;
    Client.OnTransferred = [&transferred] { ++transferred; };
    // The posted message and its block are passed to the source unchanged. With transfers still
    // pending, the client ends the transfer, resets the rest, then disables and closes the source.
    EXPECT_TRUE(Client.ProcessEvent({1234, reinterpret_cast<void*>(0x10)}));
    EXPECT_EQ(Fake.LastEvent.Message, 1234u);
    EXPECT_EQ(Fake.LastEvent.Block, reinterpret_cast<void*>(0x10));
    EXPECT_EQ(Fake.Protocol(), (std::vector<TFakeTriplet>{
                                   Source(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT),
                                   Source(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET),
                                   Source(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER),
                                   Source(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET),
                                   Source(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS),
                                   Manager(DAT_IDENTITY, MSG_CLOSEDS),
                               }));
    // The handler runs once for the one image fetched, the target receives its pixels, and the
    // page's 300 dpi is kept as LastDpi.
    EXPECT_EQ(transferred, 1);
    EXPECT_EQ(picture.size(), QSize(30, 20));
    EXPECT_EQ(picture.pixel(7, 3), qRgb(7, 3, 100));
    EXPECT_EQ(Client.LastDpi(), 300);
    EXPECT_FALSE(Client.SourceOpen());
    // The manager stays open for the next scan.
    EXPECT_TRUE(Client.ManagerOpen());
}

TEST_F(TwainClient, TransferWithoutPendingTransfersDoesNotReset) {
    OpenSource();
    Client.EnableDS();
    // With no pending transfers there is no RESET. A page without a stated resolution makes
    // LastDpi 180.
    Fake.MakeBitmap = [] { return FakeScanPage(4, 4, 0); };
    Fake.Calls.clear();
    Client.ProcessEvent({1, nullptr});
    EXPECT_EQ(Fake.Protocol(), (std::vector<TFakeTriplet>{
                                   Source(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT),
                                   Source(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET),
                                   Source(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER),
                                   Source(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS),
                                   Manager(DAT_IDENTITY, MSG_CLOSEDS),
                               }));
    // No resolution stated.
    EXPECT_EQ(Client.LastDpi(), 180);
}

TEST_F(TwainClient, FailedTransferStillBringsTheSourceToRest) {
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    Client.SetTarget(&picture);
    OpenSource();
    Client.EnableDS();
    // A bitmap with a header no reader knows.
    Fake.MakeBitmap = [] {
        void* block = FakeScanPage(4, 4, 300);
        // A 16-bit depth in the header makes the bitmap unreadable to the client.
        static_cast<TW_DIBHEADER*>(block)->biBitCount = 16;
        return block;
    };
    Fake.Pending = 1;
    Fake.Calls.clear();
    const QString error = ErrorOf([&] { Client.ProcessEvent({1, nullptr}); });
    // The error is raised only after the source has been brought down. The target keeps its old 2
    // × 2 red picture, LastDpi is 0, and all six triplets were still sent.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Native Transfer: the scanned bitmap is not readable"))) << error.toStdString();
    EXPECT_EQ(picture.size(), QSize(2, 2));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(Client.LastDpi(), 0);
    EXPECT_FALSE(Client.SourceEnabled());
    EXPECT_FALSE(Client.SourceOpen());
    EXPECT_EQ(Fake.Protocol().size(), 6u);
}

TEST_F(TwainClient, TransferFailureAndCancel) {
    OpenSource();
    Client.EnableDS();
    Fake.Returns[{DAT_IMAGENATIVEXFER, MSG_GET}] = TWRC_FAILURE;
    Fake.Condition = TWCC_PAPERJAM;
    // The condition of a failed native transfer is reported as a source error, and the source is
    // closed anyway.
    EXPECT_EQ(ErrorOf([&] { Client.ProcessEvent({1, nullptr}); }),
              QStringLiteral("DS Error at Native Transfer:\rTransfer failed because of a feeder error"));
    EXPECT_FALSE(Client.SourceOpen());
    // A cancelled transfer changes nothing and raises nothing.
    QImage picture;
    Client.SetTarget(&picture);
    Client.OpenDS();
    Client.EnableDS();
    Fake.Returns[{DAT_IMAGENATIVEXFER, MSG_GET}] = TWRC_CANCEL;
    // A cancelled transfer counts as handled. It leaves the target null and still closes the
    // source.
    EXPECT_TRUE(Client.ProcessEvent({1, nullptr}));
    EXPECT_TRUE(picture.isNull());
    EXPECT_FALSE(Client.SourceOpen());
}

TEST_F(TwainClient, CloseRequestsDisableAndClose) {
    // A close request and a close confirmation are treated alike: the source is disabled and
    // closed, and no image is fetched.
    for (const TW_UINT16 message : {TW_UINT16(MSG_CLOSEDSREQ), TW_UINT16(MSG_CLOSEDSOK)}) {
        OpenSource();
        Client.EnableDS();
        Fake.EventMessage = message;
        Fake.Calls.clear();
        EXPECT_TRUE(Client.ProcessEvent({1, nullptr}));
        EXPECT_EQ(Fake.Protocol(), (std::vector<TFakeTriplet>{Source(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT),
                                                              Source(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS),
                                                              Manager(DAT_IDENTITY, MSG_CLOSEDS)}));
        EXPECT_FALSE(Client.SourceOpen());
    }
}

TEST_F(TwainClient, EventsThatAreNotTheSources) {
    // Nothing open: the event is not even passed on.
    EXPECT_FALSE(Client.ProcessEvent({1, nullptr}));
    OpenManager();
    EXPECT_FALSE(Client.ProcessEvent({1, nullptr}));
    EXPECT_EQ(Fake.Protocol().size(), 1u);
    Client.OpenDS();
    Fake.EventMessage = 0;
    // When the source answers that the event is not its own, ProcessEvent returns false and the
    // source stays open.
    Fake.EventReturn = TWRC_NOTDSEVENT;
    EXPECT_FALSE(Client.ProcessEvent({1, nullptr}));
    EXPECT_TRUE(Client.SourceOpen());
}

TEST_F(TwainClient, ShutdownClosesEverythingWhateverFails) {
    OpenSource();
    Client.EnableDS();
    Fake.Returns[{DAT_USERINTERFACE, MSG_DISABLEDS}] = TWRC_FAILURE;
    Fake.Returns[{DAT_IDENTITY, MSG_CLOSEDS}] = TWRC_FAILURE;
    Fake.Calls.clear();
    // Shutdown does not throw even when disable and close fail. It still sends every step down to
    // closing the manager, and it unloads the library.
    Client.Shutdown();
    EXPECT_EQ(Fake.Protocol(), (std::vector<TFakeTriplet>{Source(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS),
                                                          Manager(DAT_IDENTITY, MSG_CLOSEDS),
                                                          Manager(DAT_PARENT, MSG_CLOSEDSM)}));
    EXPECT_FALSE(Client.ManagerOpen());
    EXPECT_FALSE(Client.SourceOpen());
    EXPECT_FALSE(Client.LibraryLoaded());
}

TEST(TwainLibrary, LoadFailures) {
    TTwain client;
    TW_POSTTARGET target{};
    // A path that cannot be loaded fails at OpenDSM with the load message.
    client.SetLibraryPath(QStringLiteral("/nonexistent/libacqmgr_32.so"));
    try {
        client.OpenDSM(&target);
        ADD_FAILURE();
    } catch (const ETwainError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Twain DLL couldn't be loaded"));
    }
    // A library without the entry.
    client.SetLibraryPath(QStringLiteral("libm.so.6"));
    try {
        client.LoadLibrary();
        ADD_FAILURE();
    } catch (const ETwainError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("DSMEntry not found in Twain DLL"));
    }
    EXPECT_FALSE(client.LibraryLoaded());
    EXPECT_FALSE(client.ManagerOpen());
}
