# Third-party libraries: the distribution's packages on Debian, found by pkg-config;
# vcpkg's (see vcpkg.json) on Windows, found by the CMake packages that vcpkg installs
# where it has them and by its pkgconf otherwise.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# The targets link the pkg-config names (PkgConfig::RE2...); where the library's
# CMake package is installed, its target stands behind the same name.
macro(korvane_find_library prefix package target module)
    find_package(${package} CONFIG QUIET GLOBAL)
    if(TARGET ${target})
        add_library(PkgConfig::${prefix} INTERFACE IMPORTED GLOBAL)
        target_link_libraries(PkgConfig::${prefix} INTERFACE ${target})
    else()
        pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET GLOBAL ${module})
    endif()
endmacro()

# Each of the many test programs would link its own 44 MB copy of the static MuPDF; they
# share one shared library instead (Debian's archives are position-independent), while
# the shipped programs, whose KORVANE_SHARED_MUPDF property is unset, stay static.
macro(korvane_share_mupdf_with_tests)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/korvane_mupdf_shared.c
        CONTENT "/* MuPDF's archives, whole, as one shared library for the test programs. */\n")
    add_library(korvane_mupdf_shared SHARED ${PROJECT_BINARY_DIR}/korvane_mupdf_shared.c)
    target_link_directories(korvane_mupdf_shared PRIVATE ${MUPDF_STATIC_LIBRARY_DIRS} /usr/lib)
    target_link_libraries(korvane_mupdf_shared PRIVATE
        -Wl,--whole-archive mupdf mupdf-third -Wl,--no-whole-archive
        ${MUPDF_STATIC_LIBRARIES} harfbuzz)
    set(shared $<BOOL:$<TARGET_PROPERTY:KORVANE_SHARED_MUPDF>>)
    target_link_libraries(korvane_mupdf INTERFACE $<${shared}:korvane_mupdf_shared>)
    foreach(library IN LISTS MUPDF_STATIC_LIBRARIES ITEMS harfbuzz)
        target_link_libraries(korvane_mupdf INTERFACE $<$<NOT:${shared}>:${library}>)
    endforeach()
    set(KORVANE_TESTS_SHARE_MUPDF ON)
endmacro()

add_library(korvane_mupdf INTERFACE)
set(KORVANE_TESTS_SHARE_MUPDF OFF)
find_package(unofficial-mupdf CONFIG QUIET GLOBAL)
if(TARGET unofficial::mupdf::mupdf)
    target_link_libraries(korvane_mupdf INTERFACE unofficial::mupdf::mupdf)
else()
    # MuPDF ships only static libraries on Debian; their own dependencies come from
    # the static link line plus harfbuzz, which it leaves out.
    pkg_check_modules(MUPDF REQUIRED IMPORTED_TARGET GLOBAL mupdf)
    target_include_directories(korvane_mupdf SYSTEM INTERFACE ${MUPDF_INCLUDE_DIRS})
    target_link_directories(korvane_mupdf INTERFACE ${MUPDF_STATIC_LIBRARY_DIRS} /usr/lib)
    if(KORVANE_BUILD_TESTS AND NOT WIN32)
        korvane_share_mupdf_with_tests()
    else()
        target_link_libraries(korvane_mupdf INTERFACE ${MUPDF_STATIC_LIBRARIES} harfbuzz)
    endif()
endif()

korvane_find_library(RE2 re2 re2::re2 re2)
# The engine reads embedded fonts' own character maps through MuPDF's FreeType faces.
korvane_find_library(FREETYPE freetype Freetype::Freetype freetype2)
# OCR for drawings whose text is only lines; vcpkg's port is the Tesseract package.
korvane_find_library(TESSERACT Tesseract Tesseract::libtesseract "tesseract;lept")
korvane_find_library(XLSXWRITER xlsxwriter xlsxwriter::xlsxwriter xlsxwriter)
# libxlsxwriter's own compression library, to read a saved workbook back before it counts.
find_package(ZLIB REQUIRED)
# Only the drawing generator (fixtures/) draws with cairo, which has no CMake package.
# The Windows cross-build has no cairo; the tests that draw their PDFs stay on Linux.
if(CMAKE_CROSSCOMPILING)
    pkg_check_modules(CAIRO IMPORTED_TARGET GLOBAL cairo cairo-pdf cairo-ft)
else()
    pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET GLOBAL cairo cairo-pdf cairo-ft)
endif()
find_package(nlohmann_json 3.10 REQUIRED)
