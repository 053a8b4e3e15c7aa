#!/bin/sh
# Fails when a C++ source of ours differs from what clang-format makes of it, and names
# the files. With --fix, formats them in place instead.
set -eu
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
[ -n "$format" ] || { echo "check-format: clang-format is missing (clang-format-14)" >&2; exit 2; }
if [ "${1:-}" = "--fix" ]; then
    git ls-files -z '*.cpp' '*.h' | xargs -0 "$format" -i
    exit 0
fi
unformatted=0
for file in $(git ls-files '*.cpp' '*.h'); do
    if ! "$format" --dry-run --Werror "$file" 2>/dev/null; then
        echo "not formatted: $file (scripts/check-format.sh --fix formats it)"
        unformatted=1
    fi
done
exit "$unformatted"
