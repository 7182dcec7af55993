// Fuzz target: the scanner source manager's entry. Each input is a run of
// calls by two applications and a stranger, with triplets, destinations and
// data taken from the input, against the test sources (well-behaved ones and
// ones that hand back unsound bitmaps and containers). Records the manager
// reads are filled from the input; blocks it checks are malloc'ed, as the
// header requires of callers. Every run starts with a fresh manager.
#include "twaindsm/Dsm.h"

#include <acqmgr.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct TInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t Byte() { return at < size ? data[at++] : 0; }
    std::uint16_t Word() { return std::uint16_t(Byte() | (Byte() << 8)); }
    bool Done() const { return at >= size; }
    void Fill(void* target, std::size_t count)
    {
        auto* out = static_cast<std::uint8_t*>(target);
        for (std::size_t i = 0; i < count; ++i) out[i] = Byte();
    }
};

std::vector<std::pair<std::uint32_t, void*>> g_posted;

void Post(void*, std::uint32_t message, void* block)
{
    g_posted.emplace_back(message, block);
}

TW_POSTTARGET g_target{&Post, nullptr};
TW_POSTTARGET* g_window = &g_target;

TW_IDENTITY Application(const char* name)
{
    TW_IDENTITY app{};
    app.Version.MajorNum = 1;
    app.ProtocolMajor = 1;
    app.ProtocolMinor = 7;
    app.SupportedGroups = DG_CONTROL | DG_IMAGE;
    std::strcpy(app.ProductName, name);
    return app;
}

const std::uint16_t kDataTypes[] = {DAT_CAPABILITY, DAT_EVENT, DAT_IDENTITY, DAT_PARENT, DAT_PENDINGXFERS,
                                    DAT_STATUS, DAT_USERINTERFACE, DAT_BRIDGEIDENTITY, DAT_IMAGENATIVEXFER,
                                    DAT_IMAGELAYOUT, DAT_ENTRYPOINT};
const std::uint16_t kMessages[] = {MSG_GET, MSG_GETCURRENT, MSG_GETDEFAULT, MSG_GETFIRST, MSG_GETNEXT, MSG_SET,
                                   MSG_RESET, MSG_XFERREADY, MSG_CLOSEDSREQ, MSG_OPENDSM, MSG_CLOSEDSM,
                                   MSG_OPENDS, MSG_CLOSEDS, MSG_USERSELECT, MSG_DISABLEDS, MSG_ENABLEDS,
                                   MSG_PROCESSEVENT, MSG_ENDXFER};

} // namespace

namespace {

// Folders of the run's own; no screen, so that the select dialog ends at once
// (a user's choice is no input of this target: MSG_USERSELECT is skipped).
void PrepareRun()
{
    static std::string temp;
    if (!temp.empty()) return;
    char pattern[] = "/tmp/keldra-fuzz-acqmgr-XXXXXX";
    if (const char* made = ::mkdtemp(pattern)) temp = made;
    ::setenv("TMPDIR", temp.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", temp.c_str(), 1);
    ::setenv("ACQMGR_SOURCE_ROOT", KELDRA_TWAIN_FIXTURES, 1);
    // No screen: the select dialog ends at once.
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("QT_QPA_PLATFORM");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PrepareRun();
    TInput input{data, size};
    TW_IDENTITY apps[2] = {Application("Erstes"), Application("Zweites")};
    TW_IDENTITY stranger = Application("Fremdes");
    stranger.Id = 0xBEEF;
    std::vector<TW_IDENTITY> sources; // identities the manager gave back
    std::vector<std::uint8_t> record(sizeof(TW_BRIDGEIDENTITY) + 64);
    g_posted.clear();

    for (int call = 0; call < 64 && !input.Done(); ++call) {
        acq::CDsm* manager = acq::CDsm::Instance();
        if (!manager) break;
        const std::uint8_t who = input.Byte();
        TW_IDENTITY* origin = (who % 4) < 2 ? &apps[who % 2] : (who % 4) == 2 ? &stranger : nullptr;
        const std::uint8_t where = input.Byte();
        TW_IDENTITY made{};
        TW_IDENTITY* dest = nullptr;
        switch (where % 4) {
        case 1:
            if (!sources.empty()) dest = &sources[input.Byte() % sources.size()];
            break;
        case 2:
            made.Id = input.Word();
            dest = &made;
            break;
        case 3: dest = &apps[input.Byte() % 2]; break;
        default: break;
        }
        const TW_UINT32 dg = (input.Byte() % 3) + 1;
        const std::uint8_t pick = input.Byte();
        const TW_UINT16 dat = pick < 200 ? kDataTypes[pick % std::size(kDataTypes)] : input.Word();
        const std::uint8_t pickMessage = input.Byte();
        TW_UINT16 msg = pickMessage < 220 ? kMessages[pickMessage % std::size(kMessages)] : input.Word();
        if (msg == MSG_USERSELECT) msg = MSG_GETDEFAULT;

        // The record pData points to, built as a caller would.
        std::fill(record.begin(), record.end(), 0);
        input.Fill(record.data(), std::min<std::size_t>(input.Byte(), record.size()));
        void* pData = record.data();
        void* container = nullptr;
        TW_APPEVENT appEvent{};
        TW_EVENT event{};
        TW_HANDLE bitmap = nullptr;
        const std::uint8_t shape = input.Byte();
        if (shape % 8 == 0) {
            pData = nullptr;
        } else if (dat == DAT_PARENT) {
            pData = (shape % 8 == 1) ? static_cast<void*>(record.data()) : static_cast<void*>(&g_window);
        } else if (dat == DAT_CAPABILITY) {
            const std::size_t bytes = input.Byte() % 48 + 1;
            container = std::malloc(bytes);
            input.Fill(container, bytes);
            TW_CAPABILITY capability{input.Word(), TW_UINT16(input.Byte() % 8), container};
            std::memcpy(record.data(), &capability, sizeof capability);
        } else if (dat == DAT_EVENT) {
            appEvent.Message = (shape & 0x10) ? acq::kDsmAppMessage : input.Word();
            if ((shape & 0x20) && !g_posted.empty()) appEvent.Block = g_posted[input.Byte() % g_posted.size()].second;
            else if (shape & 0x40) appEvent.Block = record.data() + 64;
            event.pEvent = &appEvent;
            pData = &event;
        } else if (dat == DAT_IMAGENATIVEXFER) {
            pData = &bitmap;
        }

        const TW_UINT16 result = DSM_Entry(origin, dest, dg, dat, msg, pData);
        if (dat == DAT_CAPABILITY && pData) {
            TW_CAPABILITY capability{};
            std::memcpy(&capability, record.data(), sizeof capability);
            if (capability.hContainer != container) std::free(capability.hContainer);
        }
        std::free(container);
        if (bitmap) std::free(bitmap);
        if (result == TWRC_SUCCESS && dat == DAT_IDENTITY && pData &&
            (msg == MSG_OPENDS || msg == MSG_GETFIRST || msg == MSG_GETNEXT || msg == MSG_GETDEFAULT)) {
            TW_IDENTITY identity{};
            std::memcpy(&identity, pData, sizeof identity);
            if (sources.size() < 16) sources.push_back(identity);
        }
        // Texts the manager hands back always end within their fields.
        if (result == TWRC_SUCCESS && dat == DAT_IDENTITY && pData && msg != MSG_CLOSEDS) {
            TW_IDENTITY identity{};
            std::memcpy(&identity, pData, sizeof identity);
            if (!std::memchr(identity.ProductName, 0, sizeof identity.ProductName)) std::abort();
        }
    }
    for (TW_IDENTITY& app : apps)
        if (app.Id != 0) DSM_Entry(&app, nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, nullptr);
    acq::CDsm::Release();
    return 0;
}
