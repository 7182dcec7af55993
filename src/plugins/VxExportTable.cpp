#include "plugins/VxExportTable.h"

#include "keldra_plugin.h"

namespace {
// Made from the table by the build (VxExportNames.inc).
const void* const kFunctions[] = {
#define VX_EXPORT_NAME(name) reinterpret_cast<const void*>(&name),
#include "VxExportNames.inc"
#undef VX_EXPORT_NAME
};
} // namespace

namespace VxExports {

const void* const* Functions() { return kFunctions; }
std::size_t Count() { return sizeof(kFunctions) / sizeof(kFunctions[0]); }

} // namespace VxExports
