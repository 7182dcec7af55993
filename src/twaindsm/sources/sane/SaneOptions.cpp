#include "twaindsm/sources/sane/SaneOptions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace acq::sane {

namespace {

bool SaneNumeric(const SANE_Option_Descriptor& d)
{
    return (d.type == SANE_TYPE_INT || d.type == SANE_TYPE_FIXED) && d.size == sizeof(SANE_Word);
}

double SaneWordValue(const SANE_Option_Descriptor& d, SANE_Word word)
{
    return d.type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : double(word);
}

} // namespace

const SANE_Option_Descriptor* TSaneOptions::Find(const char* name, SANE_Int* index) const
{
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(m_handle, i);
        if (!d) return nullptr;
        if (d->name && std::strcmp(d->name, name) == 0) {
            if (!SANE_OPTION_IS_ACTIVE(d->cap)) return nullptr;
            if (index) *index = i;
            return d;
        }
    }
}

std::vector<std::string> TSaneOptions::Choices(const char* name) const
{
    std::vector<std::string> choices;
    const SANE_Option_Descriptor* d = Find(name);
    if (!d || d->type != SANE_TYPE_STRING || d->constraint_type != SANE_CONSTRAINT_STRING_LIST) return choices;
    for (const SANE_String_Const* item = d->constraint.string_list; item && *item; ++item) choices.emplace_back(*item);
    return choices;
}

std::optional<std::pair<double, double>> TSaneOptions::Limits(const char* name) const
{
    const SANE_Option_Descriptor* d = Find(name);
    if (!d || !SaneNumeric(*d)) return std::nullopt;
    if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range)
        return std::pair{SaneWordValue(*d, d->constraint.range->min), SaneWordValue(*d, d->constraint.range->max)};
    if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list && d->constraint.word_list[0] > 0) {
        const SANE_Word* list = d->constraint.word_list;
        double low = SaneWordValue(*d, list[1]), high = low;
        for (SANE_Word i = 1; i <= list[0]; ++i) {
            low = std::min(low, SaneWordValue(*d, list[i]));
            high = std::max(high, SaneWordValue(*d, list[i]));
        }
        return std::pair{low, high};
    }
    return std::nullopt;
}

std::optional<double> TSaneOptions::Number(const char* name) const
{
    SANE_Int index = 0;
    const SANE_Option_Descriptor* d = Find(name, &index);
    if (!d || !SaneNumeric(*d)) return std::nullopt;
    SANE_Word word = 0;
    if (sane_control_option(m_handle, index, SANE_ACTION_GET_VALUE, &word, nullptr) != SANE_STATUS_GOOD)
        return std::nullopt;
    return SaneWordValue(*d, word);
}

bool TSaneOptions::SetNumber(const char* name, double value) const
{
    SANE_Int index = 0;
    const SANE_Option_Descriptor* d = Find(name, &index);
    if (!d || !SaneNumeric(*d) || !SANE_OPTION_IS_SETTABLE(d->cap)) return false;
    if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range) {
        const double low = SaneWordValue(*d, d->constraint.range->min);
        const double high = SaneWordValue(*d, d->constraint.range->max);
        const double quant = SaneWordValue(*d, d->constraint.range->quant);
        value = std::clamp(value, low, high);
        if (quant > 0) value = std::min(high, low + std::round((value - low) / quant) * quant);
    } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list &&
               d->constraint.word_list[0] > 0) {
        const SANE_Word* list = d->constraint.word_list;
        double nearest = SaneWordValue(*d, list[1]);
        for (SANE_Word i = 1; i <= list[0]; ++i)
            if (std::fabs(SaneWordValue(*d, list[i]) - value) < std::fabs(nearest - value))
                nearest = SaneWordValue(*d, list[i]);
        value = nearest;
    }
    SANE_Word word = d->type == SANE_TYPE_FIXED ? SANE_FIX(value) : static_cast<SANE_Word>(std::lround(value));
    return sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, &word, nullptr) == SANE_STATUS_GOOD;
}

bool TSaneOptions::SetText(const char* name, const std::string& value) const
{
    SANE_Int index = 0;
    const SANE_Option_Descriptor* d = Find(name, &index);
    if (!d || d->type != SANE_TYPE_STRING || d->size < 1 || !SANE_OPTION_IS_SETTABLE(d->cap)) return false;
    std::vector<char> buffer(static_cast<std::size_t>(d->size), '\0');
    std::memcpy(buffer.data(), value.data(), std::min(value.size(), buffer.size() - 1));
    return sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, buffer.data(), nullptr) == SANE_STATUS_GOOD;
}

} // namespace acq::sane
