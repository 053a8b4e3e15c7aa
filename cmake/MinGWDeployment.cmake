# The package that scripts/build-windows.sh cross-builds with MinGW-w64: the programs,
# the Qt DLLs and plugins that they load, and the compiler's runtime DLLs. The other
# libraries are linked statically. windeployqt does not run on Linux, so the files
# are named here.
install(TARGETS korvane korvane-extract RUNTIME DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> DESTINATION .)
# Loaded at run time: the platform, the native styles, and the reader of icon.ico.
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
install(FILES $<TARGET_FILE:Qt6::QICOPlugin> DESTINATION imageformats)

# The runtime of the -posix compilers (std::thread needs winpthread).
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE korvane_runtime_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${korvane_runtime_dll}")
        message(FATAL_ERROR "The compiler does not know where ${dll} is")
    endif()
    install(FILES ${korvane_runtime_dll} DESTINATION .)
endforeach()

# The DLLs above keep their debug sections (libstdc++-6.dll is 24 MB with them): a
# stripping install (the package's, CPACK_STRIP_FILES) strips them as it strips the
# programs.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        file(GLOB_RECURSE korvane_dlls \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
        foreach(dll IN LISTS korvane_dlls)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug \"\${dll}\" COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()")
