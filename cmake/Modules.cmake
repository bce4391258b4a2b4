# Helpers that turn a folder into a library or a test program, so a new file needs no CMake edit.

# engine/<name>/*.cpp -> library engine_<name>. Public headers are included as "engine/<name>/X.h".
function(tiptoe_engine_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/${name}/*.cpp)
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(engine_${name} STATIC ${sources})
  target_include_directories(engine_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(engine_${name} PUBLIC ${M_DEPS})
endfunction()

# tests/<path>/*.cpp -> one GoogleTest program per folder, registered with ctest.
function(tiptoe_test_folder folder)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  if(TIPTOE_SANITIZE)
    # The sanitized run leaves out the tests that draw in a window (see scripts/sanitize); files
    # that hold nothing else are not compiled for it.
    list(FILTER sources EXCLUDE REGEX "/([A-Za-z]*ScreenshotTest|LookRenderTest)\\.cpp$")
  endif()
  string(REPLACE "/" "_" target "test_${folder}")
  add_executable(${target} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock)
  target_compile_options(${target} PRIVATE ${TIPTOE_TEST_COMPILE_OPTIONS})
  target_compile_definitions(${target} PRIVATE
    TIPTOE_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
    TIPTOE_GENERATED_ASSETS_DIR="${TIPTOE_GENERATED_ASSETS_DIR}"
    TIPTOE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
