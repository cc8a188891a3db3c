# quellmark_add_test(MODULE LIBS <targets...> [LABELS <labels...>] [SLOW <sources...>])
#
# One GoogleTest program per module folder of tests/, built from every .cpp there. The
# SLOW sources (the accuracy suites that run the whole road on many pictures) go into a
# second program, qm_<MODULE>_slow_tests, labelled "slow", so `ctest -LE slow` is a quick
# run.
# Each test runs with its own settings folder and the offscreen Qt platform, so no
# test touches the user's real settings or needs a display.
set(QUELLMARK_TEST_DATA_DIR ${PROJECT_SOURCE_DIR}/tests/data)

function(quellmark_add_test module)
  cmake_parse_arguments(T "" "" "LIBS;LABELS;SLOW" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(slow_sources)
  foreach(s ${T_SLOW})
    list(APPEND slow_sources ${CMAKE_CURRENT_SOURCE_DIR}/${s})
  endforeach()
  if(slow_sources)
    list(REMOVE_ITEM sources ${slow_sources})
  endif()
  if(NOT sources)
    message(STATUS "tests/${module}: no tests yet")
    return()
  endif()
  quellmark_test_program(qm_${module}_tests "${sources}" "${T_LIBS}" "${module};${T_LABELS}")
  if(slow_sources)
    quellmark_test_program(qm_${module}_slow_tests "${slow_sources}" "${T_LIBS}"
                           "${module};slow;${T_LABELS}")
  endif()
endfunction()

function(quellmark_test_program target sources libs labels)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${libs} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE
    QUELLMARK_TEST_DATA_DIR="${QUELLMARK_TEST_DATA_DIR}"
    QUELLMARK_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/scratch)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES
      # A test that waits for input it will never get (a modal dialog left open) fails
      # here instead of holding up the whole run.
      TIMEOUT 300)
  # The discovered tests' PROPERTIES are written into their script one word at a time, so
  # a list (several labels, several variables) would lose all but its first item. The
  # labels and the environment are set by a script CTest runs after the discovery, on the
  # list of discovered tests.
  set(environment
    "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${scratch}/config;QUELLMARK_SETTINGS_DIR=${scratch}/settings")
  list(REMOVE_ITEM labels "")
  set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake)
  file(WRITE ${properties_file}
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES\n"
    "    LABELS \"${labels}\"\n"
    "    ENVIRONMENT \"${environment}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_file})
endfunction()
