# Every source folder becomes one static library of all the .cpp files under it,
# so adding a file never needs an edit here.
function(burl_folder_library name folder)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER _srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${ex}")
  endforeach()
  if(NOT _srcs)
    return()
  endif()
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
endfunction()

# One GoogleTest program per test folder. Suites whose names end in "Scenario"
# are labelled scenario, "Render" render, everything else unit.
function(burl_test_folder folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  if(NOT _srcs)
    return()
  endif()
  set(target test_${folder})
  add_executable(${target} ${_srcs})
  target_link_libraries(${target} PRIVATE burl_testsupport ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${target} TEST_FILTER "-*Scenario*.*:*Render*.*" PROPERTIES LABELS unit
                       DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY "${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${target} TEST_FILTER "*Scenario*.*" PROPERTIES LABELS scenario
                       DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY "${CMAKE_BINARY_DIR}")
  # The GL driver is unloaded before the leak check runs, and what it keeps
  # cannot be traced back to it: leak checking is off for the tests that draw.
  # They share one display: one at a time, so a busy X server never refuses a window.
  gtest_discover_tests(${target} TEST_FILTER "*Render*.*" PROPERTIES LABELS render
                       ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" RESOURCE_LOCK display
                       DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY "${CMAKE_BINARY_DIR}")
endfunction()

# The folder order of src/ from cmake/layers.txt, lowest first: one list item per
# line of the table, the folders of a line joined by commas ("game,debug").
function(burl_layer_folders out)
  set(_table "${CMAKE_SOURCE_DIR}/cmake/layers.txt")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_table}")
  file(STRINGS "${_table}" _lines)
  set(_result)
  foreach(line IN LISTS _lines)
    string(REGEX REPLACE "#.*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^outside:")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" "," line "${line}")
    list(APPEND _result "${line}")
  endforeach()
  set(${out} "${_result}" PARENT_SCOPE)
endfunction()
