# What both Windows programs carry: the version resource (Explorer's Details tab) and
# the manifest (resources/korvane.manifest). Elsewhere korvane_windows_resources() adds
# nothing.
if(WIN32)
    configure_file(${PROJECT_SOURCE_DIR}/resources/version.rc.in ${PROJECT_BINARY_DIR}/generated/version.rc)
endif()

function(korvane_windows_resources target)
    if(NOT WIN32)
        return()
    endif()
    if(MINGW)
        set(manifest ${PROJECT_SOURCE_DIR}/resources/manifest.rc)
        # windres does not see that the resource script reads the manifest.
        set_property(SOURCE ${manifest} APPEND PROPERTY OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/resources/korvane.manifest)
    else()
        set(manifest ${PROJECT_SOURCE_DIR}/resources/korvane.manifest)
    endif()
    target_sources(${target} PRIVATE ${manifest} ${PROJECT_BINARY_DIR}/generated/version.rc)
endfunction()
