#pragma once
// A stand-in for the scanner source manager's DSM_Entry: it records every
// triplet the client sends and answers as the test sets it up.

#include <acqmgr.h>

#include "twaindsm/protocol/Containers.h"
#include "twaindsm/protocol/Dib.h"
#include "twaindsm/protocol/Identity.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct TFakeTriplet {
    bool ToManager = true; // pDest null
    TW_UINT32 DG = 0;
    TW_UINT16 DAT = 0;
    TW_UINT16 MSG = 0;
    bool operator==(const TFakeTriplet&) const = default;
};

struct TFakeManager {
    std::vector<TFakeTriplet> Calls;
    // Return codes by (DAT, MSG); TWRC_SUCCESS for those not named.
    std::map<std::pair<TW_UINT16, TW_UINT16>, TW_UINT16> Returns;
    // What DAT_STATUS reports, and whether it fails itself.
    TW_UINT16 Condition = TWCC_SUCCESS;
    bool StatusFails = false;
    // The identities MSG_GETDEFAULT, MSG_USERSELECT and MSG_OPENDS give back.
    std::string DefaultName = "Standard";
    std::string SelectedName;
    TW_UINT32 OpenedId = 77;
    // MSG_PROCESSEVENT: the message it announces and its return code.
    TW_UINT16 EventMessage = MSG_XFERREADY;
    TW_UINT16 EventReturn = TWRC_DSEVENT;
    // The native transfer's bitmap (malloc'ed; null: none).
    std::function<void*()> MakeBitmap;
    TW_UINT16 Pending = 0;
    // What the client handed over.
    TW_HANDLE OpenDsmWindow = nullptr;
    TW_IDENTITY OpenDsIdentity{};
    TW_IDENTITY Origin{};
    TW_USERINTERFACE EnableUi{};
    std::vector<std::pair<TW_UINT16, TW_ONEVALUE>> OneValues;
    TW_APPEVENT LastEvent{};
    // Called at MSG_ENABLEDS (a source announcing its page at once).
    std::function<void(const TW_USERINTERFACE&)> OnEnable;

    TW_UINT16 ReturnOf(TW_UINT16 dat, TW_UINT16 msg) const {
        const auto it = Returns.find({dat, msg});
        return it == Returns.end() ? TW_UINT16(TWRC_SUCCESS) : it->second;
    }
    // The calls without the status queries.
    std::vector<TFakeTriplet> Protocol() const {
        std::vector<TFakeTriplet> result;
        for (const TFakeTriplet& call : Calls)
            if (call.DAT != DAT_STATUS) result.push_back(call);
        return result;
    }
};

inline TFakeManager*& FakeManager() {
    static TFakeManager* current = nullptr;
    return current;
}

inline TW_UINT16 FakeManagerEntry(pTW_IDENTITY origin, pTW_IDENTITY dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                                  TW_MEMREF data) {
    TFakeManager& fake = *FakeManager();
    fake.Calls.push_back({dest == nullptr, dg, dat, msg});
    if (origin) fake.Origin = *origin;
    if (dat == DAT_STATUS) {
        if (fake.StatusFails) return TWRC_FAILURE;
        static_cast<pTW_STATUS>(data)->ConditionCode = fake.Condition;
        return TWRC_SUCCESS;
    }
    const TW_UINT16 rc = fake.ReturnOf(dat, msg);
    if (dat == DAT_PARENT && msg == MSG_OPENDSM) {
        fake.OpenDsmWindow = *static_cast<TW_HANDLE*>(data);
        if (rc == TWRC_SUCCESS && origin) origin->Id = 5;
    }
    if (dat == DAT_IDENTITY && msg == MSG_GETDEFAULT && rc == TWRC_SUCCESS)
        acq::SetText(static_cast<pTW_IDENTITY>(data)->ProductName, fake.DefaultName);
    if (dat == DAT_IDENTITY && msg == MSG_USERSELECT && rc == TWRC_SUCCESS) {
        auto* identity = static_cast<pTW_IDENTITY>(data);
        *identity = TW_IDENTITY{};
        identity->Id = 9;
        acq::SetText(identity->ProductName, fake.SelectedName);
    }
    if (dat == DAT_IDENTITY && msg == MSG_OPENDS) {
        fake.OpenDsIdentity = *static_cast<pTW_IDENTITY>(data);
        if (rc == TWRC_SUCCESS) static_cast<pTW_IDENTITY>(data)->Id = fake.OpenedId;
    }
    if (dat == DAT_USERINTERFACE && msg == MSG_ENABLEDS) {
        fake.EnableUi = *static_cast<pTW_USERINTERFACE>(data);
        if (rc == TWRC_SUCCESS && fake.OnEnable) fake.OnEnable(fake.EnableUi);
    }
    if (dat == DAT_CAPABILITY && msg == MSG_SET) {
        const auto* cap = static_cast<pTW_CAPABILITY>(data);
        TW_ONEVALUE value{};
        std::memcpy(&value, cap->hContainer, sizeof value);
        fake.OneValues.emplace_back(cap->Cap, value);
    }
    if (dat == DAT_EVENT && msg == MSG_PROCESSEVENT) {
        auto* event = static_cast<pTW_EVENT>(data);
        fake.LastEvent = *static_cast<pTW_APPEVENT>(event->pEvent);
        event->TWMessage = fake.EventMessage;
        return fake.EventReturn;
    }
    if (dat == DAT_IMAGENATIVEXFER && msg == MSG_GET) {
        *static_cast<TW_HANDLE*>(data) = fake.MakeBitmap ? fake.MakeBitmap() : nullptr;
        return fake.Returns.count({dat, msg}) ? rc : TW_UINT16(TWRC_XFERDONE);
    }
    if (dat == DAT_PENDINGXFERS) static_cast<pTW_PENDINGXFERS>(data)->Count = msg == MSG_ENDXFER ? fake.Pending : 0;
    return rc;
}

// Sets the fake up for the time of a test.
class TFakeManagerScope {
public:
    explicit TFakeManagerScope(TFakeManager& fake) : FPrevious(FakeManager()) { FakeManager() = &fake; }
    ~TFakeManagerScope() { FakeManager() = FPrevious; }
    TFakeManagerScope(const TFakeManagerScope&) = delete;
    TFakeManagerScope& operator=(const TFakeManagerScope&) = delete;

private:
    TFakeManager* FPrevious;
};

// A page of the native transfer: width × height pixels of 24 bits at `dpi`,
// pixel (x, y) from the top = (x, y, 100) as red, green, blue.
inline void* FakeScanPage(int width, int height, double dpi) {
    std::size_t size = 0;
    void* block = acq::MakeDib(width, height, 24, dpi, &size);
    acq::TDibLayout layout;
    acq::CheckDib(block, size, layout, nullptr);
    for (int y = 0; y < height; ++y) {
        unsigned char* row = acq::DibRow(block, layout, height - 1 - y);
        for (int x = 0; x < width; ++x) {
            row[x * 3 + 0] = 100;
            row[x * 3 + 1] = static_cast<unsigned char>(y);
            row[x * 3 + 2] = static_cast<unsigned char>(x);
        }
    }
    return block;
}
