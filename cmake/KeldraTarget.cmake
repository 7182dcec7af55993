# Compiler warnings for the project's own code: every warning is an error.
function(keldra_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wnull-dereference -Wimplicit-fallthrough -Werror)
  # GCC 12 at -O3 reports overlapping copies inside libstdc++'s own
  # std::string::replace whenever "text" + std::string is inlined (a known
  # false positive of that release); it says nothing about our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# One library per subsystem: every .cpp file of the folder and of the
# subfolders named after SUBDIRS, so that adding a file never needs a
# build-file edit.
function(keldra_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC_LIBS;SUBDIRS" ${ARGN})
  set(_patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(_dir IN LISTS ARG_SUBDIRS)
    list(APPEND _patterns ${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/*.h)
  endforeach()
  file(GLOB _sources CONFIGURE_DEPENDS ${_patterns})
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS})
  keldra_warnings(${name})
  keldra_precompiled_headers(${name})
endfunction()

# With KELDRA_PCH the headers nearly every file of a target includes are
# parsed once per target instead of once per file. Off by default: a compiler
# cache gains more from plain builds, and a build without them proves that
# every file includes what it uses.
option(KELDRA_PCH "Precompile the common standard and Qt headers per target" OFF)
function(keldra_precompiled_headers target)
  if(KELDRA_PCH)
    target_precompile_headers(${target} PRIVATE
      <algorithm> <array> <cmath> <cstdint> <functional> <memory> <optional> <string> <vector>
      <QImage> <QString> ${ARGN})
  endif()
endfunction()
