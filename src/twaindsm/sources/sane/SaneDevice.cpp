/*
 * Bridges SANE to the common source: each SANE device found becomes a TWAIN identity, and one
 * device at a time is opened through its SANE name. Open reads the device's scan modes, resolution
 * limits and bed geometry into TDeviceInfo. Shape and Scan both push the current settings onto the
 * device's options through Apply before asking for parameters or starting a scan, so each request
 * sees the same options. SANE is initialised lazily and left in the destructor, after the open
 * handle is closed.
 */
#include "twaindsm/sources/sane/SaneDevice.h"

#include "twaindsm/protocol/Identity.h"
#include "twaindsm/sources/sane/SaneImage.h"
#include "twaindsm/sources/sane/SaneOptions.h"

#include <algorithm>
#include <cmath>

#if defined(__SANITIZE_ADDRESS__)
#define KELDRA_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELDRA_LEAK_CHECKED 1
#endif
#endif
#ifdef KELDRA_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace acq::sane {

using namespace acq::source;

namespace {

constexpr double kSaneMmPerInch = 25.4;

std::string SaneText(SANE_String_Const text)
{
    return text ? std::string(text) : std::string();
}

bool NameTaken(const std::string& name, const std::vector<std::string>& taken)
{
    for (const std::string& other : taken)
        if (SameName(name, other)) return true;
    return false;
}

TW_IDENTITY SaneIdentity(const std::string& productName, const std::string& vendor, const std::string& saneName)
{
    return ImageIdentity(TWCY_GERMANY, "1.0", vendor, saneName, productName);
}

// SANE's backends keep blocks of their device lists that they never free (the
// "test" backend among them). In sanitizer builds the leak checker is told to
// overlook what SANE allocates while it lists and opens devices.
class TSaneAllocations {
public:
#ifdef KELDRA_LEAK_CHECKED
    TSaneAllocations() { __lsan_disable(); }
    ~TSaneAllocations() { __lsan_enable(); }
#else
    TSaneAllocations() {}
    ~TSaneAllocations() {}
#endif
    TSaneAllocations(const TSaneAllocations&) = delete;
    TSaneAllocations& operator=(const TSaneAllocations&) = delete;
};

} // namespace

std::string SaneProductName(const std::string& vendor, const std::string& model,
                            const std::vector<std::string>& taken)
{
    // TW_STR32 holds 33 characters plus the terminator, so kMost is the room a product name may
    // fill.
    constexpr std::size_t kMost = sizeof(TW_STR32) - 1;
    const std::string base = "SANE: " + vendor + " " + model;
    std::string name = CutText(base, kMost);
    // The suffix is counted before cutting, so the whole name still fits: if "SANE: V M" is
    // already taken, the base is cut to kMost minus the three bytes of " #2" and " #2" is
    // appended; if that is also taken, " #3" is tried, and so on.
    for (int n = 2; NameTaken(name, taken); ++n) {
        const std::string suffix = " #" + std::to_string(n);
        name = CutText(base, kMost - suffix.size()) + suffix;
    }
    return name;
}

TSaneDevice::~TSaneDevice()
{
    // The handle is closed before sane_exit, and sane_exit runs only if sane_init succeeded.
    Close();
    if (m_initialised) sane_exit();
}

bool TSaneDevice::Initialise()
{
    // A failed sane_init leaves m_initialised false, so the next call tries again.
    if (!m_initialised) {
        SANE_Int version = 0;
        const TSaneAllocations overlooked;
        m_initialised = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    }
    return m_initialised;
}

void TSaneDevice::ListDevices()
{
    m_devices.clear();
    if (!Initialise()) return;
    const SANE_Device** list = nullptr;
    {
        const TSaneAllocations overlooked;
        // An empty or failing listing leaves m_devices empty, which DefaultIdentity reports as
        // TWCC_NODS.
        if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list) return;
    }
    std::vector<std::string> taken;
    for (const SANE_Device** device = list; *device; ++device) {
        // Entries without a SANE name are skipped because Open needs that name for sane_open.
        if (!(*device)->name) continue;
        const std::string vendor = SaneText((*device)->vendor);
        const std::string name = SaneProductName(vendor, SaneText((*device)->model), taken);
        // Each accepted name joins `taken`, so two devices with the same vendor and model come out
        // as "… M" and "… M #2".
        taken.push_back(name);
        m_devices.push_back({SaneIdentity(name, vendor, (*device)->name), (*device)->name});
    }
}

bool TSaneDevice::DefaultIdentity(TW_IDENTITY& identity, TW_UINT16& cc)
{
    // The cached list is reused here and only built when empty, while Identities always lists
    // again.
    if (m_devices.empty()) ListDevices();
    if (m_devices.empty()) {
        cc = TWCC_NODS;
        return false;
    }
    identity = m_devices.front().identity;
    return true;
}

std::optional<std::vector<TW_IDENTITY>> TSaneDevice::Identities()
{
    ListDevices();
    std::vector<TW_IDENTITY> identities;
    for (const TListed& device : m_devices) identities.push_back(device.identity);
    return identities;
}

TW_UINT16 TSaneDevice::Open(const TW_IDENTITY& identity, TDeviceInfo& info)
{
    if (!Initialise()) return TWCC_BUMMER;
    // Only one device can be open at a time; a second Open without Close is refused.
    if (m_handle) return TWCC_MAXCONNECTIONS;
    const std::string wanted = TextOf(identity.ProductName);
    const auto find = [&]() -> const TListed* {
        for (const TListed& device : m_devices)
            if (SameName(TextOf(device.identity.ProductName), wanted)) return &device;
        return nullptr;
    };
    const TListed* device = find();
    // The cached list may be stale, so it is rebuilt once before the product name is given up as
    // unknown.
    if (!device) {
        ListDevices();
        device = find();
    }
    if (!device) return TWCC_NODS;
    SANE_Handle handle = nullptr;
    SANE_Status status;
    {
        const TSaneAllocations overlooked;
        status = sane_open(device->saneName.c_str(), &handle);
    }
    if (status != SANE_STATUS_GOOD || !handle) return SaneCondition(status);
    m_handle = handle;

    const TSaneOptions options(m_handle);
    m_modes.clear();
    const std::vector<std::string> modes = options.Choices(SANE_NAME_SCAN_MODE);
    const struct {
        const char* mode;
        TW_UINT16 pixelType;
    } known[] = {{"Lineart", TWPT_BW}, {"Gray", TWPT_GRAY}, {"Color", TWPT_RGB}};
    // Only modes the device offers under these three names are mapped, and m_modes is ordered by
    // pixel type, so pixelTypes comes out in ascending pixel-type order.
    for (const auto& entry : known)
        if (std::find(modes.begin(), modes.end(), entry.mode) != modes.end()) m_modes[entry.pixelType] = entry.mode;
    info.pixelTypes.clear();
    for (const auto& [type, mode] : m_modes) info.pixelTypes.push_back(type);
    if (info.pixelTypes.empty()) {
        // No modes to choose from: the device scans what it scans.
        SANE_Parameters p{};
        if (sane_get_parameters(m_handle, &p) == SANE_STATUS_GOOD)
            info.pixelTypes.push_back(p.format == SANE_FRAME_GRAY ? (p.depth == 1 ? TWPT_BW : TWPT_GRAY) : TWPT_RGB);
    }
    if (info.pixelTypes.empty()) {
        Close();
        return TWCC_BUMMER;
    }
    // The last, highest pixel type becomes the default, so RGB is chosen when the device offers
    // "Color".
    info.defaultPixelType = info.pixelTypes.back();

    const auto dpiLimits = options.Limits(SANE_NAME_SCAN_RESOLUTION);
    const double current = options.Number(SANE_NAME_SCAN_RESOLUTION).value_or(150);
    // With limits 75.5 to 1200 the range is 76 to 1200; with no limits and a current value of 150,
    // minimum and maximum are both 150.
    info.minDpi = dpiLimits ? std::max(1, static_cast<int>(std::ceil(dpiLimits->first))) : static_cast<int>(std::lround(current));
    info.maxDpi = dpiLimits ? std::max(info.minDpi, static_cast<int>(std::floor(dpiLimits->second))) : info.minDpi;
    info.defaultDpi = std::clamp(static_cast<int>(std::lround(current)), info.minDpi, info.maxDpi);

    const auto across = options.Limits(SANE_NAME_SCAN_BR_X);
    const auto down = options.Limits(SANE_NAME_SCAN_BR_Y);
    if (across && down) {
        // The largest bottom-right coordinate is taken as the bed size, in inches.
        info.widthInches = across->second / kSaneMmPerInch;
        info.heightInches = down->second / kSaneMmPerInch;
    } else {
        // No geometry: the bed is what the device reports it scans.
        SANE_Parameters p{};
        if (sane_get_parameters(m_handle, &p) == SANE_STATUS_GOOD && p.pixels_per_line > 0 && p.lines > 0) {
            // A device reporting 1275 pixels per line at a default of 150 dpi gives a bed 8.5
            // inches wide.
            info.widthInches = double(p.pixels_per_line) / info.defaultDpi;
            info.heightInches = double(p.lines) / info.defaultDpi;
        }
    }
    // The negated test also rejects sizes left unset or NaN, and the device is closed again so
    // that Open leaves no handle behind on failure.
    if (!(info.widthInches > 0 && info.heightInches > 0)) {
        Close();
        return TWCC_BUMMER;
    }
    return TWCC_SUCCESS;
}

void TSaneDevice::Close()
{
    Cancel();
    if (m_handle) sane_close(m_handle);
    m_handle = nullptr;
}

void TSaneDevice::Cancel()
{
    // sane_cancel is sent only while a scan has been started; m_scanning is cleared either way.
    if (m_handle && m_scanning) sane_cancel(m_handle);
    m_scanning = false;
}

TW_UINT16 TSaneDevice::Apply(const TScanSettings& settings)
{
    if (!m_handle) return TWCC_SEQERROR;
    const TSaneOptions options(m_handle);
    const auto mode = m_modes.find(settings.pixelType);
    // Pixel types without a mapped mode leave the device's mode as it is.
    if (mode != m_modes.end() && !options.SetText(SANE_NAME_SCAN_MODE, mode->second)) return TWCC_OPERATIONERROR;
    // Whole bytes per sample where the device lets one choose.
    if (settings.pixelType != TWPT_BW && options.Find(SANE_NAME_BIT_DEPTH)) options.SetNumber(SANE_NAME_BIT_DEPTH, 8);
    if (options.Find(SANE_NAME_SCAN_RESOLUTION) && !options.SetNumber(SANE_NAME_SCAN_RESOLUTION, settings.dpi))
        return TWCC_OPERATIONERROR;
    const struct {
        const char* name;
        double inches;
    } corners[] = {{SANE_NAME_SCAN_TL_X, settings.area.left},
                   {SANE_NAME_SCAN_TL_Y, settings.area.top},
                   {SANE_NAME_SCAN_BR_X, settings.area.right},
                   {SANE_NAME_SCAN_BR_Y, settings.area.bottom}};
    for (const auto& corner : corners) {
        const SANE_Option_Descriptor* d = options.Find(corner.name);
        // Corners without an option, or with a unit other than millimetres, keep the device's own
        // value.
        if (!d || d->unit != SANE_UNIT_MM) continue;
        if (!options.SetNumber(corner.name, corner.inches * kSaneMmPerInch)) return TWCC_OPERATIONERROR;
    }
    return TWCC_SUCCESS;
}

TW_UINT16 TSaneDevice::Shape(const TScanSettings& settings, TImageShape& shape)
{
    const TW_UINT16 cc = Apply(settings);
    if (cc != TWCC_SUCCESS) return cc;
    SANE_Parameters p{};
    const SANE_Status status = sane_get_parameters(m_handle, &p);
    if (status != SANE_STATUS_GOOD) return SaneCondition(status);
    // Parameters of zero or less mean the device does not know the size in advance, so it is
    // derived from the area and dpi.
    shape.width = p.pixels_per_line > 0 ? p.pixels_per_line : PixelsAlong(settings.area.right - settings.area.left, settings.dpi);
    shape.height = p.lines > 0 ? p.lines : PixelsAlong(settings.area.bottom - settings.area.top, settings.dpi);
    return TWCC_SUCCESS;
}

TScanOutcome TSaneDevice::Scan(const TScanSettings& settings)
{
    const TW_UINT16 cc = Apply(settings);
    if (cc != TWCC_SUCCESS) return {TWRC_FAILURE, cc, nullptr};
    const SANE_Status status = sane_start(m_handle);
    // A scan cancelled at start is ended here directly, and m_scanning stays false.
    if (status == SANE_STATUS_CANCELLED) {
        sane_cancel(m_handle);
        return {TWRC_CANCEL, TWCC_SUCCESS, nullptr};
    }
    // The flag is set before the status is checked so that Cancel on failure also sends
    // sane_cancel.
    m_scanning = true;
    if (status != SANE_STATUS_GOOD) {
        Cancel();
        return {TWRC_FAILURE, SaneCondition(status), nullptr};
    }
    // The device's resolution is read back because it may differ from the requested dpi; a missing
    // or non-positive value falls back to settings.dpi.
    const int dpi = static_cast<int>(std::lround(TSaneOptions(m_handle).Number(SANE_NAME_SCAN_RESOLUTION).value_or(settings.dpi)));
    TScanOutcome outcome = ReadSaneImage(m_handle, BitCountOf(settings.pixelType), dpi > 0 ? dpi : settings.dpi);
    // SANE wants every scan ended, read to its end or not.
    Cancel();
    return outcome;
}

} // namespace acq::sane
