// The sources the manager knows: discovery below the root, lookups, and
// which of them an application may use.
#include "twaindsm/Dsm.h"

#include "twaindsm/Log.h"
#include "twaindsm/SourceFiles.h"
#include "twaindsm/protocol/Identity.h"

namespace acq {

namespace {

// A source file lists at most this many devices.
constexpr int kMostDevicesPerFile = 64;

// Queries the library's entry with a null origin, using MSG_GETFIRST then MSG_GETNEXT until a call
// fails or kMostDevicesPerFile entries are found. A library that refuses MSG_GETFIRST is asked
// once with MSG_GET instead.
std::vector<TW_IDENTITY> ListIdentities(DSENTRYPROC entry)
{
    std::vector<TW_IDENTITY> found;
    TW_IDENTITY identity{};
    if (entry(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &identity) == TWRC_SUCCESS) {
        do {
            found.push_back(identity);
            // Cleared before each request, so fields the library leaves unwritten are zero rather
            // than the previous device's.
            identity = TW_IDENTITY{};
        } while (int(found.size()) < kMostDevicesPerFile &&
                 entry(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETNEXT, &identity) == TWRC_SUCCESS);
        return found;
    }
    identity = TW_IDENTITY{};
    if (entry(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GET, &identity) == TWRC_SUCCESS) found.push_back(identity);
    return found;
}

} // namespace

CDataSrc* CDsm::FindSource(TW_UINT32 id) const
{
    // Id 0 never matches; OpenSource uses it to mean no Id was given.
    if (id == 0) return nullptr;
    for (const auto& source : m_sources)
        if (source->Identity().Id == id) return source.get();
    return nullptr;
}

CDataSrc* CDsm::FindSourceByName(const std::string& name) const
{
    for (const auto& source : m_sources)
        if (SameName(TextOf(source->Identity().ProductName), name)) return source.get();
    return nullptr;
}

bool CDsm::Suits(const CDataSrc& source, const CApplication& app) const
{
    // A source suits when it and the application share a group besides DG_CONTROL. A source with
    // DG_CONTROL and DG_IMAGE does not suit an application that lists DG_CONTROL alone.
    return (source.Identity().SupportedGroups & app.identity.SupportedGroups & ~TW_UINT32(DG_CONTROL)) != 0;
}

// A file already seen returns its first known source. Otherwise the library is loaded, its devices
// are listed and the library is closed again. Each device with terminated texts and a nonempty
// product name not already taken is added with a new Id. Returns nullptr when nothing was added,
// so such a file is loaded again on the next lookup.
CDataSrc* CDsm::RegisterFile(const std::string& path)
{
    for (const auto& source : m_sources)
        if (source->Path() == path) return source.get();
    // A file outside the root would be the bridge's to 16-bit sources, of
    // which there are none here.
    if (!InsideRoot(path, m_root)) return nullptr;
    TSourceLibrary library = OpenSourceLibrary(path, &DSM_Entry);
    if (!library.entry) return nullptr;
    const std::vector<TW_IDENTITY> identities = ListIdentities(library.entry);
    CloseSourceLibrary(library);
    CDataSrc* first = nullptr;
    for (const TW_IDENTITY& identity : identities) {
        if (!IdentityTerminated(identity)) {
            LogError("CDataSrc::IDataSrc - Invalid Identity: " + path);
            continue;
        }
        const std::string name = TextOf(identity.ProductName);
        if (name.empty()) {
            LogError("CDataSrc::IDataSrc - Empty Product Name: " + path);
            continue;
        }
        if (FindSourceByName(name)) {
            LogMessage("CDataSrc::IDataSrc - Duplicate Product Name Ignored: " + name);
            continue;
        }
        const std::optional<TW_UINT32> id = NewIdentity();
        if (!id) continue;
        auto source = std::make_unique<CDataSrc>(path, identity);
        source->Identity().Id = *id;
        if (!first) first = source.get();
        m_sources.push_back(std::move(source));
    }
    return first;
}

void CDsm::Discover()
{
    bool failed = false;
    const std::vector<std::string> files = FindSourceFiles(m_root, &failed);
    if (failed) {
        LogError("CDsm    ::Discover - source folder not readable: " + m_root);
        // The failure is reported to the application being served, if there is one.
        if (m_current) m_current->pendingCondition = TWCC_NODS;
        return;
    }
    for (const std::string& file : files) RegisterFile(file);
}

std::vector<TSourceEntry> CDsm::DialogEntries(const CApplication& app)
{
    Discover();
    std::vector<TSourceEntry> entries;
    for (const auto& source : m_sources) {
        // Only suitable sources of the in-process kind are offered in the dialog.
        if (!Suits(*source, app) || source->Kind() != CDataSrc::kKindInProcess) continue;
        TSourceEntry entry;
        entry.name = TextOf(source->Identity().ProductName);
        entry.identity = source->Identity();
        entry.kind = source->Kind();
        entries.push_back(entry);
    }
    return entries;
}

} // namespace acq
