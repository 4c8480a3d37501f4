# What keeps a build from scratch short. CI builds everything twice (debug, then under the
# sanitizers) from a clean clone on two cores, so the header parsing, the debug info and the
# linking that every test and benchmark program repeats are where the minutes go.

option(HIDEOUT_PCH "Parse the common library headers once per build, not once per source" ON)
option(HIDEOUT_UNITY_TESTS "Compile each test folder's sources as one" ON)

# A compiler cache passes over every source that uses a precompiled header unless it may key
# the header by its own hash, ignoring the macros and timestamps inside it. The header is
# built just before its users, so the just-modified check has to go too.
if(HIDEOUT_PCH)
  foreach(_lang C CXX)
    if(CMAKE_${_lang}_COMPILER_LAUNCHER MATCHES "ccache")
      set(CMAKE_${_lang}_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
          "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
          ${CMAKE_${_lang}_COMPILER_LAUNCHER})
    endif()
  endforeach()
endif()

# lld links the debug test programs fastest on two cores (relinking all 22 programs: lld
# 2.8 s, mold 5.0 s, gold 5.1 s, the GNU linker 8.4 s); gold, part of binutils, is the
# fallback.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld HIDEOUT_HAVE_LLD)
if(HIDEOUT_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
else()
  check_linker_flag(CXX -fuse-ld=gold HIDEOUT_HAVE_GOLD)
  if(HIDEOUT_HAVE_GOLD)
    add_link_options(-fuse-ld=gold)
  endif()
endif()

# The debug info stays in .dwo files beside the objects, so the linker no longer copies it
# into every program; the debugger reads it from there.
option(HIDEOUT_SPLIT_DWARF "Debug builds keep their debug info out of the links" ON)
if(HIDEOUT_SPLIT_DWARF AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<CONFIG:Debug>:-gsplit-dwarf>)
endif()

# Standard and third-party headers only: a project header in the list would rebuild every
# source whenever it changed.
set(HIDEOUT_PCH_HEADERS
    <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <memory> <optional>
    <sstream> <string> <string_view> <unordered_map> <utility> <vector>
    <glm/glm.hpp> <glm/gtc/matrix_transform.hpp> <glm/gtc/quaternion.hpp>)
set(HIDEOUT_TEST_PCH_HEADERS ${HIDEOUT_PCH_HEADERS} <fstream> <map> <set> <gtest/gtest.h>
    <gmock/gmock.h>)

# hideout_precompile(TARGET HEADERS...) gives TARGET a precompiled header of its own;
# hideout_precompile(TARGET FROM OWNER) reuses OWNER's, which needs the same compile flags.
function(hideout_precompile target)
  if(NOT HIDEOUT_PCH)
    return()
  endif()
  if(ARGV1 STREQUAL "FROM")
    target_precompile_headers(${target} REUSE_FROM ${ARGV2})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# hideout_unity_by_folder(TARGET SOURCES...) compiles the sources of each folder as one unit.
# A folder, not a count: adding a file then never moves others into a new neighbourhood, so a
# name that two files of a unit define (anonymous namespaces included) shows up in the build
# of the folder that was changed.
function(hideout_unity_by_folder target)
  if(NOT HIDEOUT_UNITY_TESTS)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  foreach(_source ${ARGN})
    get_filename_component(_dir ${_source} DIRECTORY)
    file(RELATIVE_PATH _dir ${PROJECT_SOURCE_DIR} ${_dir})
    string(MAKE_C_IDENTIFIER "${_dir}" _group)
    set_source_files_properties(${_source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${_group})
  endforeach()
endfunction()
