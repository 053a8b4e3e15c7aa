# The portable folder that `cmake --install` lays out and CPack packs. The programs
# keep their settings and log beside the executable and look for icon.ico there, so
# everything goes into one folder instead of a system prefix.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX "${PROJECT_BINARY_DIR}/korvane" CACHE PATH
        "The portable folder that cmake --install fills" FORCE)
endif()

install(FILES resources/icon.ico README.md LICENSE DESTINATION .)
install(DIRECTORY docs/screenshots DESTINATION docs)
# The sample's settings stay in samples/, so that a fresh folder starts with the
# built-in defaults until the user copies them beside the program.
install(FILES samples/panel_sample.pdf samples/korvane_settings.json samples/README.md
    DESTINATION samples)
# Qt's own texts in Japanese, in the folder where ui/qt_translation.cpp looks first. A
# Qt built without its translations (the cross-build) takes the build machine's copy
# (Debian: qt6-translations-l10n); the file is the same on every platform.
find_file(KORVANE_QTBASE_JA qtbase_ja.qm
    PATHS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}" /usr/share/qt6/translations
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
install(FILES ${KORVANE_QTBASE_JA} DESTINATION translations)

if(WIN32)
    include(cmake/WindowsDeployment.cmake)
else()
    # Debian's Qt is system-wide, so the programs need no bundled libraries or RPATH.
    install(TARGETS korvane korvane-extract RUNTIME DESTINATION .)
    # OCR's Tesseract, which the programs load from beside themselves on the first OCR;
    # a library, not a program, so not executable.
    install(TARGETS korvane_tesseract LIBRARY DESTINATION .
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    # For the desktop menu; the README shows how to point it at the folder.
    install(FILES resources/korvane.desktop resources/korvane.png DESTINATION .)
endif()
# OCR reads addresses with the English model and comments with the Japanese language's
# and script's; the programs look for them in tessdata/ beside themselves first. The
# models are the same files on every platform, so the cross-build takes the build
# machine's (Debian: tesseract-ocr-eng, tesseract-ocr-jpn, tesseract-ocr-script-jpan).
set(korvane_tessdata /usr/share/tesseract-ocr/5/tessdata)
install(FILES ${korvane_tessdata}/eng.traineddata ${korvane_tessdata}/jpn.traineddata
              ${korvane_tessdata}/Japanese.traineddata DESTINATION tessdata)

string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" korvane_system)
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VENDOR Korvane)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Controller device addresses and comments from PDF panel drawings to an Excel workbook")
# Also the name of the one folder at the top of the archive.
set(CPACK_PACKAGE_FILE_NAME "korvane-${PROJECT_VERSION}-${korvane_system}")
if(WIN32)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR TGZ)
endif()
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# The default build keeps debug information, which the users need not download.
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
