// Capability negotiation and the image layout of the virtual scanner.
#include "support/PackedValue.h"
#include "twaindsm/sources/SourceHarness.h"

#include <cmath>
#include <cstring>

using namespace sourcetest;

namespace {

// Each test starts with the virtual source already opened (state 4), where capabilities can be
// read and set.
class VirtualCapability : public SourceFixture {
protected:
    VirtualCapability() : SourceFixture(KELDRA_VIRTUAL_DS) {}
    void SetUp() override
    {
        SourceFixture::SetUp();
        // ASSERT in SetUp stops the test if opening fails, so no test body runs against a closed
        // source.
        ASSERT_EQ(Source().Open(), TWRC_SUCCESS);
    }

    // MSG_GET's container, freed by the caller with free.
    TW_CAPABILITY Get(TW_UINT16 id)
    {
        // The source allocates the container. TWON_DONTCARE16 leaves the container type to the
        // source, and the null handle gives it nothing of the caller's to replace.
        TW_CAPABILITY cap{id, TWON_DONTCARE16, nullptr};
        // EXPECT and not ASSERT, because gtest's ASSERT can only be used in functions returning
        // void. On failure the returned hContainer may be left null.
        EXPECT_EQ(Source().Call(DG_CONTROL, DAT_CAPABILITY, MSG_GET, &cap), TWRC_SUCCESS);
        return cap;
    }
};

// Packs a real number as the 32-bit item the source reports for TWTY_FIX32, so expected values
// compare directly with the second member of what Current returns.
TW_UINT32 CapFix(double value)
{
    return acq::Fix32Item(value);
}

TEST_F(VirtualCapability, CurrentAndDefaultValues)
{
    // One row per capability: the item type and item that both current and default must report.
    const struct {
        TW_UINT16 cap;
        TW_UINT16 type;
        TW_UINT32 item;
    } cases[] = {
        {CAP_XFERCOUNT, TWTY_INT16, 1},
        {ICAP_XFERMECH, TWTY_UINT16, TWSX_NATIVE},
        {ICAP_PIXELTYPE, TWTY_UINT16, TWPT_RGB},
        {ICAP_UNITS, TWTY_UINT16, TWUN_INCHES},
        {ICAP_XRESOLUTION, TWTY_FIX32, CapFix(150)},
        {ICAP_YRESOLUTION, TWTY_FIX32, CapFix(150)},
        {ICAP_PHYSICALWIDTH, TWTY_FIX32, CapFix(210 / 25.4)},
        {ICAP_PHYSICALHEIGHT, TWTY_FIX32, CapFix(297 / 25.4)},
        {CAP_UICONTROLLABLE, TWTY_BOOL, 1},
    };
    // Nothing has been set yet, so current and default agree. For example, the physical width is
    // 210 mm, which is 210 / 25.4 ≈ 8.268 inches because the units are inches.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "capability " << c.cap);
        for (const TW_UINT16 msg : {MSG_GETCURRENT, MSG_GETDEFAULT}) {
            // first is the item type and second the item widened to 32 bits. Both messages are
            // checked for every capability.
            const auto value = Source().Current(c.cap, msg);
            ASSERT_TRUE(value);
            EXPECT_EQ(value->first, c.type);
            EXPECT_EQ(value->second, c.item);
        }
    }
}

TEST_F(VirtualCapability, GetOffersTheChoices)
{
    // Pixel type comes as an enumeration of exactly three items, with current and default both at
    // index 2.
    TW_CAPABILITY cap = Get(ICAP_PIXELTYPE);
    ASSERT_EQ(cap.ConType, TWON_ENUMERATION);
    // The returned block is checked against its allocated size before any field of the list is
    // read.
    ASSERT_TRUE(acq::CheckContainer(cap.ConType, cap.hContainer, acq::BlockSize(cap.hContainer)));
    const auto* list = static_cast<const TW_ENUMERATION*>(cap.hContainer);
    EXPECT_EQ(list->ItemType, TWTY_UINT16);
    ASSERT_EQ(PackedValue(list->NumItems), 3u);
    TW_UINT16 items[3];
    // The items are copied out of ItemList with memcpy rather than read through a cast of that
    // field.
    std::memcpy(items, list->ItemList, sizeof items);
    EXPECT_EQ(items[0], TWPT_BW);
    EXPECT_EQ(items[1], TWPT_GRAY);
    EXPECT_EQ(items[2], TWPT_RGB);
    // Index 2 is TWPT_RGB in the list just read, which matches the default in
    // CurrentAndDefaultValues.
    EXPECT_EQ(PackedValue(list->CurrentIndex), 2u);
    EXPECT_EQ(PackedValue(list->DefaultIndex), 2u);
    std::free(cap.hContainer);

    // Resolution is a range from 25 to 1200 in steps of 1, so 1200 − 25 + 1 = 1176 values are
    // allowed.
    cap = Get(ICAP_XRESOLUTION);
    ASSERT_EQ(cap.ConType, TWON_RANGE);
    const auto* range = static_cast<const TW_RANGE*>(cap.hContainer);
    EXPECT_EQ(range->ItemType, TWTY_FIX32);
    EXPECT_EQ(PackedValue(range->MinValue), CapFix(25));
    EXPECT_EQ(PackedValue(range->MaxValue), CapFix(1200));
    EXPECT_EQ(PackedValue(range->StepSize), CapFix(1));
    EXPECT_EQ(PackedValue(range->DefaultValue), CapFix(150));
    EXPECT_EQ(PackedValue(range->CurrentValue), CapFix(150));
    std::free(cap.hContainer);

    cap = Get(CAP_SUPPORTEDCAPS);
    ASSERT_EQ(cap.ConType, TWON_ARRAY);
    ASSERT_TRUE(acq::CheckContainer(cap.ConType, cap.hContainer, acq::BlockSize(cap.hContainer)));
    const auto* array = static_cast<const TW_ARRAY*>(cap.hContainer);
    EXPECT_EQ(array->ItemType, TWTY_UINT16);
    // NumItems sizes the vector, and size() * 2 is the byte count, at two bytes per TW_UINT16
    // item.
    std::vector<TW_UINT16> supported(array->NumItems);
    std::memcpy(supported.data(), array->ItemList, supported.size() * 2);
    // Ten capabilities, CAP_SUPPORTEDCAPS among them. UnorderedElementsAre does not check their
    // order.
    EXPECT_THAT(supported, testing::UnorderedElementsAre(CAP_XFERCOUNT, ICAP_XFERMECH, ICAP_PIXELTYPE, ICAP_UNITS,
                                                         ICAP_XRESOLUTION, ICAP_YRESOLUTION, ICAP_PHYSICALWIDTH,
                                                         ICAP_PHYSICALHEIGHT, CAP_SUPPORTEDCAPS, CAP_UICONTROLLABLE));
    std::free(cap.hContainer);
}

TEST_F(VirtualCapability, SetChecksEveryValue)
{
    // Each row gives the value sent, the return code and condition expected, and the current value
    // expected after the set.
    const struct {
        TW_UINT16 cap;
        TW_UINT16 type;
        TW_UINT32 item;
        TW_UINT16 rc;
        TW_UINT16 cc;
        TW_UINT32 current; // afterwards
    } cases[] = {
        {CAP_XFERCOUNT, TWTY_INT16, 2, TWRC_SUCCESS, TWCC_SUCCESS, 2},
        {CAP_XFERCOUNT, TWTY_INT16, 0xffff, TWRC_SUCCESS, TWCC_SUCCESS, 0xffff},
        {CAP_XFERCOUNT, TWTY_INT16, 0, TWRC_FAILURE, TWCC_BADVALUE, 1},
        {CAP_XFERCOUNT, TWTY_INT16, 0xfffe, TWRC_FAILURE, TWCC_BADVALUE, 1},
        {ICAP_PIXELTYPE, TWTY_UINT16, TWPT_GRAY, TWRC_SUCCESS, TWCC_SUCCESS, TWPT_GRAY},
        {ICAP_PIXELTYPE, TWTY_UINT16, TWPT_BW, TWRC_SUCCESS, TWCC_SUCCESS, TWPT_BW},
        {ICAP_PIXELTYPE, TWTY_UINT16, 3, TWRC_FAILURE, TWCC_BADVALUE, TWPT_RGB},
        {ICAP_XFERMECH, TWTY_UINT16, TWSX_NATIVE, TWRC_SUCCESS, TWCC_SUCCESS, TWSX_NATIVE},
        {ICAP_XFERMECH, TWTY_UINT16, TWSX_MEMORY, TWRC_FAILURE, TWCC_BADVALUE, TWSX_NATIVE},
        {ICAP_XFERMECH, TWTY_UINT16, TWSX_FILE, TWRC_FAILURE, TWCC_BADVALUE, TWSX_NATIVE},
        {ICAP_UNITS, TWTY_UINT16, 1, TWRC_FAILURE, TWCC_BADVALUE, TWUN_INCHES},
        {ICAP_XRESOLUTION, TWTY_FIX32, CapFix(300), TWRC_SUCCESS, TWCC_SUCCESS, CapFix(300)},
        {ICAP_YRESOLUTION, TWTY_FIX32, CapFix(25), TWRC_SUCCESS, TWCC_SUCCESS, CapFix(25)},
        {ICAP_XRESOLUTION, TWTY_FIX32, CapFix(1200), TWRC_SUCCESS, TWCC_SUCCESS, CapFix(1200)},
        {ICAP_XRESOLUTION, TWTY_FIX32, CapFix(300.5), TWRC_CHECKSTATUS, TWCC_SUCCESS, CapFix(301)},
        {ICAP_XRESOLUTION, TWTY_FIX32, CapFix(24), TWRC_FAILURE, TWCC_BADVALUE, CapFix(150)},
        {ICAP_XRESOLUTION, TWTY_FIX32, CapFix(1201), TWRC_FAILURE, TWCC_BADVALUE, CapFix(150)},
        {ICAP_XRESOLUTION, TWTY_FIX32, CapFix(-300), TWRC_FAILURE, TWCC_BADVALUE, CapFix(150)},
        {ICAP_XRESOLUTION, TWTY_UINT16, 300, TWRC_FAILURE, TWCC_BADVALUE, CapFix(150)},
        {ICAP_PHYSICALWIDTH, TWTY_FIX32, CapFix(5), TWRC_FAILURE, TWCC_BADVALUE, CapFix(210 / 25.4)},
        {CAP_UICONTROLLABLE, TWTY_BOOL, 0, TWRC_FAILURE, TWCC_BADVALUE, 1},
    };
    // Rows do not depend on each other: the MSG_RESET at the end of each iteration restores the
    // default. That is why refused rows expect 1, TWPT_RGB or 150 instead of the previous row's
    // value.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "capability " << c.cap << " item " << c.item);
        // Worked cases: 0xffff is −1 as TW_INT16 and is accepted, while 0 and 0xfffe (−2) are
        // refused. 300.5 lies between steps of 1, so it is accepted with TWRC_CHECKSTATUS and
        // stored as 301. 24 and 1201 fall outside 25 to 1200.
        EXPECT_EQ(Source().SetOne(c.cap, c.type, c.item), c.rc);
        EXPECT_EQ(Source().Condition(), c.cc);
        const auto value = Source().Current(c.cap);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->second, c.current);
        // The resolution is one across and down.
        if (c.cap == ICAP_XRESOLUTION || c.cap == ICAP_YRESOLUTION) {
            // Setting either axis moves the other to the same value, and a refused set leaves both
            // at their default.
            const auto other = Source().Current(c.cap == ICAP_XRESOLUTION ? ICAP_YRESOLUTION : ICAP_XRESOLUTION);
            ASSERT_TRUE(other);
            EXPECT_EQ(other->second, c.current);
        }
        // MSG_RESET gives back the default and returns it.
        TW_CAPABILITY cap{c.cap, TWON_DONTCARE16, nullptr};
        // MSG_RESET answers with a one-value container that the caller must free.
        ASSERT_EQ(Source().Call(DG_CONTROL, DAT_CAPABILITY, MSG_RESET, &cap), TWRC_SUCCESS);
        ASSERT_EQ(cap.ConType, TWON_ONEVALUE);
        const auto reset = static_cast<const TW_ONEVALUE*>(cap.hContainer)->Item;
        std::free(cap.hContainer);
        // The item returned by the reset must equal both the default and the new current value.
        EXPECT_EQ(reset, Source().Current(c.cap, MSG_GETDEFAULT)->second);
        EXPECT_EQ(Source().Current(c.cap)->second, reset);
    }
}

TEST_F(VirtualCapability, SetTakesTheCurrentItemOfAList)
{
    // Current index 1 selects TWPT_GRAY out of {RGB, GRAY}. The set takes that current item, not
    // the whole list.
    TW_CAPABILITY cap{ICAP_PIXELTYPE, TWON_ENUMERATION, acq::MakeEnumeration(TWTY_UINT16, {TWPT_RGB, TWPT_GRAY}, 1, 0)};
    EXPECT_EQ(Source().Call(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &cap), TWRC_SUCCESS);
    // The caller still owns the container it sent and frees it after the call.
    std::free(cap.hContainer);
    EXPECT_EQ(Source().Current(ICAP_PIXELTYPE)->second, TW_UINT32(TWPT_GRAY));
}

TEST_F(VirtualCapability, BrokenContainersAreBadValues)
{
    // Each container is broken in one way, and each must be refused with TWCC_BADVALUE.
    std::vector<TW_CAPABILITY> cases;
    cases.push_back({ICAP_PIXELTYPE, TWON_ONEVALUE, nullptr});
    // 99 is not a container type.
    cases.push_back({ICAP_PIXELTYPE, 99, acq::MakeOneValue(TWTY_UINT16, TWPT_GRAY)});
    // 0x55 is not an item type.
    cases.push_back({ICAP_PIXELTYPE, TWON_ONEVALUE, acq::MakeOneValue(0x55, TWPT_GRAY)});
    // A string item type for a numeric capability.
    cases.push_back({ICAP_PIXELTYPE, TWON_ONEVALUE, acq::MakeOneValue(TWTY_STR32, TWPT_GRAY)});
    // An array is not accepted as a value to set.
    cases.push_back({ICAP_PIXELTYPE, TWON_ARRAY, acq::MakeArray(TWTY_UINT16, {TWPT_GRAY})});
    // An index past the items, and an empty list.
    cases.push_back({ICAP_PIXELTYPE, TWON_ENUMERATION, acq::MakeEnumeration(TWTY_UINT16, {TWPT_GRAY}, 5, 0)});
    cases.push_back({ICAP_PIXELTYPE, TWON_ENUMERATION, acq::MakeEnumeration(TWTY_UINT16, {}, 0, 0)});
    // More items than the block holds.
    {
        auto* list = static_cast<TW_ENUMERATION*>(acq::MakeEnumeration(TWTY_UINT16, {TWPT_GRAY}, 0, 0));
        // NumItems claims a million items in a block built for one, so the source has to check the
        // block size before it reads the items.
        list->NumItems = 1000000;
        cases.push_back({ICAP_PIXELTYPE, TWON_ENUMERATION, list});
    }
    // A block shorter than the container it claims to be.
    cases.push_back({ICAP_XRESOLUTION, TWON_RANGE, std::calloc(1, 4)});
    for (TW_CAPABILITY& cap : cases) {
        SCOPED_TRACE(testing::Message() << "container type " << cap.ConType);
        EXPECT_EQ(Source().Call(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &cap), TWRC_FAILURE);
        EXPECT_EQ(Source().Condition(), TWCC_BADVALUE);
        // Every container is freed by the caller, including the null one, since std::free of null
        // does nothing.
        std::free(cap.hContainer);
    }
    // After all the refusals, both capabilities still hold their defaults.
    EXPECT_EQ(Source().Current(ICAP_PIXELTYPE)->second, TW_UINT32(TWPT_RGB));
    EXPECT_EQ(Source().Current(ICAP_XRESOLUTION)->second, CapFix(150));
}

TEST_F(VirtualCapability, UnknownCapabilitiesAreUnsupported)
{
    // All five capability messages are tried on a capability the source does not list.
    for (const TW_UINT16 msg : {MSG_GET, MSG_GETCURRENT, MSG_GETDEFAULT, MSG_SET, MSG_RESET}) {
        // A container is passed even for the get messages, so the test can see whether the source
        // touches the caller's handle.
        TW_CAPABILITY cap{ICAP_COMPRESSION, TWON_ONEVALUE, acq::MakeOneValue(TWTY_UINT16, 0)};
        void* mine = cap.hContainer;
        EXPECT_EQ(Source().Call(DG_CONTROL, DAT_CAPABILITY, msg, &cap), TWRC_FAILURE);
        EXPECT_EQ(Source().Condition(), TWCC_CAPUNSUPPORTED);
        // The handle is unchanged, so the source neither replaced nor freed it, and freeing mine
        // once is correct.
        EXPECT_EQ(PackedValue(cap.hContainer), mine);
        std::free(mine);
    }
}

TEST_F(VirtualCapability, SettingsHoldStillOnceEnabled)
{
    // Enabling without the dialog announces the transfer at once and leaves the source in state 6,
    // where MSG_SET is a sequence error.
    ASSERT_EQ(Source().Enable(false), TWRC_SUCCESS);
    EXPECT_EQ(Source().SetOne(ICAP_XRESOLUTION, TWTY_FIX32, CapFix(300)), TWRC_FAILURE);
    EXPECT_EQ(Source().Condition(), TWCC_SEQERROR);
    EXPECT_EQ(Source().Current(ICAP_XRESOLUTION)->second, CapFix(150));
}

// Converts inches to millimetres at 25.4 mm per inch. For example, 8.2677 inches gives 210 mm.
double FrameMm(TW_FIX32 value)
{
    return acq::FromFix32(value) * 25.4;
}

TEST_F(VirtualCapability, ImageLayoutIsTheFrameInInches)
{
    // The default frame is the whole bed, from 0,0 to 210 × 297 mm.
    TW_FRAME frame = Source().Frame();
    EXPECT_EQ(acq::FromFix32(frame.Left), 0);
    EXPECT_EQ(acq::FromFix32(frame.Top), 0);
    EXPECT_NEAR(FrameMm(frame.Right), 210, 0.001);
    EXPECT_NEAR(FrameMm(frame.Bottom), 297, 0.001);

    ASSERT_EQ(Source().SetFrameMm(10, 20, 110, 220), TWRC_SUCCESS);
    frame = Source().Frame();
    EXPECT_NEAR(FrameMm(frame.Left), 10, 0.001);
    EXPECT_NEAR(FrameMm(frame.Top), 20, 0.001);
    EXPECT_NEAR(FrameMm(frame.Right), 110, 0.001);
    EXPECT_NEAR(FrameMm(frame.Bottom), 220, 0.001);

    // Beyond the bed: clipped, and the frame used is returned.
    TW_IMAGELAYOUT layout{};
    // The TW_FRAME order is Left, Top, Right, Bottom, in inches. Left −1 is clipped to 0 and Right
    // 20 (508 mm) to 210 mm, while Top 1 and Bottom 2 lie inside the bed and are kept.
    layout.Frame = {acq::ToFix32(-1), acq::ToFix32(1), acq::ToFix32(20), acq::ToFix32(2)};
    // TWRC_CHECKSTATUS reports that the frame was changed, and the frame actually used is written
    // back into layout.
    EXPECT_EQ(Source().Call(DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, &layout), TWRC_CHECKSTATUS);
    EXPECT_EQ(acq::FromFix32(layout.Frame.Left), 0);
    EXPECT_NEAR(FrameMm(layout.Frame.Right), 210, 0.001);
    EXPECT_EQ(acq::FromFix32(Source().Frame().Left), 0);

    // An empty frame is refused and changes nothing.
    for (const auto& empty : {std::array{50.0, 20.0, 50.0, 100.0}, std::array{60.0, 20.0, 40.0, 100.0},
                              std::array{10.0, 300.0, 40.0, 400.0}}) {
        EXPECT_EQ(Source().SetFrameMm(empty[0], empty[1], empty[2], empty[3]), TWRC_FAILURE);
        EXPECT_EQ(Source().Condition(), TWCC_BADVALUE);
    }
    // Top is still the 1 inch left by the clipped frame, which shows the refusals changed nothing.
    EXPECT_EQ(acq::FromFix32(Source().Frame().Top), 1);

    // MSG_RESET writes the default frame into layout and also makes it current.
    ASSERT_EQ(Source().Call(DG_IMAGE, DAT_IMAGELAYOUT, MSG_RESET, &layout), TWRC_SUCCESS);
    EXPECT_NEAR(FrameMm(layout.Frame.Bottom), 297, 0.001);
    EXPECT_EQ(acq::FromFix32(Source().Frame().Top), 0);
}

} // namespace
