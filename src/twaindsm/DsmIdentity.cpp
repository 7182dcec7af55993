// The identity triplets: the default source, enumeration, opening and
// closing a source, and the user's choice.
#include "twaindsm/Dsm.h"

#include "twaindsm/Log.h"
#include "twaindsm/Profile.h"
#include "twaindsm/dialogs/ChooseDialog.h"
#include "twaindsm/protocol/Identity.h"

#include <cstring>

namespace acq {

namespace {

// Stores the condition for the manager's next DAT_STATUS and fails the call.
TW_UINT16 Refuse(CApplication& app, TW_UINT16 condition)
{
    app.pendingCondition = condition;
    return TWRC_FAILURE;
}

// data must point to at least a whole TW_IDENTITY; the full record is overwritten.
void CopyIdentity(TW_MEMREF data, const TW_IDENTITY& identity)
{
    std::memcpy(data, &identity, sizeof identity);
}

} // namespace

// The stored path is registered first. Among that file's sources, the one whose product name
// matches the stored device wins, else the file's first. Example: a file with devices A and B and
// stored device B gives B; with no stored device it gives A. If that source is missing or
// unsuitable, a full discovery runs and the first suitable source is taken; nullptr when none
// suits.
CDataSrc* CDsm::DefaultSource(CApplication& app)
{
    const TDefaultSource stored = ReadDefaultSource();
    if (!stored.path.empty() && RegisterFile(stored.path)) {
        CDataSrc* chosen = nullptr;
        for (const auto& source : m_sources) {
            if (source->Path() != stored.path) continue;
            if (!chosen) chosen = source.get();
            if (!stored.device.empty() && SameName(TextOf(source->Identity().ProductName), stored.device)) {
                chosen = source.get();
                break;
            }
        }
        if (chosen && Suits(*chosen, app)) return chosen;
    }
    Discover();
    for (const auto& source : m_sources)
        if (Suits(*source, app)) return source.get();
    return nullptr;
}

TW_UINT16 CDsm::GetDefault(CApplication& app, TW_MEMREF data)
{
    if (!data) return Refuse(app, TWCC_BADVALUE);
    CDataSrc* source = DefaultSource(app);
    if (!source) return Refuse(app, TWCC_NODS);
    CopyIdentity(data, source->Identity());
    return TWRC_SUCCESS;
}

TW_UINT16 CDsm::GetFirst(CApplication& app, TW_MEMREF data)
{
    if (!data) return Refuse(app, TWCC_BADVALUE);
    Discover();
    // -1 marks that no enumeration is in progress; GetNext resumes after the index stored here.
    app.enumerationIndex = -1;
    for (std::size_t i = 0; i < m_sources.size(); ++i) {
        if (!Suits(*m_sources[i], app)) continue;
        app.enumerationIndex = int(i);
        CopyIdentity(data, m_sources[i]->Identity());
        return TWRC_SUCCESS;
    }
    return Refuse(app, TWCC_NODS);
}

TW_UINT16 CDsm::GetNext(CApplication& app, TW_MEMREF data)
{
    // Tested before data, so a finished enumeration ends without a condition even for a null
    // record.
    if (app.enumerationIndex < 0) return TWRC_ENDOFLIST;
    if (!data) return Refuse(app, TWCC_BADVALUE);
    for (std::size_t i = std::size_t(app.enumerationIndex) + 1; i < m_sources.size(); ++i) {
        if (!Suits(*m_sources[i], app)) continue;
        app.enumerationIndex = int(i);
        CopyIdentity(data, m_sources[i]->Identity());
        return TWRC_SUCCESS;
    }
    // Reset, so further GetNext calls return TWRC_ENDOFLIST until GetFirst starts again.
    app.enumerationIndex = -1;
    return TWRC_ENDOFLIST;
}

// A nonzero Id selects the source directly and an empty product name means the default. Any other
// name must be terminated; it is matched against the default first, then against all sources after
// discovery. The source is recorded as open and counted before MSG_OPENDS, and a refusal undoes
// both and unloads the source if it is unused.
TW_UINT16 CDsm::OpenSource(CApplication& app, TW_MEMREF data)
{
    if (!data) return Refuse(app, TWCC_BADVALUE);
    auto* wanted = static_cast<TW_IDENTITY*>(data);
    CDataSrc* source = nullptr;
    if (wanted->Id != 0) {
        source = FindSource(wanted->Id);
    } else if (wanted->ProductName[0] == 0) {
        source = DefaultSource(app);
    } else {
        if (!TextTerminated(wanted->ProductName)) return Refuse(app, TWCC_BADVALUE);
        const std::string name = TextOf(wanted->ProductName);
        CDataSrc* fallback = DefaultSource(app);
        if (fallback && SameName(TextOf(fallback->Identity().ProductName), name)) {
            source = fallback;
        } else {
            Discover();
            source = FindSourceByName(name);
        }
    }
    if (!source || !Suits(*source, app)) return Refuse(app, TWCC_BADVALUE);
    if (app.HasOpen(source->Identity().Id)) return Refuse(app, TWCC_SEQERROR);

    CopyIdentity(data, source->Identity());
    if (!source->Load(&DSM_Entry)) return Refuse(app, TWCC_NODS);
    app.openSources.push_back(source->Identity().Id);
    source->RaiseOpenCount();
    // The source gets a local copy, so whatever it writes there leaves the manager's record as it
    // was.
    TW_IDENTITY identity = source->Identity();
    const TW_UINT16 result =
        source->Send(&DSM_Entry, &app.identity, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &identity);
    if (result == TWRC_SUCCESS) return result;
    // The source refused: its reason becomes the application's, and the
    // manager's lists are as they were.
    TW_STATUS status{};
    const TW_UINT16 asked = source->Send(&DSM_Entry, &app.identity, DG_CONTROL, DAT_STATUS, MSG_GET, &status);
    source->LowerOpenCount();
    app.RemoveOpen(source->Identity().Id);
    source->UnloadIfUnused();
    // The source's condition is used only if the status call succeeded and reported something
    // other than TWCC_SUCCESS; otherwise the condition is TWCC_BUMMER.
    return Refuse(app, asked == TWRC_SUCCESS && status.ConditionCode != TWCC_SUCCESS ? status.ConditionCode
                                                                                     : TWCC_BUMMER);
}

// A refusal of MSG_CLOSEDS leaves the source open and counted and passes the source's condition
// on. Only on success are the open record, the count and any stored condition dropped, and the
// library is unloaded when no one else uses it.
TW_UINT16 CDsm::CloseFor(CApplication& app, CDataSrc& source)
{
    TW_IDENTITY identity = source.Identity();
    const TW_UINT16 result =
        source.Send(&DSM_Entry, &app.identity, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &identity);
    if (result != TWRC_SUCCESS) {
        TW_STATUS status{};
        const TW_UINT16 asked = source.Send(&DSM_Entry, &app.identity, DG_CONTROL, DAT_STATUS, MSG_GET, &status);
        return Refuse(app, asked == TWRC_SUCCESS ? status.ConditionCode : TW_UINT16(TWCC_BUMMER));
    }
    source.LowerOpenCount();
    app.RemoveOpen(source.Identity().Id);
    app.sourceConditions.erase(source.Identity().Id);
    source.UnloadIfUnused();
    return TWRC_SUCCESS;
}

TW_UINT16 CDsm::CloseSource(CApplication& app, TW_MEMREF data)
{
    if (!data) return Refuse(app, TWCC_BADVALUE);
    CDataSrc* source = FindSource(static_cast<TW_IDENTITY*>(data)->Id);
    if (!source) return Refuse(app, TWCC_NODS);
    // A known source this application did not open is a sequence error, not a missing source.
    if (!app.HasOpen(source->Identity().Id)) return Refuse(app, TWCC_SEQERROR);
    return CloseFor(app, *source);
}

// The default source is preselected in the dialog. Cancel returns TWRC_CANCEL with no condition,
// and any other end without a known name gives TWCC_NODS. The user's choice becomes the stored
// default.
TW_UINT16 CDsm::UserSelect(CApplication& app, TW_MEMREF data)
{
    if (!data) return Refuse(app, TWCC_BADVALUE);
    const std::vector<TSourceEntry> entries = DialogEntries(app);
    CDataSrc* fallback = DefaultSource(app);
    const std::string defaultName = fallback ? TextOf(fallback->Identity().ProductName) : std::string();
    const TChooseResult choice = RunChooseDialog(app.window, entries, defaultName, m_debug != 0);
    if (choice.end == EChooseEnd::Cancelled) return TWRC_CANCEL;
    CDataSrc* chosen = choice.end == EChooseEnd::Chosen ? FindSourceByName(choice.name) : nullptr;
    if (!chosen) return Refuse(app, TWCC_NODS);
    CopyIdentity(data, chosen->Identity());
    // The device is named too when its file offers several.
    std::size_t devicesOfFile = 0;
    for (const auto& source : m_sources)
        if (source->Path() == chosen->Path()) ++devicesOfFile;
    // Example: a file with three devices stores the chosen name. A single-device file stores an
    // empty name, and DefaultSource then takes that file's first source.
    WriteDefaultSource({chosen->Path(), devicesOfFile > 1 ? choice.name : std::string()});
    return TWRC_SUCCESS;
}

} // namespace acq
