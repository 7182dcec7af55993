// Calls to an open source, checked on their way and back, and the events a
// source announces to its application.
#include "support/PackedValue.h"
#include "ManagerSupport.h"

#include <malloc.h>

class AcqmgrForward : public TManagerTestBase {
protected:
    void SetUp() override
    {
        TManagerTestBase::SetUp();
        for (const char* fixture : {"alpha", "beta", "bad_dib", "bad_container"}) Install(fixture);
        FApp = Application("Programm");
        ASSERT_EQ(Connect(FApp, FWindow), TWRC_SUCCESS);
    }

    void Enable(TW_IDENTITY& source)
    {
        TW_USERINTERFACE ui{};
        ui.ShowUI = 0;
        ui.hParent = FWindow.address;
        ASSERT_EQ(Call(&FApp, &source, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui), TWRC_SUCCESS);
    }

    TW_UINT16 HandBack(TW_IDENTITY& source, uint32_t message, void* block, TW_UINT16* answer)
    {
        TW_APPEVENT record{message, block};
        TW_EVENT event{&record, 0xffff};
        const TW_UINT16 result = Call(&FApp, &source, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
        *answer = event.TWMessage;
        return result;
    }

    TW_IDENTITY FApp{};
    TPosted FWindow;
};

TEST_F(AcqmgrForward, AnAnnouncedTransferComesBackAsTheSourcesEvent)
{
    TW_IDENTITY alpha{}, beta{};
    ASSERT_EQ(OpenSource(FApp, alpha, "Alpha Scanner"), TWRC_SUCCESS);
    ASSERT_EQ(OpenSource(FApp, beta, "Beta Scanner"), TWRC_SUCCESS);
    Enable(alpha);
    ASSERT_EQ(FWindow.events.size(), 1u);
    const auto [message, block] = FWindow.events[0];
    ASSERT_NE(block, nullptr);

    // Another source of the same application: not its event, and the block stays.
    TW_UINT16 answer = 0;
    EXPECT_EQ(HandBack(beta, message, block, &answer), TWRC_NOTDSEVENT);
    // The announcing source: MSG_XFERREADY, and the block is used up.
    EXPECT_EQ(HandBack(alpha, message, block, &answer), TWRC_DSEVENT);
    EXPECT_EQ(answer, MSG_XFERREADY);
    EXPECT_EQ(HandBack(alpha, message, block, &answer), TWRC_FAILURE);
    EXPECT_EQ(Condition(&FApp, &alpha), TWCC_BUMMER);

    // A block the manager never handed out is not read.
    char madeUp[20] = {};
    EXPECT_EQ(HandBack(alpha, message, madeUp, &answer), TWRC_FAILURE);
    EXPECT_EQ(Condition(&FApp, &alpha), TWCC_BUMMER);
    // Any other event goes to the source, which does not know it.
    EXPECT_EQ(HandBack(alpha, 0x0200, nullptr, &answer), TWRC_NOTDSEVENT);
    // No event record at all.
    TW_EVENT empty{nullptr, 0};
    EXPECT_EQ(Call(&FApp, &alpha, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &empty), TWRC_FAILURE);
    EXPECT_EQ(Call(&FApp, &alpha, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, nullptr), TWRC_FAILURE);
}

TEST_F(AcqmgrForward, AnotherApplicationsEventIsDropped)
{
    TW_IDENTITY alpha{};
    ASSERT_EQ(OpenSource(FApp, alpha, "Alpha Scanner"), TWRC_SUCCESS);
    Enable(alpha);
    ASSERT_EQ(FWindow.events.size(), 1u);

    TW_IDENTITY other = Application("Anderes");
    TPosted otherWindow;
    ASSERT_EQ(Connect(other, otherWindow), TWRC_SUCCESS);
    TW_IDENTITY beta{};
    ASSERT_EQ(OpenSource(other, beta, "Beta Scanner"), TWRC_SUCCESS);
    TW_APPEVENT record{FWindow.events[0].first, FWindow.events[0].second};
    TW_EVENT event{&record, 0};
    EXPECT_EQ(Call(&other, &beta, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event), TWRC_FAILURE);
    EXPECT_EQ(Condition(&other, &beta), TWCC_BUMMER);
    // It was freed: the owner no longer gets it either.
    TW_UINT16 answer = 0;
    EXPECT_EQ(HandBack(alpha, record.Message, record.Block, &answer), TWRC_FAILURE);
}

TEST_F(AcqmgrForward, ASourceOpenedByAnotherApplicationAnswersSequenceError)
{
    TW_IDENTITY alpha{};
    ASSERT_EQ(OpenSource(FApp, alpha, "Alpha Scanner"), TWRC_SUCCESS);
    TW_IDENTITY other = Application("Anderes");
    TPosted otherWindow;
    ASSERT_EQ(Connect(other, otherWindow), TWRC_SUCCESS);
    // It takes one application at a time.
    TW_IDENTITY second{};
    EXPECT_EQ(OpenSource(other, second, "Alpha Scanner"), TWRC_FAILURE);
    EXPECT_EQ(Condition(&other), TWCC_MAXCONNECTIONS);
    EXPECT_EQ(Condition(&other, &alpha), TWCC_SEQERROR);
    TW_USERINTERFACE ui{};
    EXPECT_EQ(Call(&other, &alpha, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui), TWRC_FAILURE);
    EXPECT_EQ(Call(&other, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &alpha), TWRC_FAILURE);
    EXPECT_EQ(Condition(&other), TWCC_SEQERROR);
    // The first application still has it.
    EXPECT_EQ(Condition(&FApp, &alpha), TWCC_SUCCESS);

    // Disconnecting closes what the application left open: the other may open it now.
    ASSERT_EQ(Call(&FApp, nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, nullptr), TWRC_SUCCESS);
    EXPECT_EQ(OpenSource(other, second, "Alpha Scanner"), TWRC_SUCCESS);
}

TEST_F(AcqmgrForward, TheNativeTransfersBitmapIsChecked)
{
    TW_IDENTITY alpha{}, bad{};
    ASSERT_EQ(OpenSource(FApp, alpha, "Alpha Scanner"), TWRC_SUCCESS);
    TW_HANDLE bitmap = nullptr;
    ASSERT_EQ(Call(&FApp, &alpha, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &bitmap), TWRC_XFERDONE);
    ASSERT_NE(bitmap, nullptr);
    TW_DIBHEADER header{};
    std::memcpy(&header, bitmap, sizeof header);
    EXPECT_EQ(PackedValue(header.biWidth), 4);
    EXPECT_EQ(PackedValue(header.biXPelsPerMeter), 11811);
    std::free(bitmap); // the application frees it

    ASSERT_EQ(OpenSource(FApp, bad, "Bad Bitmap"), TWRC_SUCCESS);
    bitmap = reinterpret_cast<TW_HANDLE>(1);
    EXPECT_EQ(Call(&FApp, &bad, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &bitmap), TWRC_FAILURE);
    EXPECT_EQ(bitmap, nullptr);
    EXPECT_EQ(Condition(&FApp, &bad), TWCC_BUMMER);
    // Reported once; then the source's own condition again.
    EXPECT_EQ(Condition(&FApp, &bad), TWCC_SUCCESS);
    EXPECT_TRUE(LogText().contains("bitmap rows run past the block")) << LogText().constData();
}

TEST_F(AcqmgrForward, CapabilityContainersAreCheckedBothWays)
{
    TW_IDENTITY alpha{}, bad{};
    ASSERT_EQ(OpenSource(FApp, alpha, "Alpha Scanner"), TWRC_SUCCESS);
    ASSERT_EQ(OpenSource(FApp, bad, "Bad Container"), TWRC_SUCCESS);
    TW_CAPABILITY capability{ICAP_XFERMECH, TWON_DONTCARE16, nullptr};
    ASSERT_EQ(Call(&FApp, &alpha, DG_CONTROL, DAT_CAPABILITY, MSG_GET, &capability), TWRC_SUCCESS);
    ASSERT_NE(PackedValue(capability.hContainer), nullptr);
    EXPECT_EQ(capability.ConType, TWON_ONEVALUE);
    std::free(capability.hContainer);

    capability = TW_CAPABILITY{ICAP_XFERMECH, TWON_DONTCARE16, nullptr};
    EXPECT_EQ(Call(&FApp, &bad, DG_CONTROL, DAT_CAPABILITY, MSG_GET, &capability), TWRC_FAILURE);
    EXPECT_EQ(PackedValue(capability.hContainer), nullptr);
    EXPECT_EQ(Condition(&FApp, &bad), TWCC_BUMMER);

    // What the application sets: a sound container passes, others do not.
    struct TCase {
        TW_UINT16 conType;
        TW_UINT16 itemType;
        TW_UINT32 count;
        TW_UINT16 expected;
    } cases[] = {
        {TWON_ONEVALUE, TWTY_UINT16, 0, TWRC_SUCCESS},
        {TWON_ONEVALUE, 0x77, 0, TWRC_FAILURE},           // no such item type
        {TWON_ENUMERATION, TWTY_UINT16, 2, TWRC_SUCCESS},
        {TWON_ENUMERATION, TWTY_UINT16, 1000000, TWRC_FAILURE}, // more items than the block holds
        {TWON_ARRAY, TWTY_UINT32, 3, TWRC_SUCCESS},
        {42, TWTY_UINT16, 0, TWRC_FAILURE},               // no such container
    };
    for (const TCase& test : cases) {
        auto* block = static_cast<unsigned char*>(std::calloc(1, 64));
        std::memcpy(block, &test.itemType, 2);
        std::memcpy(block + 2, &test.count, 4);
        TW_CAPABILITY set{ICAP_PIXELTYPE, test.conType, block};
        EXPECT_EQ(Call(&FApp, &alpha, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &set), test.expected)
            << test.conType << " " << test.count;
        if (test.expected == TWRC_FAILURE) {
            EXPECT_EQ(Condition(&FApp, &alpha), TWCC_BADVALUE);
        }
        std::free(block);
    }
    TW_CAPABILITY none{ICAP_PIXELTYPE, TWON_ONEVALUE, nullptr};
    EXPECT_EQ(Call(&FApp, &alpha, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &none), TWRC_FAILURE);
}

TEST_F(AcqmgrForward, PendingTransfersPassThrough)
{
    TW_IDENTITY alpha{};
    ASSERT_EQ(OpenSource(FApp, alpha, "Alpha Scanner"), TWRC_SUCCESS);
    Enable(alpha); // the fixture has two transfers waiting then
    TW_PENDINGXFERS pending{};
    ASSERT_EQ(Call(&FApp, &alpha, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending), TWRC_SUCCESS);
    EXPECT_EQ(PackedValue(pending.Count), 1);
    ASSERT_EQ(Call(&FApp, &alpha, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending), TWRC_SUCCESS);
    EXPECT_EQ(PackedValue(pending.Count), 0);
}

namespace {

// What the application's post function saw when it called the manager back
// from inside the running call.
struct TNestedProbe {
    DSMENTRYPROC entry = nullptr;
    TW_IDENTITY* app = nullptr;
    TW_IDENTITY* source = nullptr;
    TW_UINT16 processEvent = 0xffff;
    TW_UINT16 otherCall = 0xffff;
    TW_UINT16 condition = 0xffff;
    int posts = 0;
};

void NestedPost(void* context, uint32_t message, void* block)
{
    auto* probe = static_cast<TNestedProbe*>(context);
    ++probe->posts;
    TW_APPEVENT record{message, block};
    TW_EVENT event{&record, 0};
    probe->processEvent = probe->entry(probe->app, probe->source, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
    TW_IDENTITY first{};
    probe->otherCall = probe->entry(probe->app, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &first);
}

} // namespace

TEST_F(AcqmgrForward, NestedCallsOnTheSameThreadAreRefused)
{
    TW_IDENTITY app = Application("Verschachtelt");
    TNestedProbe probe;
    TW_POSTTARGET target{&NestedPost, &probe};
    TW_POSTTARGET* address = &target;
    ASSERT_EQ(Call(&app, nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &address), TWRC_SUCCESS);
    TW_IDENTITY beta{};
    ASSERT_EQ(OpenSource(app, beta, "Beta Scanner"), TWRC_SUCCESS);
    probe.entry = Entry();
    probe.app = &app;
    probe.source = &beta;
    TW_USERINTERFACE ui{};
    // The source's announcement goes through (it calls back its application) ...
    ASSERT_EQ(Call(&app, &beta, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui), TWRC_SUCCESS);
    ASSERT_EQ(probe.posts, 1);
    // ... an event handed back from inside is not the source's, and any other call is refused.
    EXPECT_EQ(probe.processEvent, TWRC_NOTDSEVENT);
    EXPECT_EQ(probe.otherCall, TWRC_FAILURE);
    EXPECT_EQ(Condition(&app), TWCC_SEQERROR);
    EXPECT_TRUE(LogText().contains("Nested Call Blocked"));
    EXPECT_TRUE(LogText().contains("Nested Call From Source Allowed"));
}
