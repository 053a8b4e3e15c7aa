# Third-party libraries, all from the distribution's packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# MuPDF ships only static libraries on Debian; their own dependencies come from
# the static link line plus harfbuzz, which it leaves out.
pkg_check_modules(MUPDF REQUIRED IMPORTED_TARGET GLOBAL mupdf)
add_library(korvane_mupdf INTERFACE)
target_include_directories(korvane_mupdf SYSTEM INTERFACE ${MUPDF_INCLUDE_DIRS})
target_link_directories(korvane_mupdf INTERFACE ${MUPDF_STATIC_LIBRARY_DIRS} /usr/lib)
target_link_libraries(korvane_mupdf INTERFACE ${MUPDF_STATIC_LIBRARIES} harfbuzz)

pkg_check_modules(RE2 REQUIRED IMPORTED_TARGET GLOBAL re2)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET GLOBAL xlsxwriter)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET GLOBAL cairo cairo-pdf cairo-ft)
find_package(nlohmann_json 3.10 REQUIRED)
