/* The kit's header as a C99 plug-in sees it (compiled with -Wall -Wextra
   -Werror -pedantic): every declaration is plain C. */
#include "keldra_plugin.h"

int keldra_header_c99_function_count(void) { return VX_FUNCTION_COUNT; }
