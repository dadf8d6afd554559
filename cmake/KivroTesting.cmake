# Test support: GoogleTest from the machine (native) or built from Debian's sources (mingw), and
# kivro_add_test() that registers a test program with its subsystem label.
if(NOT KIVRO_TESTS)
  return()
endif()
enable_testing()

if(WIN32)
  # Debian's googletest package ships the sources; build them with the cross compiler.
  set(KIVRO_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources for cross builds")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  # (Its CMake files define the GTest:: names as well.)
  add_subdirectory(${KIVRO_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# The GoogleTest and GoogleMock headers, compiled once per build and reused by every test program
# (their options are the tests' own: kivro_options).
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/kivro_gtest_pch.cpp CONTENT "")
add_library(kivro_gtest_pch OBJECT ${CMAKE_BINARY_DIR}/kivro_gtest_pch.cpp)
target_link_libraries(kivro_gtest_pch PRIVATE kivro_options GTest::gtest GTest::gmock)
target_precompile_headers(kivro_gtest_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
# With these headers in front, GCC 12 inlines std::string's concatenations deeper and reports
# out-of-bounds copies that cannot happen (its known false -Warray-bounds, -Wstringop-overflow
# and, at -O3, -Wrestrict on basic_string). The test programs do without those three warnings; the product keeps them, and
# AddressSanitizer checks the tests' bounds at run time.
set(KIVRO_TEST_WARNINGS "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(KIVRO_TEST_WARNINGS -Wno-array-bounds -Wno-stringop-overflow -Wno-restrict)
endif()
target_compile_options(kivro_gtest_pch PRIVATE ${KIVRO_TEST_WARNINGS})

# `kivro_tests` builds every test program and nothing else (no tool, no benchmark): what a
# sanitizer stage runs.
add_custom_target(kivro_tests)

# kivro_add_test(NAME SOURCES ... LIBS ... LABELS ... [DPI N])
#   Native builds register every test case with CTest; Windows builds register the program once
#   and run it through the emulator (Wine), with the extra label "wine". With DPI, a Windows
#   program runs in a Wine prefix of its own whose display has N dots per inch
#   (scripts/at-dpi.sh), with the extra label "dpi". The GoogleTest headers
#   come precompiled (kivro_gtest_pch). The programs of each label are listed, one a line, in
#   <build>/test-targets/<label>.txt, so a run of one label can build only what it runs.
function(kivro_add_test name)
  cmake_parse_arguments(T "" "DPI" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  add_dependencies(kivro_tests ${name})
  target_link_libraries(${name} PRIVATE kivro_options ${T_LIBS} GTest::gtest GTest::gmock
                                        GTest::gtest_main)
  target_precompile_headers(${name} REUSE_FROM kivro_gtest_pch)
  target_compile_options(${name} PRIVATE ${KIVRO_TEST_WARNINGS})
  foreach(label IN LISTS T_LABELS)
    set_property(GLOBAL APPEND PROPERTY KIVRO_TEST_LABELS ${label})
    set_property(GLOBAL APPEND PROPERTY KIVRO_TEST_TARGETS_${label} ${name})
  endforeach()
  if(WIN32 AND T_DPI)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/at-dpi.sh ${T_DPI} ${KIVRO_WINE}
                                  $<TARGET_FILE:${name}> --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS};wine;dpi" TIMEOUT 300)
  elseif(WIN32)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS};wine" TIMEOUT 300)
  else()
    # Labels go on the discovered cases from their list: a list passed through the discovery's
    # PROPERTIES is flattened, and every label after the first would be lost.
    gtest_discover_tests(${name} TEST_LIST ${name}_TESTS DISCOVERY_TIMEOUT 60)
    set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
    file(WRITE ${labels_file}
         "if(${name}_TESTS)\n"
         "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${T_LABELS}\")\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
  endif()
endfunction()

# Writes <build>/test-targets/<label>.txt once every test is defined.
function(_kivro_write_test_targets)
  file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/test-targets)
  get_property(labels GLOBAL PROPERTY KIVRO_TEST_LABELS)
  list(REMOVE_DUPLICATES labels)
  foreach(label IN LISTS labels)
    get_property(targets GLOBAL PROPERTY KIVRO_TEST_TARGETS_${label})
    list(JOIN targets "\n" lines)
    file(WRITE ${CMAKE_BINARY_DIR}/test-targets/${label}.txt "${lines}\n")
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _kivro_write_test_targets)
