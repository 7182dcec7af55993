# Makes, from src/plugins/VxExports.txt, the C header of the plug-in kit, the
# linker's list of the program's exports and the list of names for the
# tests. Run as: cmake -DTABLE=… -DHEADER=… -DDYNLIST=… -DNAMES=… -P VxExports.cmake
cmake_minimum_required(VERSION 3.20)

function(vx_c_type kind name is_result out)
  set(map_Int "int32_t")
  set(map_Dbl "double")
  set(map_Str "const char *")
  set(map_Color "int32_t")
  set(map_Enum "int32_t")
  set(map_Fig "VXFIGURE")
  set(map_Lay "VXLAYER")
  set(map_Ptr "void *")
  set(map_Handle "void *")
  set(map_Pt "const VXPOINT *")
  set(map_P2 "const VXPOINT2 *")
  set(map_RectIn "const VXRECT *")
  set(map_RectOut "VXRECT *")
  set(map_DblArray "const double *")
  set(map_DblOut "double *")
  set(map_DblInOut "double *")
  set(map_IntOut "int32_t *")
  set(map_IPIn "const VXIPOINT *")
  set(map_IPOut "VXIPOINT *")
  set(map_Bytes "const void *")
  set(map_PtRec "VXPOINT")
  set(map_IPRec "VXIPOINT")
  set(map_RectRec "VXRECT")
  set(map_Byte "unsigned char")
  set(map_void "void")
  if(kind STREQUAL "Bool")
    if(is_result)
      set(type "unsigned char")
    else()
      set(type "int")
    endif()
  elseif(kind STREQUAL "Callback")
    set(type "${name}")
  elseif(DEFINED map_${kind})
    set(type "${map_${kind}}")
  else()
    message(FATAL_ERROR "VxExports.txt: unknown kind '${kind}'")
  endif()
  set(${out} "${type}" PARENT_SCOPE)
endfunction()

file(STRINGS "${TABLE}" lines ENCODING UTF-8)
set(functions "")
set(typedefs "")
set(dynlist "{\n")
set(names "")
set(calls "")
set(scriptcalls "")
set(count 0)
# What a macro's drawing entry can pass and get: each argument kind takes
# one script argument (points two, rectangles four); the out kinds are the
# script's var parameters. Functions with other kinds are bound by hand.
set(script_value_kinds Int Dbl Str Color Enum Bool Fig Lay Handle)
set(script_ref_kinds DblOut DblInOut IntOut)
set(script_result_kinds void Int Dbl Str Color Enum Bool Byte Fig Lay Handle)
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  # A semicolon in a description would split the list.
  string(REPLACE ";" "@SEMI@" line "${line}")
  string(REPLACE "|" ";" fields "${line}")
  list(LENGTH fields n)
  if(NOT n EQUAL 4)
    message(FATAL_ERROR "VxExports.txt: not four fields: ${line}")
  endif()
  list(GET fields 0 fname)
  list(GET fields 1 result)
  list(GET fields 2 args)
  list(GET fields 3 desc)
  string(STRIP "${fname}" fname)
  string(STRIP "${result}" result)
  string(STRIP "${args}" args)
  string(STRIP "${desc}" desc)
  string(REPLACE "@SEMI@" ";" desc "${desc}")
  set(event "")
  if(fname MATCHES "^vxSetEvent(.+)$")
    set(event "VXEvent${CMAKE_MATCH_1}")
    string(REGEX REPLACE "^callback: " "" signature "${desc}")
    string(REPLACE "(*)" "(*${event})" signature "${signature}")
    string(APPEND typedefs "typedef ${signature};\n")
  endif()
  vx_c_type("${result}" "" TRUE rtype)
  set(cargs "")
  set(callargs "")
  set(scriptargs "")
  set(scriptkinds "")
  set(scriptpos 0)
  set(scriptable FALSE)
  if(result IN_LIST script_result_kinds)
    set(scriptable TRUE)
  endif()
  if(args STREQUAL "")
    set(cargs "void")
  else()
    string(REPLACE "," ";" arglist "${args}")
    set(first TRUE)
    foreach(arg IN LISTS arglist)
      string(STRIP "${arg}" arg)
      string(REGEX MATCH "^([A-Za-z0-9]+) ([A-Za-z0-9]+)$" ok "${arg}")
      if(NOT ok)
        message(FATAL_ERROR "VxExports.txt: argument '${arg}' of ${fname}")
      endif()
      set(akind "${CMAKE_MATCH_1}")
      set(aname "${CMAKE_MATCH_2}")
      vx_c_type("${akind}" "${event}" FALSE atype)
      # How a caller of every function (tests, fuzzing) makes the argument:
      # counts and sizes stay within the buffers it passes, devices and
      # windows are real ones or null, callbacks are its own or null.
      set(maker "${akind}")
      if((aname STREQUAL "count" OR aname STREQUAL "size") AND akind STREQUAL "Int")
        set(maker "Count")
      elseif(aname STREQUAL "dc")
        set(maker "Painter")
      elseif(aname STREQUAL "window")
        set(maker "Widget")
      elseif(aname STREQUAL "fileName")
        set(maker "FileName")
      endif()
      if(akind STREQUAL "Callback")
        set(callexpr "A.Callback<${event}>()")
      else()
        set(callexpr "A.${maker}()")
      endif()
      # The macro entry's argument: read at its script position.
      set(width 1)
      if(akind IN_LIST script_value_kinds)
        string(APPEND scriptkinds "v")
      elseif(akind IN_LIST script_ref_kinds)
        string(APPEND scriptkinds "r")
      elseif(akind STREQUAL "Pt" OR akind STREQUAL "P2")
        string(APPEND scriptkinds "vv")
        set(width 2)
      elseif(akind STREQUAL "RectIn")
        string(APPEND scriptkinds "vvvv")
        set(width 4)
      else()
        set(scriptable FALSE)
      endif()
      if(NOT first)
        string(APPEND scriptargs ", ")
      endif()
      string(APPEND scriptargs "A.${akind}(${scriptpos})")
      math(EXPR scriptpos "${scriptpos} + ${width}")
      if(NOT first)
        string(APPEND cargs ", ")
        string(APPEND callargs ", ")
      endif()
      string(APPEND callargs "${callexpr}")
      set(first FALSE)
      if(atype MATCHES "\\*$")
        string(APPEND cargs "${atype}${aname}")
      else()
        string(APPEND cargs "${atype} ${aname}")
      endif()
    endforeach()
  endif()
  if(rtype MATCHES "\\*$")
    set(decl "${rtype}${fname}(${cargs});")
  else()
    set(decl "${rtype} ${fname}(${cargs});")
  endif()
  string(APPEND functions "/* ${desc} */\nVXAPI ${decl}\n")
  string(APPEND dynlist "  ${fname};\n")
  string(APPEND names "VX_EXPORT_NAME(${fname})\n")
  string(APPEND calls "VX_CALL(${fname}, (${callargs}))\n")
  if(scriptable)
    if(result STREQUAL "void")
      string(APPEND scriptcalls "VX_SCRIPT_PROC(${fname}, \"${scriptkinds}\", (${scriptargs}))\n")
    else()
      string(APPEND scriptcalls "VX_SCRIPT_FUNC(${fname}, ${result}, \"${scriptkinds}\", (${scriptargs}))\n")
    endif()
  endif()
  math(EXPR count "${count} + 1")
endforeach()
string(APPEND dynlist "};\n")

set(header "/* keldra_plugin.h: the functions KELDRA offers its plug-ins.
 *
 * Made from the program's table of exports (src/plugins/VxExports.txt); a
 * test keeps this copy and the table the same.
 *
 * A plug-in is a shared object (*.pce or *.so) in the plug-ins folder. It
 * may export, with C linkage:
 *   void Init(void *host);            the program's handle (dlopen(NULL)):
 *                                     find the functions below with dlsym,
 *                                     or link against their names directly
 *   void GetName(char **text);        also GetDesc, GetCompany, GetDate,
 *                                     GetVersion, GetLicence: store a pointer
 *                                     to a zero-terminated UTF-8 text that
 *                                     stays valid until the plug-in is
 *                                     unloaded (the host copies at most 64 KiB)
 *   const char *GetVerbs(void);       the verbs, one per line
 *   void DoVerb(int index);           runs verb index (from 0)
 *
 * Calling contract (Linux x86-64): plain C calls of the platform's C ABI.
 * int32_t for integers, colours and enumerations; Bool arguments are int
 * (non-zero is true), Bool results unsigned char 0 or 1; texts are UTF-8,
 * results are the host's copies, valid until the value changes or the next
 * call of the same function. Figure and layer handles are pointer-sized and
 * checked by the host against its live objects: a null, stale or foreign
 * handle, an unbound control, a wrong class or an index out of range gives
 * the empty result (0, \"\", false, null) and changes nothing. Call only on
 * the program's main thread, from DoVerb or the plug-in's own windows.
 * Points are in millimetres of the page (world coordinates).
 */
#ifndef KELDRA_PLUGIN_H
#define KELDRA_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern \"C\" {
#endif

#ifndef VXAPI
#define VXAPI
#endif

typedef void *VXFIGURE;
typedef void *VXLAYER;
typedef struct VXPOINT { double X, Y, Z; } VXPOINT;
typedef struct VXPOINT2 { double X, Y; } VXPOINT2;
typedef struct VXIPOINT { int32_t X, Y; } VXIPOINT;
typedef struct VXRECT { double Left, Top, Right, Bottom; } VXRECT;

/* The event callbacks (vxSetEvent…): called by the host with the bound
   control set; a callback returning int answers 0 to refuse. */
${typedefs}
#define VX_FUNCTION_COUNT ${count}

${functions}
#ifdef __cplusplus
}
#endif

#endif /* KELDRA_PLUGIN_H */
")
file(WRITE "${HEADER}.tmp" "${header}")
file(WRITE "${DYNLIST}.tmp" "${dynlist}")
file(WRITE "${NAMES}.tmp" "${names}")
get_filename_component(_folder "${NAMES}" DIRECTORY)
set(CALLS "${_folder}/VxExportCalls.inc")
file(WRITE "${CALLS}.tmp" "${calls}")
set(SCRIPTCALLS "${_folder}/VxScriptCalls.inc")
file(WRITE "${SCRIPTCALLS}.tmp" "${scriptcalls}")
foreach(out HEADER DYNLIST NAMES CALLS SCRIPTCALLS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${${out}}.tmp" "${${out}}")
  file(REMOVE "${${out}}.tmp")
endforeach()
