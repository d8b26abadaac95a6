# The module graph of a layer (game/): every folder of the layer is a module that declares the folders of
# the layer it may use. A source of a module may include "<layer>/<other>/..." only when <other> is
# declared, and the declared uses form no cycle, so a folder never reaches, directly or through others,
# back into itself.
#
# Included, it provides gb_module_graph_check(), which reads the declarations from the variables
# GB_MODULES_<layer> (the modules) and GB_USES_<layer>_<module> (what each may use) and stops with a
# message naming every fault. Run as a script (cmake -P), it checks the tree GB_GRAPH_ROOT against the
# declarations in the file GB_GRAPH_FILE for the layer GB_GRAPH_LAYER, and touches GB_GRAPH_STAMP when the
# graph holds; the build runs it so that an include added to an existing source is caught as well.

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  # A script starts with the oldest policies; the function below needs the project's (IN_LIST).
  cmake_policy(VERSION 3.25)
endif()

function(gb_module_graph_check root layer)
  set(_modules ${GB_MODULES_${layer}})
  set(_where "${layer}/CMakeLists.txt")
  set(_faults)

  file(GLOB _entries LIST_DIRECTORIES true RELATIVE "${root}/${layer}" "${root}/${layer}/*")
  foreach(_entry IN LISTS _entries)
    if(IS_DIRECTORY "${root}/${layer}/${_entry}" AND NOT _entry IN_LIST _modules)
      list(APPEND _faults "${layer}/${_entry} is not declared as a module: declare it in ${_where} with the folders it uses")
    endif()
  endforeach()

  foreach(_module IN LISTS _modules)
    foreach(_use IN LISTS GB_USES_${layer}_${_module})
      if(_use STREQUAL _module)
        list(APPEND _faults "${layer}/${_module} declares a use of itself")
      elseif(NOT _use IN_LIST _modules)
        list(APPEND _faults "${layer}/${_module} declares a use of ${layer}/${_use}, which is not a module")
      endif()
    endforeach()
  endforeach()

  # Takes away, round by round, the modules whose uses are all gone; what stays holds a cycle, and since
  # every module left uses another one left, following those uses from any of them runs into it.
  set(_left ${_modules})
  set(_progress TRUE)
  while(_progress)
    set(_progress FALSE)
    foreach(_module IN LISTS _left)
      set(_free TRUE)
      foreach(_use IN LISTS GB_USES_${layer}_${_module})
        if(_use IN_LIST _left AND NOT _use STREQUAL _module)
          set(_free FALSE)
        endif()
      endforeach()
      if(_free)
        list(REMOVE_ITEM _left ${_module})
        set(_progress TRUE)
      endif()
    endforeach()
  endwhile()
  if(_left)
    list(GET _left 0 _at)
    set(_path)
    while(NOT _at IN_LIST _path)
      list(APPEND _path ${_at})
      foreach(_use IN LISTS GB_USES_${layer}_${_at})
        if(_use IN_LIST _left AND NOT _use STREQUAL _at)
          set(_at ${_use})
          break()
        endif()
      endforeach()
    endwhile()
    list(FIND _path ${_at} _start)
    list(SUBLIST _path ${_start} -1 _cycle)
    list(APPEND _cycle ${_at})
    list(JOIN _cycle " -> " _shown)
    list(APPEND _faults "the declared uses form a cycle: ${_shown}")
  endif()

  foreach(_module IN LISTS _modules)
    set(_allowed ${GB_USES_${layer}_${_module}})
    if(_allowed)
      list(JOIN _allowed ", " _allowedText)
      set(_allowedText "may use only ${_allowedText}")
    else()
      set(_allowedText "may use no other folder of ${layer}/")
    endif()
    file(GLOB_RECURSE _sources "${root}/${layer}/${_module}/*.h" "${root}/${layer}/${_module}/*.hpp"
         "${root}/${layer}/${_module}/*.cpp" "${root}/${layer}/${_module}/*.cc" "${root}/${layer}/${_module}/*.c")
    list(SORT _sources)
    foreach(_source IN LISTS _sources)
      file(STRINGS "${_source}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]${layer}/[^/\">]+/")
      foreach(_line IN LISTS _lines)
        string(REGEX MATCH "[<\"](${layer}/([^/\">]+)/[^\">]*)" _match "${_line}")
        set(_included "${CMAKE_MATCH_1}")
        set(_other "${CMAKE_MATCH_2}")
        if(NOT _other STREQUAL _module AND NOT _other IN_LIST _allowed)
          file(RELATIVE_PATH _file "${root}" "${_source}")
          list(APPEND _faults
               "${_file} includes \"${_included}\", but ${layer}/${_module} ${_allowedText} (declared in ${_where})")
        endif()
      endforeach()
    endforeach()
  endforeach()

  if(_faults)
    list(JOIN _faults "\n  " _text)
    message(FATAL_ERROR "The module graph of ${layer}/ does not hold:\n  ${_text}\n")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  include("${GB_GRAPH_FILE}")
  gb_module_graph_check("${GB_GRAPH_ROOT}" "${GB_GRAPH_LAYER}")
  if(GB_GRAPH_STAMP)
    file(TOUCH "${GB_GRAPH_STAMP}")
  endif()
endif()
