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
