// Driving a scanner source as the manager does: the .ds loaded with dlopen,
// DS_Entry called with an application's identity, and a stand-in for the
// manager's DSM_Entry that records what the source announces.
#pragma once

#include "support/PackedValue.h"
#include "twaindsm/protocol/Containers.h"
#include "twaindsm/protocol/Dib.h"
#include "twaindsm/protocol/Identity.h"

#include <acqmgr.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sourcetest {

// A copy of one call the source made to the recording entry. Only whether data was null is kept,
// not the data itself.
struct TAnnounced {
    TW_IDENTITY origin{};
    TW_IDENTITY dest{};
    TW_UINT32 dg = 0;
    TW_UINT16 dat = 0;
    TW_UINT16 msg = 0;
    bool dataNull = false;
};

// One process-wide list shared by every test. HandEntryPoint and Unwind empty it.
inline std::vector<TAnnounced>& Announced()
{
    static std::vector<TAnnounced> calls;
    return calls;
}

// Acts as the manager's entry: each call is recorded and TWRC_SUCCESS is returned, whatever the
// call is.
inline TW_UINT16 RecordingDsmEntry(pTW_IDENTITY origin, pTW_IDENTITY dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                                   TW_MEMREF data)
{
    TAnnounced call;
    if (origin) call.origin = *origin;
    if (dest) call.dest = *dest;
    call.dg = dg;
    call.dat = dat;
    call.msg = msg;
    call.dataNull = data == nullptr;
    Announced().push_back(call);
    return TWRC_SUCCESS;
}

inline TW_IDENTITY TestApplication()
{
    TW_IDENTITY app{};
    // Id 3 is the Id the manager would have assigned to the application.
    app.Id = 3;
    app.Version.MajorNum = 1;
    app.ProtocolMajor = 1;
    app.ProtocolMinor = 7;
    app.SupportedGroups = DG_CONTROL | DG_IMAGE;
    acq::SetText(app.Manufacturer, "KELDRA");
    acq::SetText(app.ProductFamily, "Tests");
    acq::SetText(app.ProductName, "Quelltest");
    return app;
}

// The Id the manager would give the opened source.
inline constexpr TW_UINT32 kSourceId = 17;

// A .ds loaded once per test process (it stays loaded, as with the manager).
class TLoadedSource {
public:
    // m_entry stays null if either dlopen or dlsym fails. m_error is filled only when dlopen
    // fails.
    explicit TLoadedSource(const std::string& path)
    {
        m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_handle) m_entry = reinterpret_cast<DSENTRYPROC>(dlsym(m_handle, "DS_Entry"));
        else m_error = dlerror();
    }

    bool Loaded() const { return m_entry != nullptr; }
    const std::string& Error() const { return m_error; }

    TW_UINT16 Call(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data)
    {
        // m_entry is called without a check, so Loaded() must be true first, as
        // SourceFixture::SetUp asserts.
        return m_entry(&m_app, dg, dat, msg, data);
    }
    TW_UINT16 CallFrom(pTW_IDENTITY origin, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data)
    {
        return m_entry(origin, dg, dat, msg, data);
    }

    TW_UINT16 Condition()
    {
        TW_STATUS status{};
        // The value is pre-filled, so 0xbeef comes back if the source leaves ConditionCode
        // untouched.
        status.ConditionCode = 0xbeef;
        EXPECT_EQ(Call(DG_CONTROL, DAT_STATUS, MSG_GET, &status), TWRC_SUCCESS);
        return status.ConditionCode;
    }

    void HandEntryPoint()
    {
        // The source is given RecordingDsmEntry, so its calls to the manager land in Announced.
        // The list is emptied afterwards, so calls made during the handover are not counted.
        TW_ENTRYPOINT entry{sizeof(TW_ENTRYPOINT), &RecordingDsmEntry};
        ASSERT_EQ(Call(DG_CONTROL, DAT_ENTRYPOINT, MSG_SET, &entry), TWRC_SUCCESS);
        Announced().clear();
    }

    TW_IDENTITY Identity()
    {
        TW_IDENTITY identity{};
        EXPECT_EQ(Call(DG_CONTROL, DAT_IDENTITY, MSG_GET, &identity), TWRC_SUCCESS);
        return identity;
    }

    // MSG_OPENDS with identity (the first device's when none is given) and kSourceId.
    TW_UINT16 Open(std::optional<TW_IDENTITY> identity = std::nullopt)
    {
        // With no identity given, the one from the source's MSG_GET is used. The SANE tests show
        // that this names the first device.
        TW_IDENTITY own = identity ? *identity : Identity();
        own.Id = kSourceId;
        return Call(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &own);
    }

    TW_UINT16 Enable(bool showUi)
    {
        TW_USERINTERFACE ui{};
        ui.ShowUI = showUi ? 1 : 0;
        return Call(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui);
    }

    // Back to state 3 from wherever the test left the source.
    void Unwind()
    {
        // The results are ignored: the calls for states the source is not in simply fail. Each
        // step goes down one level, from transfer to enabled to open to closed.
        TW_PENDINGXFERS pending{};
        TW_USERINTERFACE ui{};
        Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
        Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
        Call(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
        Call(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, nullptr);
        Condition();
        Announced().clear();
    }

    // The current value of a capability (MSG_GETCURRENT): item type and item.
    std::optional<std::pair<TW_UINT16, TW_UINT32>> Current(TW_UINT16 id, TW_UINT16 msg = MSG_GETCURRENT)
    {
        // TWON_DONTCARE16 leaves the choice of container type to the source.
        TW_CAPABILITY cap{id, TWON_DONTCARE16, nullptr};
        if (Call(DG_CONTROL, DAT_CAPABILITY, msg, &cap) != TWRC_SUCCESS) return std::nullopt;
        std::optional<std::pair<TW_UINT16, TW_UINT32>> result;
        // Only a one-value answer gives a result. Any other container gives an empty optional even
        // on success, and is freed all the same.
        if (cap.ConType == TWON_ONEVALUE && cap.hContainer) {
            const auto* one = static_cast<const TW_ONEVALUE*>(cap.hContainer);
            result = std::pair{PackedValue(one->ItemType), PackedValue(one->Item)};
        }
        std::free(cap.hContainer);
        return result;
    }

    TW_UINT16 SetOne(TW_UINT16 id, TW_UINT16 itemType, TW_UINT32 item)
    {
        // The container from MakeOneValue is released with std::free after the call.
        TW_CAPABILITY cap{id, TWON_ONEVALUE, acq::MakeOneValue(itemType, item)};
        const TW_UINT16 rc = Call(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &cap);
        std::free(cap.hContainer);
        return rc;
    }

    TW_FRAME Frame()
    {
        TW_IMAGELAYOUT layout{};
        EXPECT_EQ(Call(DG_IMAGE, DAT_IMAGELAYOUT, MSG_GET, &layout), TWRC_SUCCESS);
        return layout.Frame;
    }

    TW_UINT16 SetFrameMm(double left, double top, double right, double bottom)
    {
        TW_IMAGELAYOUT layout{};
        // Millimetres become inches by dividing by 25.4, so 90 mm is 3.543 in.
        layout.Frame = {acq::ToFix32(left / 25.4), acq::ToFix32(top / 25.4), acq::ToFix32(right / 25.4),
                        acq::ToFix32(bottom / 25.4)};
        return Call(DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, &layout);
    }

private:
    void* m_handle = nullptr;
    DSENTRYPROC m_entry = nullptr;
    std::string m_error;
    TW_IDENTITY m_app = TestApplication();
};

// The source file loaded once per process.
inline TLoadedSource& LoadedSource(const std::string& path)
{
    // try_emplace builds a TLoadedSource only the first time a path is asked for. The static map
    // keeps it, and its library, for the rest of the process.
    static std::map<std::string, TLoadedSource> loaded;
    return loaded.try_emplace(path, path).first->second;
}

// One pixel of a checked bitmap, rows counted from the top, as RGB.
struct TDibPixel {
    unsigned r, g, b;
    friend bool operator==(const TDibPixel&, const TDibPixel&) = default;
};

inline TDibPixel PixelAt(const void* dib, const acq::TDibLayout& layout, std::int32_t x, std::int32_t y)
{
    // A bottom-up bitmap stores the last row first, so with height 2, y = 0 is read from stored
    // row 1.
    const auto* row = acq::DibRow(const_cast<void*>(dib), layout, layout.bottomUp ? layout.height - 1 - y : y);
    const auto* palette = static_cast<const unsigned char*>(dib) + layout.paletteOffset;
    unsigned index = 0;
    switch (layout.bitCount) {
    // The leftmost pixel sits in bit 7. For x = 9 that is byte 1, shifted right by 6.
    case 1: index = (row[x >> 3] >> (7 - (x & 7))) & 1; break;
    case 8: index = row[x]; break;
    // Any depth other than 1 or 8 is read as three bytes per pixel in blue, green, red order, with
    // no palette.
    default: return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    }
    // Each palette entry is colourBytes wide and holds blue, green and red in that order.
    const unsigned char* entry = palette + index * layout.colourBytes;
    return {entry[2], entry[1], entry[0]};
}

inline std::ostream& operator<<(std::ostream& out, const TDibPixel& p)
{
    return out << "(" << p.r << "," << p.g << "," << p.b << ")";
}

// The fixture of every test of a source: the source is closed afterwards.
class SourceFixture : public ::testing::Test {
protected:
    explicit SourceFixture(const char* path) : m_path(path) {}

    // The load is asserted and the entry point handed over again for each test, since the same
    // loaded source is reused.
    void SetUp() override
    {
        ASSERT_TRUE(Source().Loaded()) << Source().Error();
        Source().HandEntryPoint();
    }
    void TearDown() override
    {
        // The source is unwound only if it was loaded, so a test that failed to load it does not
        // call through a null entry.
        if (Source().Loaded()) Source().Unwind();
    }
    TLoadedSource& Source() { return LoadedSource(m_path); }

private:
    // Only the pointer is stored, so the text it points at has to outlive the fixture.
    const char* m_path;
};

} // namespace sourcetest
