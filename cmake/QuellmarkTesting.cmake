# quellmark_add_test(MODULE LIBS <targets...> [LABELS <labels...>])
#
# One GoogleTest program per module folder of tests/, built from every .cpp there.
# Each test runs with its own settings folder and the offscreen Qt platform, so no
# test touches the user's real settings or needs a display.
set(QUELLMARK_TEST_DATA_DIR ${PROJECT_SOURCE_DIR}/tests/data)

function(quellmark_add_test module)
  cmake_parse_arguments(T "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(STATUS "tests/${module}: no tests yet")
    return()
  endif()
  set(target qm_${module}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE
    QUELLMARK_TEST_DATA_DIR="${QUELLMARK_TEST_DATA_DIR}"
    QUELLMARK_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/scratch)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES
      LABELS "${module};${T_LABELS}"
      # A test that waits for input it will never get (a modal dialog left open) fails
      # here instead of holding up the whole run.
      TIMEOUT 300
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${scratch}/config;QUELLMARK_SETTINGS_DIR=${scratch}/settings")
endfunction()
