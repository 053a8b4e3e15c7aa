# The one way to register a test program, and the one way to add a program that is built
# only when asked (benchmarks, documentation screenshots).
#
#   korvane_add_test(NAME [SOURCES file...] [LIBS target...] [QT] [SCREEN large|laptop|beamer]
#                    [LABELS label...] [WINE])
#
# builds NAME from SOURCES (default NAME.cpp in the calling folder) and registers it with
# CTest. Without QT it is a GoogleTest program: gtest_discover_tests gives one CTest entry
# per test case. With QT it is a Qt Test program, one CTest entry named NAME, on the
# offscreen platform with a screen that holds every window at its own size (SCREEN laptop:
# a 1366 x 768 one; SCREEN beamer: a 1280 x 720 one). Every window test is labelled `window`; LABELS adds more (`slow`; one
# label for a GoogleTest program, which gtest_discover_tests passes on as it is).
# Every test program is also built by the `check` target.
#
# WINE: the program also runs under Wine, cross-built (scripts/test-windows.sh). A program
# without it says why where it is registered. korvane_write_wine_tests() lists them.
#
# Test programs link MuPDF as one shared library (KORVANE_TESTS_SHARE_MUPDF, see
# Dependencies.cmake) instead of a 44 MB static copy each; the shipped programs stay static.

include(GoogleTest)

# What the test programs and their support libraries are compiled with. Under the
# sanitizers, compiling the test code's many assertion expansions took most of the build's
# time (one test source: 81 s at -O2 with full debug information, 14 s as here). The code
# under test keeps every check and its line numbers; the test code keeps AddressSanitizer,
# which catches a test reading memory that the code under test has already freed.
add_library(korvane_test_code INTERFACE)
if(KORVANE_SANITIZE)
    target_compile_options(korvane_test_code INTERFACE -O0 -g0 -fno-sanitize=undefined)
endif()

# Qt's own offscreen screen is 800 pixels high, too small for the windows' own sizes. The
# screen files go by a relative path (tests run in their build folder), since the colon of
# a Windows drive would end the platform's argument.
set(KORVANE_TEST_SCREENS large laptop beamer)

function(korvane_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "QT;WINE" "SCREEN" "SOURCES;LIBS;LABELS")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "korvane_add_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT arg_SOURCES)
        set(arg_SOURCES ${name}.cpp)
    endif()
    if(NOT arg_SCREEN)
        set(arg_SCREEN large)
    endif()
    if(NOT arg_SCREEN IN_LIST KORVANE_TEST_SCREENS)
        message(FATAL_ERROR "korvane_add_test(${name}): SCREEN is one of ${KORVANE_TEST_SCREENS}")
    endif()

    add_executable(${name} ${arg_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE korvane_common korvane_test_code ${arg_LIBS})
    target_compile_definitions(${name} PRIVATE
        KORVANE_EXTRACT_EXE="$<TARGET_FILE:korvane-extract>"
        KORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    set_target_properties(${name} PROPERTIES KORVANE_SHARED_MUPDF ${KORVANE_TESTS_SHARE_MUPDF})
    set_property(GLOBAL APPEND PROPERTY KORVANE_TEST_TARGETS ${name})
    if(arg_WINE)
        file(RELATIVE_PATH folder ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
        set_property(GLOBAL APPEND PROPERTY KORVANE_WINE_TESTS ${folder}/${name}${CMAKE_EXECUTABLE_SUFFIX})
    endif()

    if(arg_QT)
        set(labels window ${arg_LABELS})
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
        target_link_libraries(${name} PRIVATE Qt6::Test)
        configure_file(${PROJECT_SOURCE_DIR}/tests/support/offscreen_${arg_SCREEN}.json
            offscreen_${arg_SCREEN}.json COPYONLY)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS "${labels}"
            ENVIRONMENT QT_QPA_PLATFORM=offscreen:configfile=offscreen_${arg_SCREEN}.json)
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main)
        set(properties TIMEOUT 300 ENVIRONMENT QT_QPA_PLATFORM=offscreen)
        if(arg_LABELS)
            list(APPEND properties LABELS "${arg_LABELS}")
        endif()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
    endif()
endfunction()

# Writes tests/wine_tests.txt in the build folder: the programs registered with WINE, one
# a line, as paths from the build folder (tests/engine/test_numbers.exe). Call it once every
# test is registered.
function(korvane_write_wine_tests)
    get_property(programs GLOBAL PROPERTY KORVANE_WINE_TESTS)
    list(JOIN programs "\n" lines)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/tests/wine_tests.txt CONTENT "${lines}\n")
endfunction()

# Benchmarks and screenshot programs: left out of the plain build, the run command and the
# test command; the benchmark scripts configure their build folder with it.
option(KORVANE_BUILD_EXTRAS "Build the benchmark and screenshot programs" OFF)

#   korvane_add_extra(NAME SOURCES file... LIBS target...)
function(korvane_add_extra name)
    if(NOT KORVANE_BUILD_EXTRAS)
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBS")
    add_executable(${name} ${arg_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE korvane_common ${arg_LIBS})
endfunction()
