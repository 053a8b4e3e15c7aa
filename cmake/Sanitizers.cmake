# Builds with AddressSanitizer and UndefinedBehaviorSanitizer, and the libFuzzer targets.
# The flags apply to every target of the tree, so libraries, programs and tests are all
# checked; the distribution's libraries (MuPDF, Qt...) stay uninstrumented.
option(KORVANE_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KORVANE_FUZZ "Build the libFuzzer targets in fuzz/ (clang only); implies the sanitizers" OFF)

if(KORVANE_SANITIZE OR KORVANE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        message(FATAL_ERROR "The sanitizer build needs gcc or clang")
    endif()
    # Undefined behaviour stops the program, so a test or fuzzer that meets it fails.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

if(KORVANE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "The fuzz targets need clang (-DCMAKE_CXX_COMPILER=clang++)")
    endif()
    # Coverage feedback from all of our code; only the fuzz targets link libFuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
