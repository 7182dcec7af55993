// The options of an open SANE device, found by name and set within their
// constraints.
#pragma once

#include <sane/sane.h>

#include <optional>
#include <string>
#include <vector>

namespace acq::sane {

class TSaneOptions {
public:
    explicit TSaneOptions(SANE_Handle handle) : m_handle(handle) {}

    // The option's descriptor when the device has it, active.
    const SANE_Option_Descriptor* Find(const char* name, SANE_Int* index = nullptr) const;
    // The texts a string option allows.
    std::vector<std::string> Choices(const char* name) const;
    // The smallest and largest value a number option allows.
    std::optional<std::pair<double, double>> Limits(const char* name) const;
    // The current value of a number option (integer or fixed point).
    std::optional<double> Number(const char* name) const;
    // Sets a number option to the allowed value nearest to value.
    bool SetNumber(const char* name, double value) const;
    bool SetText(const char* name, const std::string& value) const;

private:
    SANE_Handle m_handle;
};

} // namespace acq::sane
