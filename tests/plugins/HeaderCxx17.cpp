// The kit's header as a C++17 plug-in sees it.
#include "keldra_plugin.h"

static_assert(VX_FUNCTION_COUNT == 463, "the table holds 463 functions");
static_assert(sizeof(VXPOINT) == 24 && sizeof(VXPOINT2) == 16 && sizeof(VXIPOINT) == 8 && sizeof(VXRECT) == 32,
              "records as the kit documents them");

int keldra_header_cxx17_function_count() { return VX_FUNCTION_COUNT; }
