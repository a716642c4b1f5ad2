# SPDX-License-Identifier: GPL-3.0-or-later
# In the sanitizer build every test runs with the leak suppressions of the system libraries (and
# the programs it starts inherit them): a leak of ours still fails its test.
set(QUORVEL_SANITIZER_ENVIRONMENT "")
if(QUORVEL_SANITIZE)
    set(QUORVEL_SANITIZER_ENVIRONMENT
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan-suppressions.txt")
endif()

# quorvel_sanitizer_environment(TEST...): the sanitizer build's settings added to the environment
# of tests of the current directory (after their own ENVIRONMENT has been set).
function(quorvel_sanitizer_environment)
    if(QUORVEL_SANITIZER_ENVIRONMENT AND ARGN)
        set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT "${QUORVEL_SANITIZER_ENVIRONMENT}")
    endif()
endfunction()

# quorvel_add_gtest(NAME SOURCES ... LIBRARIES ...): one GoogleTest executable, its tests registered
# with CTest one by one.
function(quorvel_add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} testkit GTest::gtest GTest::gtest_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(QUORVEL_SANITIZER_ENVIRONMENT)
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                             PROPERTIES ENVIRONMENT "${QUORVEL_SANITIZER_ENVIRONMENT}")
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
    endif()
endfunction()

if(QUORVEL_GUI)
    find_package(Qt6 REQUIRED COMPONENTS Widgets Test)

    # quorvel_add_qtest(NAME SOURCES ...): a Qt Test executable of the editor's windows, run
    # offscreen; screenshots go to the build folder's screenshots/.
    function(quorvel_add_qtest name)
        add_executable(${name} ${ARGN})
        set_target_properties(${name} PROPERTIES AUTOMOC ON
                              RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        target_link_libraries(${name} PRIVATE editor_ui testkit Qt6::Test)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT
            "QT_QPA_PLATFORM=offscreen;QUORVEL_SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots")
        quorvel_sanitizer_environment(${name})
    endfunction()
endif()
