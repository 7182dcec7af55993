#pragma once
// Every host function, by address, in the order of the table. A program that
// offers the functions to plug-ins calls this once: the reference keeps each
// function in the program, and the linker's export list names them.

#include <cstddef>

namespace VxExports {

const void* const* Functions();
std::size_t Count();

} // namespace VxExports
