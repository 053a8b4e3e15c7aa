# Windows: the portable folder carries every DLL that the programs load, so it runs
# on a machine where neither Qt nor the compiler is installed.
if(MINGW)
    include(${CMAKE_CURRENT_LIST_DIR}/MinGWDeployment.cmake)
    return()
endif()

# MSVC with vcpkg (CMakePresets.json, for developers on Windows; not built here).
install(TARGETS korvane korvane-extract RUNTIME_DEPENDENCY_SET korvane_dlls RUNTIME DESTINATION .)
# vcpkg puts every library's DLL beside Qt's own; Windows' DLLs stay out.
install(RUNTIME_DEPENDENCY_SET korvane_dlls DESTINATION .
    DIRECTORIES "$<TARGET_FILE_DIR:Qt6::Core>"
    PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
    POST_EXCLUDE_REGEXES ".*[Ss][Yy][Ss][Tt][Ee][Mm]32/.*")

# The compiler's runtime DLLs.
set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION .)
include(InstallRequiredSystemLibraries)

# Qt's plugins (the platform, the styles, the image formats that read icon.ico) are
# loaded at run time, so no link dependency names them: windeployqt adds them.
get_target_property(korvane_qmake Qt6::qmake LOCATION)
get_filename_component(korvane_qt_bin_dir "${korvane_qmake}" DIRECTORY)
find_program(KORVANE_WINDEPLOYQT windeployqt HINTS "${korvane_qt_bin_dir}" REQUIRED)
install(CODE "
    execute_process(
        COMMAND \"${KORVANE_WINDEPLOYQT}\" --no-translations --no-compiler-runtime
                --no-system-d3d-compiler --no-opengl-sw
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/$<TARGET_FILE_NAME:korvane>\"
        COMMAND_ERROR_IS_FATAL ANY)")
