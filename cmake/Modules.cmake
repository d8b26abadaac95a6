# One static library per engine or game area, made of every source in its folder. Each area is its own
# target so that a half-built area does not stop the others from building.
function(gb_module name dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_SOURCE_DIR}/${dir}/*.c")
  file(GLOB_RECURSE _hdrs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.h")
  if(_srcs)
    add_library(${name} STATIC ${_srcs} ${_hdrs})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} PRIVATE gb_warnings PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# A test executable per area: every *.cpp under tests/<dir>, registered with CTest case by case.
function(gb_test_area name dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp")
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE gb_warnings gb_test_support ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE GEARBRAWL_CONTENT_DIR="${GEARBRAWL_CONTENT_DIR}"
                                             GEARBRAWL_BINARY="$<TARGET_FILE:gearbrawl>")
  # Each case is listed under the name its suite gives it, the same on every run and the one --gtest_filter takes.
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/ModuleGraph.cmake")

# A folder of game/ as its own library, gb_game_<folder>, with the game folders it may use (USES, linked
# publicly) and the engine libraries it needs (LINKS). Its sources may include the headers of the folders
# it uses and of no other game folder; gb_game_modules_done() enforces that.
function(gb_game_module folder)
  cmake_parse_arguments(PARSE_ARGV 1 _arg "" "" "USES;LINKS")
  set(_uses)
  foreach(_use IN LISTS _arg_USES)
    list(APPEND _uses gb_game_${_use})
  endforeach()
  gb_module(gb_game_${folder} game/${folder} ${_arg_LINKS} ${_uses})
  set_property(GLOBAL APPEND PROPERTY GB_GAME_MODULES ${folder})
  set_property(GLOBAL PROPERTY GB_GAME_USES_${folder} "${_arg_USES}")
endfunction()

# After the last gb_game_module: checks the module graph of game/ now, and again in every build in which a
# game source changed (an include added to an existing file does not configure afresh), so a cycle or an
# undeclared use stops the build. Adds gb_game, which links every game library.
function(gb_game_modules_done)
  get_property(_modules GLOBAL PROPERTY GB_GAME_MODULES)
  set(GB_MODULES_game ${_modules})
  set(_declarations "set(GB_MODULES_game \"${_modules}\")\n")
  set(_libraries)
  foreach(_module IN LISTS _modules)
    get_property(_uses GLOBAL PROPERTY GB_GAME_USES_${_module})
    set(GB_USES_game_${_module} ${_uses})
    string(APPEND _declarations "set(GB_USES_game_${_module} \"${_uses}\")\n")
    list(APPEND _libraries gb_game_${_module})
  endforeach()
  gb_module_graph_check("${CMAKE_SOURCE_DIR}" game)

  set(_file "${CMAKE_BINARY_DIR}/module-graph/game.cmake")
  set(_stamp "${CMAKE_BINARY_DIR}/module-graph/game.checked")
  file(CONFIGURE OUTPUT "${_file}" CONTENT "${_declarations}" @ONLY)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/game/*.h" "${CMAKE_SOURCE_DIR}/game/*.hpp"
       "${CMAKE_SOURCE_DIR}/game/*.cpp" "${CMAKE_SOURCE_DIR}/game/*.cc" "${CMAKE_SOURCE_DIR}/game/*.c")
  add_custom_command(
    OUTPUT "${_stamp}"
    COMMAND "${CMAKE_COMMAND}" "-DGB_GRAPH_ROOT=${CMAKE_SOURCE_DIR}" -DGB_GRAPH_LAYER=game
            "-DGB_GRAPH_FILE=${_file}" "-DGB_GRAPH_STAMP=${_stamp}" -P "${CMAKE_SOURCE_DIR}/cmake/ModuleGraph.cmake"
    DEPENDS ${_sources} "${_file}" "${CMAKE_SOURCE_DIR}/cmake/ModuleGraph.cmake"
    COMMENT "Checking the module graph of game/"
    VERBATIM)
  add_custom_target(gb_game_module_graph DEPENDS "${_stamp}")
  foreach(_library IN LISTS _libraries)
    add_dependencies(${_library} gb_game_module_graph)
  endforeach()

  add_library(gb_game INTERFACE)
  target_link_libraries(gb_game INTERFACE ${_libraries})
endfunction()
