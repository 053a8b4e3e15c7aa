# The product's one version, set by project() in CMakeLists.txt: the package name, the
# Windows version resource, the window title and korvane-extract --version use it.
configure_file(${CMAKE_CURRENT_LIST_DIR}/korvane_version.h.in ${PROJECT_BINARY_DIR}/generated/korvane_version.h)
add_library(korvane_version INTERFACE)
target_include_directories(korvane_version INTERFACE ${PROJECT_BINARY_DIR}/generated)

