# `format` rewrites our C++ sources with clang-format; `check-format` fails when one
# differs from what clang-format makes of it (the test command runs the same check).
add_custom_target(format
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-format.sh --fix
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM)
add_custom_target(check-format
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-format.sh
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM)
