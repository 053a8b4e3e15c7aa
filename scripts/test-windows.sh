#!/usr/bin/env bash
# Tests the Windows package under Wine (Debian's wine64), after scripts/build-windows.sh
# has made it (a warm run of that script is quick). `scripts/test-windows.sh suites` runs
# only the first part, which needs no Qt:
#  1. the Qt-free test suites (engine, settings, command line), cross-built and run; the
#     Shift_JIS decoding of drops (Qt, so from the package's build) runs the same way;
#  2. korvane-extract.exe, unpacked from the zip, reads the sample into the same rows as
#     the Linux build, also from and to Japanese folder and file names;
#  3. korvane.exe, unpacked from the zip, on Xvfb: the window shows (screenshot in
#     docs/screenshots/windows.png), "新規" keeps korvane_settings.json (CR LF) and
#     korvane_log.txt beside the .exe, and a run on the sample writes the workbook.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/windows-env.sh"
start=$SECONDS
note() { echo "test-windows: $*"; }
fail() {
    echo "test-windows: FAILED: $*" >&2
    # What the screen showed, while the window part runs.
    if [[ -n ${DISPLAY:-} ]] && import -window root /tmp/korvane-test-windows-failure.png 2>/dev/null; then
        echo "test-windows: the screen at that moment: /tmp/korvane-test-windows-failure.png" >&2
    fi
    exit 1
}

# "suites" runs only the first part, which needs no Qt; "package" only the second and
# third.
only_suites=false
with_suites=true
case ${1:-} in
suites) only_suites=true ;;
package) with_suites=false ;;
'') ;;
*) fail "usage: $0 [suites | package]" ;;
esac
if $only_suites; then
    "$root/scripts/build-windows.sh" deps --without-qt
else
    "$root/scripts/build-windows.sh"
fi
windows_build=${KORVANE_WINDOWS_BUILD:-$root/build-windows}
tests_build=${KORVANE_WINDOWS_TEST_BUILD:-$root/build-windows-tests}
jobs=$(nproc)

scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null || :
    [[ ! -d ${WINEPREFIX:-} ]] || /usr/lib/wine/wineserver -k 2>/dev/null || :
    rm -rf "$scratch"
}
trap cleanup EXIT

# --- Wine ---------------------------------------------------------------------------

wine=/usr/lib/wine/wine64
export WINEPREFIX=$KORVANE_MINGW_CACHE/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=C.UTF-8
# Drive Z: is the Unix root in every Wine prefix.
win_path() {
    local path
    path=$(realpath -m "$1")
    printf 'Z:%s' "${path//\//\\}"
}
# The test programs find the compiler's runtime DLLs and Qt's through WINEPATH; the
# programs in the zip carry their own.
runtime_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
test_dll_path="$(win_path "$runtime_dir");$(win_path /usr/x86_64-w64-mingw32/lib);$(win_path "$KORVANE_MINGW_PREFIX/bin")"
if [[ ! -d $WINEPREFIX ]]; then
    note "making the Wine prefix (once)"
    "$wine" wineboot --init >/dev/null 2>&1
fi

# --- 1. The Qt-free test suites -----------------------------------------------------

if $with_suites; then

    # Why a suite cannot run under Wine, or nothing when it can.
    skip_reason() {
        if grep -q 'write_drawing' "$1"; then
            echo "draws its PDFs with cairo, which the Windows build has not"
        elif grep -qE 'fork\(|sys/wait\.h|sys/resource\.h|null_device\.h|cli_runner\.h|child_process\.h' "$1"; then
            echo "drives POSIX processes, signals or devices (korvane-extract.exe is checked below instead)"
        elif grep -q 'workbook_reader\.h' "$1"; then
            echo "reads workbooks back through python3 in a POSIX pipe"
        fi
    }

    launchers=()
    if command -v ccache >/dev/null; then
        launchers=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$root" -B "$tests_build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$KORVANE_MINGW_TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DKORVANE_WINDOW=OFF "${launchers[@]}" \
        -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >"$scratch/configure.log" 2>&1 ||
        { cat "$scratch/configure.log" >&2; fail "configuring the Windows test build"; }

    # Each suite as FOLDER/NAME under tests/, as the build lays them out.
    suites=()
    for source in "$root"/tests/{platform,settings,engine,cli,robustness}/test_*.cpp; do
        name=$(basename "$source" .cpp)
        reason=$(skip_reason "$source")
        if [[ -n $reason ]]; then
            note "skipped $name: $reason"
        else
            suites+=("$(basename "$(dirname "$source")")/$name")
        fi
    done
    nice -n 10 ninja -C "$tests_build" -j"$jobs" korvane-extract "${suites[@]##*/}" >"$scratch/build.log" 2>&1 ||
        { tail -n 40 "$scratch/build.log" >&2; fail "building the Windows test suites"; }

    # Runs one GoogleTest program under Wine from the folder where ctest would run it, and
    # adds its counts to the totals.
    passed=0
    failed=0
    run_suite() {
        local exe=$1 log=$scratch/$(basename "$1" .exe).log
        (cd "$(dirname "$exe")" && WINEPATH=$test_dll_path "$wine" "$exe" --gtest_brief=1) >"$log" 2>&1 || :
        local ok bad
        ok=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$log")
        bad=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) test.*/\1/p' "$log")
        if [[ -z $ok ]]; then
            tail -n 20 "$log" >&2
            fail "$(basename "$exe") did not finish under Wine"
        fi
        passed=$((passed + ok))
        failed=$((failed + ${bad:-0}))
        if [[ -n $bad ]]; then
            grep -E '^\[  FAILED  \]|Failure' "$log" >&2 || :
        fi
        note "$(basename "$exe" .exe): ${ok} passed${bad:+, $bad FAILED}"
    }
    for suite in "${suites[@]}"; do
        run_suite "$tests_build/tests/$suite.exe"
    done

    if $only_suites; then
        note "test suites under Wine: ${#suites[@]} programs, $passed tests passed, $failed failed"
        ((failed == 0)) || fail "test suites under Wine"
        exit 0
    fi

    # Shift_JIS decoding goes through Windows' code page 932 there: built against the
    # package's Qt, with its DLLs on the path.
    nice -n 10 ninja -C "$windows_build" -j"$jobs" test_shift_jis >"$scratch/build-qt.log" 2>&1 ||
        { tail -n 40 "$scratch/build-qt.log" >&2; fail "building test_shift_jis"; }
    run_suite "$windows_build/tests/ui/test_shift_jis.exe"
    note "test suites under Wine: $((${#suites[@]} + 1)) programs, $passed tests passed, $failed failed"
    ((failed == 0)) || fail "test suites under Wine"
fi

# --- 2. korvane-extract.exe from the zip -----------------------------------------------

zip=$(ls "$root"/out/windows/korvane-*-windows-x86_64.zip)
top=$(basename "$zip" .zip)
unzip -q "$zip" -d "$scratch/unpacked"
folder=$scratch/unpacked/$top
for file in korvane.exe korvane-extract.exe icon.ico README.md LICENSE samples/panel_sample.pdf \
    samples/korvane_settings.json translations/qtbase_ja.qm platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll tessdata/eng.traineddata tessdata/jpn.traineddata Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll \
    libgcc_s_seh-1.dll libwinpthread-1.dll; do
    [[ -f $folder/$file ]] || fail "$file is missing from $top.zip"
done
note "unpacked $top.zip ($(du -h "$zip" | cut -f1))"

# The reference: the Linux build's extractor in build/.
if [[ ! -f $root/build/build.ninja ]]; then
    cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
nice -n 10 ninja -C "$root/build" korvane-extract >/dev/null
sample=$root/samples/panel_sample.pdf
settings=$root/samples/korvane_settings.json
"$root/build/cli/korvane-extract" --settings "$settings" -o "$scratch/linux.xlsx" "$sample" >/dev/null 2>&1 ||
    fail "the Linux korvane-extract did not read the sample"

# Whether two workbooks hold the same cell values, row by row; else the first rows that
# differ are printed.
same_rows() {
    /usr/bin/python3 - "$1" "$2" <<'ROWS'
import sys
import openpyxl
def rows(path):
    return [list(row) for row in openpyxl.load_workbook(path).worksheets[0].iter_rows(values_only=True)]
a, b = rows(sys.argv[1]), rows(sys.argv[2])
if a == b:
    sys.exit(0)
print(f"{len(a)} and {len(b)} rows", file=sys.stderr)
for x, y in [(x, y) for x, y in zip(a, b) if x != y][:5]:
    print(f"  {x}\n  {y}", file=sys.stderr)
sys.exit(1)
ROWS
}
extract_on_windows() {
    (cd "$scratch" && "$wine" "$folder/korvane-extract.exe" --settings "$(win_path "$settings")" "$@") \
        >"$scratch/extract.txt" 2>&1 || { cat "$scratch/extract.txt" >&2; fail "korvane-extract.exe $*"; }
}
extract_on_windows -o "$(win_path "$scratch/windows.xlsx")" "$(win_path "$sample")"
same_rows "$scratch/windows.xlsx" "$scratch/linux.xlsx" ||
    fail "korvane-extract.exe wrote other rows than the Linux build"
note "korvane-extract.exe: $(grep -o '[0-9]*件保存しました。' "$scratch/extract.txt"), the same rows as on Linux"

mkdir "$scratch/図面"
cp "$sample" "$scratch/図面/盤A.pdf"
extract_on_windows "$(win_path "$scratch/図面/盤A.pdf")"
[[ -f $scratch/図面/盤A_LIST.xlsx ]] || fail "korvane-extract.exe wrote no 図面\\盤A_LIST.xlsx"
same_rows "$scratch/図面/盤A_LIST.xlsx" "$scratch/linux.xlsx" ||
    fail "korvane-extract.exe read 図面\\盤A.pdf into other rows"
extract_on_windows -o "$(win_path "$scratch/図面/一覧 盤A.xlsx")" "$(win_path "$scratch/図面/盤A.pdf")"
same_rows "$scratch/図面/一覧 盤A.xlsx" "$scratch/linux.xlsx" ||
    fail "korvane-extract.exe wrote other rows to 図面\\一覧 盤A.xlsx"
note "korvane-extract.exe read 図面\\盤A.pdf into 図面\\盤A_LIST.xlsx and 図面\\一覧 盤A.xlsx"

# OCR through the cross-built Tesseract with the zip's tessdata/: the sample's pages, read
# as if their text were lines, give addresses that the text reading found too. How many,
# and how many others, is printed beside the Linux build's figures: the two differ a
# little, since the Linux build renders and recognises through Debian's own MuPDF and
# Tesseract builds.
ocr_figures() {
    /usr/bin/python3 - "$1" "$scratch/linux.xlsx" <<'OCR'
import sys
import openpyxl
def addresses(path):
    rows = openpyxl.load_workbook(path).worksheets[0].iter_rows(min_row=2, values_only=True)
    return {row[0] for row in rows}
ocr, text = addresses(sys.argv[1]), addresses(sys.argv[2])
print(f"{len(ocr & text)} of the {len(text)} addresses and {len(ocr - text)} others")
sys.exit(0 if ocr & text else 1)
OCR
}
"$root/build/cli/korvane-extract" --settings "$settings" --ocr=always -o "$scratch/linux-ocr.xlsx" \
    "$sample" >/dev/null 2>&1 || fail "the Linux korvane-extract --ocr=always did not read the sample"
extract_on_windows --ocr=always -o "$(win_path "$scratch/windows-ocr.xlsx")" "$(win_path "$sample")"
ocr_pages=$(grep -c 'OCRで読み取りました' "$scratch/extract.txt" || :)
((ocr_pages > 0)) || fail "korvane-extract.exe --ocr=always read no page by OCR"
found=$(ocr_figures "$scratch/windows-ocr.xlsx") || fail "korvane-extract.exe --ocr=always: $found"
note "korvane-extract.exe --ocr=always read $ocr_pages pages by OCR: $found" \
    "(Linux: $(ocr_figures "$scratch/linux-ocr.xlsx"))"

# --- 3. korvane.exe from the zip, on Xvfb -----------------------------------------------

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_until() {
    local seconds=$1 what=$2 end=$((SECONDS + $1))
    shift 2
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < end)) || fail "no $what within $seconds s"
        sleep 0.3
    done
}
wait_until 20 "display from Xvfb" grep -q '[0-9]' "$scratch/display"
export DISPLAY=:$(tr -d '\n' <"$scratch/display")

find_window() { xdotool search --onlyvisible --name "$1" | head -n 1; }
window=""
korvane_window() { window=$(find_window '^Korvane'); [[ -n $window ]]; }
dialog=""
dialog_named() { dialog=$(find_window "$1"); [[ -n $dialog ]]; }

# Wine lends its programs the host's fonts. Among Debian's, some (the Noto CJK
# collections and URW's OpenType fonts are the ones installed here) make Qt 6.4's GDI font
# engine read past their metrics under Wine 8 (in QWindowsFontEngine::getCMap) and crash
# the window at its first paint. A Japanese Windows has its own fonts, so the window gets a
# Wine prefix of its own that sees only DejaVu and IPA Gothic, standing in for Consolas
# and Meiryo UI.
mkdir -p "$KORVANE_MINGW_CACHE/fontconfig"
cat >"$KORVANE_MINGW_CACHE/fontconfig/fonts.conf" <<FONTS
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <dir>/usr/share/fonts/opentype/ipafont-gothic</dir>
  <cachedir>$KORVANE_MINGW_CACHE/fontconfig/cache</cachedir>
</fontconfig>
FONTS
export FONTCONFIG_FILE=$KORVANE_MINGW_CACHE/fontconfig/fonts.conf
export WINEPREFIX=$KORVANE_MINGW_CACHE/wine-window
if [[ ! -d $WINEPREFIX ]]; then
    note "making the window's Wine prefix (once)"
    "$wine" wineboot --init >/dev/null 2>&1
fi
# A crash ends the program instead of waiting in Wine's debugger dialog.
"$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1

# The sample's settings beside the program, as a user copies them.
cp "$folder/samples/korvane_settings.json" "$folder/"
(cd "$scratch" && "$wine" "$folder/korvane.exe") >"$scratch/korvane.txt" 2>&1 &
wait_until 90 "Korvane window" korvane_window
title=$(xdotool getwindowname "$window")
version=${top#korvane-}
version=${version%-windows-x86_64}
[[ $title == "Korvane zuv$version" ]] || fail "the window's title is \"$title\""
sleep 3 # the first paint
import -window "$window" "$scratch/windows.png"
cp "$scratch/windows.png" "$root/docs/screenshots/windows.png"
note "the window is up as \"$title\"; screenshot in docs/screenshots/windows.png"

# "新規" is two Tab stops after the profile list, which has the focus at start.
xdotool windowfocus --sync "$window" key Tab Tab space
wait_until 20 "profile name dialog after 新規" dialog_named '^新規作成$'
xdotool windowfocus --sync "$dialog" type --delay 50 windows-test
xdotool key Return
wait_until 20 "korvane_log.txt beside korvane.exe" grep -qF '「windows-test」' "$folder/korvane_log.txt"
grep -q '"windows-test"' "$folder/korvane_settings.json" || fail "the settings file lacks the new profile"
lines=$(wc -l <"$folder/korvane_settings.json")
crlf=$(grep -c $'\r$' "$folder/korvane_settings.json" || :)
[[ $lines -gt 0 && $crlf == "$lines" ]] || fail "korvane_settings.json: $crlf of $lines lines end in CR LF"
note "新規 kept korvane_settings.json ($lines lines, all CR LF) and korvane_log.txt beside korvane.exe"

# A run: 参照 (browse, two stops after 新規) opens the file dialog, whose name field
# takes the drawing's path; the run button is 16 stops further; the save dialog proposes
# {name}_LIST.xlsx beside the drawing. (Japanese paths are the extractor's check above:
# xdotool cannot type them into Wine.)
# Wine's own file dialogs have no title: any other visible window counts, but for the
# screen's root and Wine's 1 x 1 helper.
other_window() {
    local id size
    dialog=""
    for id in $(xdotool search --onlyvisible --name '^'); do
        size=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')
        if [[ $id != "$window" && $size != 1x1 && $size != 1280x1024 ]]; then
            dialog=$id
        fi
    done
    [[ -n $dialog ]]
}
no_other_window() { ! other_window; }
mkdir "$scratch/run"
cp "$sample" "$scratch/run/run.pdf"
xdotool windowfocus --sync "$window" key Tab Tab space
wait_until 30 "file dialog after 参照" other_window
sleep 1
xdotool windowfocus --sync "$dialog" type --delay 50 "$(win_path "$scratch/run/run.pdf")"
xdotool key Return
wait_until 30 "the file dialog to close" no_other_window
xdotool windowfocus --sync "$window"
for _ in $(seq 16); do xdotool key Tab; done
xdotool key space
wait_until 30 "save dialog after the run button" other_window
sleep 1
xdotool windowfocus --sync "$dialog" key Return
wait_until 120 "workbook from the window's run" test -s "$scratch/run/run_LIST.xlsx"
same_rows "$scratch/run/run_LIST.xlsx" "$scratch/linux.xlsx" ||
    fail "the window's run wrote other rows than the Linux build"
note "a run in the window wrote run_LIST.xlsx with the Linux build's rows"

note "passed in $((SECONDS - start)) s"
