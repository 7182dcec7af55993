// The virtual scanner as a source: its identity, its states and the
// triplets each state allows, the announcements and the pending transfers.
#include "support/PackedValue.h"
#include "twaindsm/sources/SourceHarness.h"

using namespace sourcetest;

namespace {

// Tests start with the source closed (state 3). Each test opens and enables it as it needs.
class VirtualState : public SourceFixture {
protected:
    VirtualState() : SourceFixture(KELDRA_VIRTUAL_DS) {}

    // Open and enabled without a dialog: state 6.
    void ReadyToTransfer(int count)
    {
        ASSERT_EQ(Source().Open(), TWRC_SUCCESS);
        // The transfer count defaults to 1, so only other counts are set. −1 becomes 0xffff, the
        // TW_INT16 −1.
        if (count != 1) {
            ASSERT_EQ(Source().SetOne(CAP_XFERCOUNT, TWTY_INT16, TW_UINT16(count)), TWRC_SUCCESS);
        }
        // Without the dialog, the source announces MSG_XFERREADY at once and moves to state 6.
        ASSERT_EQ(Source().Enable(false), TWRC_SUCCESS);
    }

    TW_UINT16 Transfer()
    {
        TW_HANDLE dib = nullptr;
        const TW_UINT16 rc = Source().Call(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &dib);
        // The image handle is released whatever rc is, and std::free accepts null.
        std::free(dib);
        return rc;
    }

    TW_UINT16 Pending(TW_UINT16 msg, TW_UINT16& count)
    {
        // Count is pre-filled with 0xeeee, so a Count the source never writes shows up instead of
        // passing as 0.
        TW_PENDINGXFERS pending{0xeeee, 0};
        const TW_UINT16 rc = Source().Call(DG_CONTROL, DAT_PENDINGXFERS, msg, &pending);
        // Count is handed back even when the call fails.
        count = pending.Count;
        return rc;
    }
};

TEST_F(VirtualState, IdentityBeforeAndAfterOpening)
{
    TW_IDENTITY identity{};
    // Id is preset to 99. MSG_GET must answer before the source is opened.
    identity.Id = 99;
    ASSERT_EQ(Source().Call(DG_CONTROL, DAT_IDENTITY, MSG_GET, &identity), TWRC_SUCCESS);
    EXPECT_EQ(acq::TextOf(identity.ProductName), "KELDRA Virtueller Scanner");
    EXPECT_EQ(acq::TextOf(identity.Manufacturer), "KELDRA");
    EXPECT_EQ(acq::TextOf(identity.ProductFamily), "Testscanner");
    // Only the control and image groups are listed.
    EXPECT_EQ(PackedValue(identity.SupportedGroups), TW_UINT32(DG_CONTROL | DG_IMAGE));
    EXPECT_EQ(identity.ProtocolMajor, 1);
    EXPECT_EQ(identity.ProtocolMinor, 7);
    EXPECT_TRUE(acq::IdentityTerminated(identity));
    // One device: the list of devices is refused, so the manager asks MSG_GET.
    EXPECT_EQ(Source().Call(DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &identity), TWRC_FAILURE);
    EXPECT_EQ(Source().Condition(), TWCC_BADPROTOCOL);

    ASSERT_EQ(Source().Open(), TWRC_SUCCESS);
    // After opening, the identity carries the id kSourceId.
    const TW_IDENTITY opened = Source().Identity();
    EXPECT_EQ(opened.Id, kSourceId);
    EXPECT_EQ(acq::TextOf(opened.ProductName), "KELDRA Virtueller Scanner");
    // One application at a time.
    EXPECT_EQ(Source().Open(), TWRC_FAILURE);
    EXPECT_EQ(Source().Condition(), TWCC_MAXCONNECTIONS);
}

TEST_F(VirtualState, StatusReportsTheLastConditionOnce)
{
    // 0x7777 is not a DAT the source handles.
    EXPECT_EQ(Source().Call(DG_CONTROL, 0x7777, MSG_GET, nullptr), TWRC_FAILURE);
    EXPECT_EQ(Source().Condition(), TWCC_BADPROTOCOL);
    // The condition is reported once and then cleared to TWCC_SUCCESS.
    EXPECT_EQ(Source().Condition(), TWCC_SUCCESS);
    // DAT_STATUS needs a record to fill, so a null one fails.
    EXPECT_EQ(Source().Call(DG_CONTROL, DAT_STATUS, MSG_GET, nullptr), TWRC_FAILURE);
}

TEST_F(VirtualState, EnableWithoutDialogAnnouncesTransferReadyThroughTheEntryPointHandedOver)
{
    ASSERT_EQ(Source().Open(), TWRC_SUCCESS);
    EXPECT_TRUE(Announced().empty());
    ASSERT_EQ(Source().Enable(false), TWRC_SUCCESS);
    ASSERT_EQ(Announced().size(), 1u);
    const TAnnounced& call = Announced().front();
    EXPECT_EQ(call.origin.Id, kSourceId);
    EXPECT_EQ(acq::TextOf(call.origin.ProductName), "KELDRA Virtueller Scanner");
    EXPECT_EQ(call.dest.Id, TestApplication().Id);
    EXPECT_EQ(acq::TextOf(call.dest.ProductName), "Quelltest");
    EXPECT_EQ(call.dg, TW_UINT32(DG_CONTROL));
    EXPECT_EQ(call.dat, DAT_NULL);
    EXPECT_EQ(call.msg, MSG_XFERREADY);
    // MSG_XFERREADY carries no data record.
    EXPECT_TRUE(call.dataNull);
    // State 6: the transfer is ready, the source cannot be disabled yet.
    TW_USERINTERFACE ui{};
    EXPECT_EQ(Source().Call(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui), TWRC_FAILURE);
    EXPECT_EQ(Source().Condition(), TWCC_SEQERROR);
}

TEST_F(VirtualState, EventsAreNeverTheSourcesOwn)
{
    ASSERT_EQ(Source().Open(), TWRC_SUCCESS);
    TW_APPEVENT appEvent{42, nullptr};
    // TWMessage is preset to 0x1234. The source sets it to 0 because the event is not the
    // source's.
    TW_EVENT event{&appEvent, 0x1234};
    EXPECT_EQ(Source().Call(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event), TWRC_NOTDSEVENT);
    EXPECT_EQ(event.TWMessage, 0);
    // A null event record is refused as a bad value.
    EXPECT_EQ(Source().Call(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, nullptr), TWRC_FAILURE);
    EXPECT_EQ(Source().Condition(), TWCC_BADVALUE);
}

TEST_F(VirtualState, TwoPendingTransfersEndOneByOne)
{
    ReadyToTransfer(2);
    TW_UINT16 count = 0;
    // The count of 2 comes from CAP_XFERCOUNT set in ReadyToTransfer.
    ASSERT_EQ(Pending(MSG_GET, count), TWRC_SUCCESS);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(Transfer(), TWRC_XFERDONE);
    ASSERT_EQ(Pending(MSG_ENDXFER, count), TWRC_SUCCESS);
    EXPECT_EQ(count, 1);
    // Still state 6: the second page transfers without a new announcement.
    ASSERT_EQ(Transfer(), TWRC_XFERDONE);
    ASSERT_EQ(Pending(MSG_ENDXFER, count), TWRC_SUCCESS);
    EXPECT_EQ(count, 0);
    // State 5.
    EXPECT_EQ(Transfer(), TWRC_FAILURE);
    EXPECT_EQ(Source().Condition(), TWCC_SEQERROR);
    TW_USERINTERFACE ui{};
    EXPECT_EQ(Source().Call(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui), TWRC_SUCCESS);
    // The only announcement is the one made on enabling; later pages are not announced again.
    EXPECT_EQ(Announced().size(), 1u);
}

TEST_F(VirtualState, ResetDropsThePendingTransfers)
{
    ReadyToTransfer(2);
    TW_UINT16 count = 0;
    // MSG_RESET drops the count to 0 and the source to state 5. There MSG_ENDXFER is a sequence
    // error, but MSG_GET still answers.
    ASSERT_EQ(Pending(MSG_RESET, count), TWRC_SUCCESS);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Pending(MSG_ENDXFER, count), TWRC_FAILURE);
    EXPECT_EQ(Source().Condition(), TWCC_SEQERROR);
    ASSERT_EQ(Pending(MSG_GET, count), TWRC_SUCCESS);
    EXPECT_EQ(count, 0);
}

TEST_F(VirtualState, AsManyAsTheUserWantsEndsWithTheFlatBedsPage)
{
    ReadyToTransfer(-1);
    TW_UINT16 count = 0;
    ASSERT_EQ(Pending(MSG_GET, count), TWRC_SUCCESS);
    // 0xffff is the transfer count −1 read as a TW_UINT16.
    EXPECT_EQ(count, 0xffff);
    ASSERT_EQ(Transfer(), TWRC_XFERDONE);
    ASSERT_EQ(Pending(MSG_ENDXFER, count), TWRC_SUCCESS);
    // After one page the count is 0, not 0xfffe, since the bed holds one page.
    EXPECT_EQ(count, 0);
}

// Triplets refused in a state: (state to reach, DG, DAT, MSG, condition).
struct TStateCase {
    // The state reached before the triplet: 3 closed, 4 opened, 6 enabled, 7 after one transfer.
    int state;
    TW_UINT32 dg;
    TW_UINT16 dat;
    TW_UINT16 msg;
    // Condition expected after the refusal.
    TW_UINT16 cc;
};

TEST_F(VirtualState, TripletsOutOfTheirStatesAreSequenceErrors)
{
    // TWCC_SEQERROR rows are triplets allowed in some other state. TWCC_BADPROTOCOL rows are
    // triplets the source does not handle at all.
    const TStateCase cases[] = {
        {3, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, TWCC_SEQERROR},
        {3, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, TWCC_SEQERROR},
        {3, DG_CONTROL, DAT_CAPABILITY, MSG_GET, TWCC_SEQERROR},
        {3, DG_IMAGE, DAT_IMAGELAYOUT, MSG_GET, TWCC_SEQERROR},
        {3, DG_CONTROL, DAT_PENDINGXFERS, MSG_GET, TWCC_SEQERROR},
        {4, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, TWCC_SEQERROR},
        {4, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, TWCC_SEQERROR},
        {4, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, TWCC_SEQERROR},
        {4, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, TWCC_SEQERROR},
        {6, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, TWCC_SEQERROR},
        {6, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, TWCC_SEQERROR},
        {6, DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, TWCC_SEQERROR},
        {6, DG_IMAGE, DAT_IMAGELAYOUT, MSG_RESET, TWCC_SEQERROR},
        {6, DG_CONTROL, DAT_CAPABILITY, MSG_SET, TWCC_SEQERROR},
        {6, DG_CONTROL, DAT_CAPABILITY, MSG_RESET, TWCC_SEQERROR},
        {7, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, TWCC_SEQERROR},
        {7, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, TWCC_SEQERROR},
        {4, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDSUIONLY, TWCC_BADPROTOCOL},
        {4, DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, TWCC_BADPROTOCOL},
        {4, DG_IMAGE, DAT_IMAGEFILEXFER, MSG_GET, TWCC_BADPROTOCOL},
        {4, 0x0004, DAT_CAPABILITY, MSG_GET, TWCC_BADPROTOCOL},
        {4, DG_CONTROL, DAT_PENDINGXFERS, MSG_SET, TWCC_BADPROTOCOL},
    };
    for (const TStateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " DAT " << c.dat << " MSG " << c.msg);
        if (c.state >= 4) {
            ASSERT_EQ(Source().Open(), TWRC_SUCCESS);
        }
        if (c.state >= 6) {
            ASSERT_EQ(Source().Enable(false), TWRC_SUCCESS);
        }
        if (c.state >= 7) {
            // After TWRC_XFERDONE the source stays in state 7 until MSG_ENDXFER.
            ASSERT_EQ(Transfer(), TWRC_XFERDONE);
        }
        // Every record is large enough for whatever the triplet reads.
        alignas(8) unsigned char data[512] = {};
        // Used only by the DAT_CAPABILITY rows; every other row gets the zeroed buffer.
        TW_CAPABILITY cap{CAP_XFERCOUNT, TWON_ONEVALUE, acq::MakeOneValue(TWTY_INT16, 1)};
        void* pData = c.dat == DAT_CAPABILITY ? static_cast<void*>(&cap) : data;
        EXPECT_EQ(Source().Call(c.dg, c.dat, c.msg, pData), TWRC_FAILURE);
        EXPECT_EQ(Source().Condition(), c.cc);
        // The container is freed only if the handle is still set after the call.
        if (cap.hContainer) std::free(cap.hContainer);
        // Unwind must bring the source back to closed. The next row asserts that Open succeeds,
        // and a second Open is refused with TWCC_MAXCONNECTIONS.
        Source().Unwind();
    }
}

// Every triplet that reads or fills a record refuses a null one.
TEST_F(VirtualState, NullRecordsAreRefused)
{
    const struct {
        int state;
        TW_UINT32 dg;
        TW_UINT16 dat;
        TW_UINT16 msg;
    } cases[] = {
        {3, DG_CONTROL, DAT_IDENTITY, MSG_GET},       {3, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS},
        {3, DG_CONTROL, DAT_ENTRYPOINT, MSG_SET},     {4, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS},
        {4, DG_CONTROL, DAT_CAPABILITY, MSG_GET},     {4, DG_CONTROL, DAT_CAPABILITY, MSG_SET},
        {4, DG_CONTROL, DAT_PENDINGXFERS, MSG_GET},   {4, DG_IMAGE, DAT_IMAGELAYOUT, MSG_GET},
        {4, DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET},      {6, DG_IMAGE, DAT_IMAGEINFO, MSG_GET},
        {6, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET},  {6, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "DAT " << c.dat << " MSG " << c.msg);
        if (c.state >= 4) {
            ASSERT_EQ(Source().Open(), TWRC_SUCCESS);
        }
        if (c.state >= 6) {
            ASSERT_EQ(Source().Enable(false), TWRC_SUCCESS);
        }
        // A null record must fail with TWCC_BADVALUE, never be read.
        EXPECT_EQ(Source().Call(c.dg, c.dat, c.msg, nullptr), TWRC_FAILURE);
        EXPECT_EQ(Source().Condition(), TWCC_BADVALUE);
        Source().Unwind();
    }
    // Opening needs the application's identity too.
    TW_IDENTITY own = Source().Identity();
    // CallFrom with a null origin sends MSG_OPENDS without an application identity.
    EXPECT_EQ(Source().CallFrom(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &own), TWRC_FAILURE);
    EXPECT_EQ(Source().Condition(), TWCC_BADVALUE);
}

} // namespace
