# The module graph check (cmake/ModuleGraph.cmake) run on small trees made here, one per case: a declared
# graph holds, and an undeclared include, a cycle of declared uses, a use of a folder that is no module
# and a folder without declaration are each reported by name. Fails naming every case that went wrong.
#
#   cmake -DGB_SOURCE_DIR=<repository> -DGB_WORK_DIR=<scratch directory> -P ModuleGraphTest.cmake
cmake_minimum_required(VERSION 3.25)

set(_wrong)

# check_case(<name> <expected> MODULES <module>:<use>,<use>... FILES <path>|<line>...)
# <expected> is HOLDS, or a text the check's report must contain.
function(check_case name expected)
  cmake_parse_arguments(PARSE_ARGV 2 _case "" "" "MODULES;FILES")
  set(_root "${GB_WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${_root}")
  set(_modules)
  set(_declarations "")
  foreach(_entry IN LISTS _case_MODULES)
    string(REPLACE ":" ";" _parts "${_entry}")
    list(GET _parts 0 _module)
    list(LENGTH _parts _count)
    set(_uses "")
    if(_count GREATER 1)
      list(GET _parts 1 _uses)
      string(REPLACE "," ";" _uses "${_uses}")
    endif()
    list(APPEND _modules ${_module})
    string(APPEND _declarations "set(GB_USES_game_${_module} \"${_uses}\")\n")
    file(MAKE_DIRECTORY "${_root}/game/${_module}")
  endforeach()
  string(APPEND _declarations "set(GB_MODULES_game \"${_modules}\")\n")
  file(WRITE "${_root}/graph.cmake" "${_declarations}")
  foreach(_file IN LISTS _case_FILES)
    string(FIND "${_file}" "|" _bar)
    string(SUBSTRING "${_file}" 0 ${_bar} _path)
    math(EXPR _from "${_bar} + 1")
    string(SUBSTRING "${_file}" ${_from} -1 _line)
    file(WRITE "${_root}/${_path}" "${_line}\n")
  endforeach()

  execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DGB_GRAPH_ROOT=${_root}" -DGB_GRAPH_LAYER=game "-DGB_GRAPH_FILE=${_root}/graph.cmake"
            -P "${GB_SOURCE_DIR}/cmake/ModuleGraph.cmake"
    RESULT_VARIABLE _result
    OUTPUT_VARIABLE _report
    ERROR_VARIABLE _report)
  if(expected STREQUAL "HOLDS")
    if(NOT _result EQUAL 0)
      set(_wrong ${_wrong} "${name}: expected the graph to hold, got:\n${_report}" PARENT_SCOPE)
    endif()
  elseif(_result EQUAL 0)
    set(_wrong ${_wrong} "${name}: expected a report containing\n  ${expected}\nbut the graph held" PARENT_SCOPE)
  else()
    string(FIND "${_report}" "${expected}" _at)
    if(_at EQUAL -1)
      set(_wrong ${_wrong} "${name}: expected a report containing\n  ${expected}\ngot:\n${_report}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

check_case(DeclaredUsesHold HOLDS
  MODULES "low" "high:low"
  FILES "game/low/Low.h|#pragma once" "game/high/High.h|#include \"game/high/Other.h\""
        "game/high/High.cpp|#include \"game/low/Low.h\"")

check_case(AnIncludeOfAFolderNotDeclared
  "game/low/Low.cpp includes \"game/high/High.h\", but game/low may use no other folder of game/ (declared in game/CMakeLists.txt)"
  MODULES "low" "high:low"
  FILES "game/high/High.h|#pragma once" "game/low/Low.cpp|#include \"game/high/High.h\"")

check_case(AnIndentedAngledIncludeNamesTheAllowedFolders
  "game/mid/Mid.h includes \"game/high/High.h\", but game/mid may use only low"
  MODULES "low" "mid:low" "high:low,mid"
  FILES "game/high/High.h|#pragma once" "game/mid/Mid.h|  #  include <game/high/High.h>")

check_case(ACycleOfDeclaredUses
  "the declared uses form a cycle: low -> high -> mid -> low"
  MODULES "low:high" "mid:low" "high:mid"
  FILES "game/low/Low.h|#pragma once")

check_case(AUseOfAFolderThatIsNoModule
  "game/low declares a use of game/missing, which is not a module"
  MODULES "low:missing"
  FILES "game/low/Low.h|#pragma once")

check_case(AFolderWithoutDeclaration
  "game/stray is not declared as a module"
  MODULES "low"
  FILES "game/low/Low.h|#pragma once" "game/stray/Stray.h|#pragma once")

if(_wrong)
  list(JOIN _wrong "\n\n" _text)
  message(FATAL_ERROR "${_text}")
endif()
