# Compiler warnings for the project's own code: every warning is an error.
function(keldra_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wnull-dereference -Wimplicit-fallthrough -Werror)
  # GCC 12 at -O3 reports overlapping copies inside libstdc++'s own
  # std::string::replace whenever "text" + std::string is inlined (a known
  # false positive of that release); it says nothing about our code. With
  # precompiled headers it also loses track of libstdc++ being a system
  # header, and the same inlined string copies then give false "out of
  # bounds" and "exceeds maximum object size" reports. Real overflows are
  # the sanitizer build's to find (clang keeps its own array-bounds check).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-array-bounds -Wno-stringop-overflow)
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
  keldra_unity(${name})
endfunction()

# Build speed. A clean build spends most of its time parsing the same Qt and
# standard headers again for every file (a file of ours is some hundred lines,
# the headers it includes over a hundred thousand), so
# - KELDRA_PCH parses the headers nearly every file of a target includes once
#   per target, and
# - KELDRA_UNITY compiles the files of a target in batches of
#   KELDRA_UNITY_BATCH, each batch one translation unit.
# Both are on by default. Configure with -DKELDRA_PCH=OFF -DKELDRA_UNITY=OFF
# to prove that every file includes what it uses and stands on its own.
# A file that cannot share a batch (it defines what another file of its
# target defines too, at file scope) is named in keldra_unity_alone.
option(KELDRA_PCH "Precompile the common standard and Qt headers per target" ON)
option(KELDRA_UNITY "Compile the files of each target in batches" ON)
set(KELDRA_UNITY_BATCH 8 CACHE STRING "Files of one unity batch")

# The headers of the standard library and of Qt that nearly every file reads.
set(KELDRA_PCH_COMMON
  <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <memory> <optional>
  <span> <stdexcept> <string> <unordered_map> <vector>
  <QByteArray> <QColor> <QHash> <QImage> <QPainterPath> <QPoint> <QRect> <QString>
  <QStringList> <QWidget>)

function(keldra_precompiled_headers target)
  if(KELDRA_PCH)
    target_precompile_headers(${target} PRIVATE ${KELDRA_PCH_COMMON} ${ARGN})
  endif()
endfunction()

function(keldra_unity target)
  if(KELDRA_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KELDRA_UNITY_BATCH})
    # GCC takes every file of a batch but the first for a header, and warns
    # of a class deriving from a type of an anonymous namespace there (a test
    # fixture, say); in a source file of its own that is as it should be.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# Files that are compiled on their own, outside the unity batches.
function(keldra_unity_alone)
  set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
