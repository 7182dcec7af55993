// The bridge to SANE: each SANE device is a source of its own, named
// "SANE: vendor model" (unique among the devices).
#pragma once

#include "twaindsm/sources/common/Source.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <map>
#include <string>

namespace acq::sane {

// The product name of a SANE device: "SANE: vendor model", at most 33 bytes,
// with " #2", " #3" … when the name is taken among `taken` (case-insensitive).
std::string SaneProductName(const std::string& vendor, const std::string& model,
                            const std::vector<std::string>& taken);

class TSaneDevice final : public acq::source::TScanDevice {
public:
    TSaneDevice() = default;
    ~TSaneDevice() override;
    TSaneDevice(const TSaneDevice&) = delete;
    TSaneDevice& operator=(const TSaneDevice&) = delete;

    bool DefaultIdentity(TW_IDENTITY& identity, TW_UINT16& cc) override;
    std::optional<std::vector<TW_IDENTITY>> Identities() override;
    TW_UINT16 Open(const TW_IDENTITY& identity, acq::source::TDeviceInfo& info) override;
    void Close() override;
    TW_UINT16 Shape(const acq::source::TScanSettings& settings, acq::source::TImageShape& shape) override;
    acq::source::TScanOutcome Scan(const acq::source::TScanSettings& settings) override;
    void Cancel() override;

private:
    struct TListed {
        TW_IDENTITY identity;
        std::string saneName;
    };

    bool Initialise();
    void ListDevices();
    TW_UINT16 Apply(const acq::source::TScanSettings& settings);

    bool m_initialised = false;
    std::vector<TListed> m_devices; // in SANE's order, keyed by ProductName
    SANE_Handle m_handle = nullptr;
    bool m_scanning = false;
    std::map<TW_UINT16, std::string> m_modes; // pixel type → the device's "mode"
};

} // namespace acq::sane
