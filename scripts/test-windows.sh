#!/usr/bin/env bash
# Tests the Windows package under Wine (Debian's wine64), after scripts/build-windows.sh
# has made it (a warm run of that script is quick). Wine runs as a Japanese Windows
# (code page 932). `scripts/test-windows.sh suites` runs only the Qt-free suites of the
# first part:
#  1. the test suites registered with WINE (cmake/KorvaneTest.cmake), cross-built and run:
#     the Qt-free ones (engine, settings, command line) from a build without the window,
#     then those that need Qt (the Shift_JIS decoding of drops) from the package's build;
#  2. korvane-extract.exe, unpacked from the zip into a folder named in Japanese with an
#     emoji, reads the sample into the same rows with the same messages as the Linux
#     build, also from and to Japanese and emoji names, and by OCR without a word of its
#     libraries (its rows beside Linux's); its messages on a Japanese console; and what only Windows has: device names, paths over 260
#     characters, a read-only workbook, a workbook held open by another program;
#  3. korvane.exe from that folder, on Xvfb: the window shows, "新規" keeps
#     korvane_settings.json (CR LF) and korvane_log.txt beside the .exe, and the drawing
#     in a Japanese and emoji folder is chosen, saved to, calibrated from and previewed
#     (screenshot in docs/screenshots/windows.png).
# Each step that fails prints what it saw and a line "test-windows: FAILED: ...".
set -Eeuo pipefail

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
# Any other command that fails names itself.
trap 'fail "line $LINENO: $BASH_COMMAND"' ERR

# "suites" runs only the Qt-free suites of the first part; "package" only the second and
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
    "$root/scripts/build-windows.sh" deps --without-qt || fail "building the dependencies without Qt"
else
    "$root/scripts/build-windows.sh" || fail "building the Windows package"
fi
windows_build=${KORVANE_WINDOWS_BUILD:-$root/build-windows}
tests_build=${KORVANE_WINDOWS_TEST_BUILD:-$root/build-windows-tests}
jobs=$(nproc)

scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null || :
    [[ ! -d ${WINEPREFIX:-} ]] || /usr/lib/wine/wineserver -k 2>/dev/null || :
    chmod -R u+w "$scratch" 2>/dev/null || :
    rm -rf "$scratch"
}
trap cleanup EXIT

# Waits up to SECONDS for a command to succeed, or fails saying what did not come.
wait_until() {
    local seconds=$1 what=$2 end=$((SECONDS + $1))
    shift 2
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < end)) || fail "no $what within $seconds s"
        sleep 0.3
    done
}

# --- Wine ---------------------------------------------------------------------------

# Wine takes its code pages from the locale: ja_JP.UTF-8 makes it a Japanese Windows
# (932), where a program without the UTF-8 manifest garbles Japanese file names and a
# console shows bytes in Shift_JIS. Debian ships the locale's source; it is compiled
# once into the cache.
locales=$KORVANE_MINGW_CACHE/locale
if [[ ! -f $locales/ja_JP.UTF-8/LC_CTYPE ]]; then
    mkdir -p "$locales"
    localedef -i ja_JP -f UTF-8 "$locales/ja_JP.UTF-8" || fail "compiling the ja_JP.UTF-8 locale"
fi
wine_command=(env LOCPATH="$locales" LANG=ja_JP.UTF-8 /usr/lib/wine/wine64)
wine() { "${wine_command[@]}" "$@"; }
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
    wine wineboot --init >/dev/null 2>&1
fi

# --- 1. The test suites registered with WINE ----------------------------------------

if $with_suites; then

    configure_build "$tests_build" "$scratch/configure.log" cross cmake -S "$root" -B "$tests_build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$KORVANE_MINGW_TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release -DKORVANE_WINDOW=OFF \
        "${launchers[@]}" -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST ||
        fail "configuring the Windows test build in $tests_build"

    # The suites registered with WINE (cmake/KorvaneTest.cmake), as the build lists them:
    # FOLDER/NAME.exe under the build folder.
    mapfile -t suites <"$tests_build/tests/wine_tests.txt"
    ((${#suites[@]} > 0)) || fail "no suite is registered with WINE in $tests_build/tests/wine_tests.txt"
    names=("${suites[@]##*/}")
    cross nice -n 10 ninja -C "$tests_build" -j"$jobs" korvane-extract "${names[@]%.exe}" >"$scratch/build.log" 2>&1 ||
        { tail -n 40 "$scratch/build.log" >&2; fail "building the Windows test suites"; }

    # Runs one GoogleTest program under Wine from the folder where ctest would run it, and
    # adds its counts to the totals.
    passed=0
    failed=0
    run_suite() {
        local exe=$1 log=$scratch/$(basename "$1" .exe).log
        (cd "$(dirname "$exe")" && WINEPATH=$test_dll_path wine "$exe" --gtest_brief=1) >"$log" 2>&1 || :
        # Now and then Wine starts nothing and says nothing (once in about a hundred starts
        # here); a program that printed not a line runs once more.
        if [[ ! -s $log ]]; then
            note "$(basename "$exe"): Wine started nothing; once more"
            (cd "$(dirname "$exe")" && WINEPATH=$test_dll_path wine "$exe" --gtest_brief=1) >"$log" 2>&1 || :
        fi
        local ok bad
        ok=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$log")
        # --gtest_brief=1 gives no count of the failed tests, one line each.
        bad=$(grep -c '^\[  FAILED  \] .* ([0-9]* ms)' "$log" || :)
        ((bad > 0)) || bad=""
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
        run_suite "$tests_build/$suite"
    done

    if $only_suites; then
        note "test suites under Wine: ${#suites[@]} programs, $passed tests passed, $failed failed"
        ((failed == 0)) || fail "test suites under Wine"
        exit 0
    fi

    # The suites that need Qt (Shift_JIS decoding goes through Windows' code page 932
    # there): those the package's build lists beyond the Qt-free build, built against the
    # package's Qt, with its DLLs on the path.
    mapfile -t qt_suites < <(grep -vxF -f "$tests_build/tests/wine_tests.txt" "$windows_build/tests/wine_tests.txt")
    ((${#qt_suites[@]} > 0)) || fail "no suite that needs Qt is registered with WINE in $windows_build"
    qt_names=("${qt_suites[@]##*/}")
    cross nice -n 10 ninja -C "$windows_build" -j"$jobs" "${qt_names[@]%.exe}" >"$scratch/build-qt.log" 2>&1 ||
        { tail -n 40 "$scratch/build-qt.log" >&2; fail "building ${qt_names[*]}"; }
    for suite in "${qt_suites[@]}"; do
        run_suite "$windows_build/$suite"
    done
    note "test suites under Wine: $((${#suites[@]} + ${#qt_suites[@]})) programs, $passed tests passed, $failed failed"
    ((failed == 0)) || fail "test suites under Wine"
fi

# --- 2. korvane-extract.exe from the zip -----------------------------------------------

zip=$(ls "$root"/out/windows/korvane-*-windows-x86_64.zip)
top=$(basename "$zip" .zip)
# The user's programs folder, named in Japanese with an emoji: the settings, the log and
# OCR's data are read and written beside the programs.
programs=$scratch/プログラム📦
mkdir "$programs"
unzip -q "$zip" -d "$programs"
folder=$programs/$top
for file in korvane.exe korvane-extract.exe icon.ico README.md LICENSE samples/panel_sample.pdf \
    samples/korvane_settings.json translations/qtbase_ja.qm platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll tessdata/eng.traineddata tessdata/jpn.traineddata tessdata/Japanese.traineddata Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll \
    libgcc_s_seh-1.dll libwinpthread-1.dll; do
    [[ -f $folder/$file ]] || fail "$file is missing from $top.zip"
done
# The DLLs go without their debug sections.
for dll in "$folder"/*.dll "$folder"/*/*.dll; do
    sections=$(x86_64-w64-mingw32-objdump -h "$dll")
    [[ $sections != *.debug_* ]] || fail "$(basename "$dll") keeps its debug sections"
done
note "unpacked $top.zip ($(du -h "$zip" | cut -f1), $(du -sh "$folder" | cut -f1) unpacked, DLLs without debug sections)"

# The reference: the Linux build's extractor in build/, configured (the first time) and
# built with the host's own environment, as the README's Linux build is.
if [[ ! -f $root/build/build.ninja ]]; then
    configure_build "$root/build" "$scratch/linux-configure.log" cmake -S "$root" -B "$root/build" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launchers[@]}" || fail "configuring the Linux build in build/"
fi
nice -n 10 ninja -C "$root/build" korvane-extract >"$scratch/linux-build.log" 2>&1 ||
    { tail -n 40 "$scratch/linux-build.log" >&2; fail "building the Linux korvane-extract in build/"; }
sample=$root/samples/panel_sample.pdf
settings=$root/samples/korvane_settings.json
# Runs the Linux korvane-extract with the sample's settings; its messages in NAME.txt.
extract_on_linux() {
    local name=$1
    shift
    "$root/build/cli/korvane-extract" --settings "$settings" "$@" >"$scratch/$name.txt" 2>&1 ||
        { cat "$scratch/$name.txt" >&2; fail "the Linux korvane-extract $*"; }
}
extract_on_linux linux -o "$scratch/linux.xlsx" "$sample"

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
# Whether the Windows run said what the Linux one did (its line ends aside): no line
# more, none less, no library's own.
same_messages() {
    diff <(tr -d '\r' <"$1") "$2" >&2
}
# Runs korvane-extract.exe with the sample's settings and ARGS, from the scratch folder;
# its messages in extract.txt. extract_fails expects it to refuse instead.
extract_status=0
run_extract() {
    extract_status=0
    (cd "$scratch" && timeout 120 "${wine_command[@]}" "$folder/korvane-extract.exe" --settings "$(win_path "$settings")" "$@") \
        >"$scratch/extract.txt" 2>&1 || extract_status=$?
}
extract_on_windows() {
    run_extract "$@"
    ((extract_status == 0)) || { cat "$scratch/extract.txt" >&2; fail "korvane-extract.exe $* (status $extract_status)"; }
}
extract_fails() {
    run_extract "$@"
    ((extract_status == 2)) && grep -q '^エラー: ' "$scratch/extract.txt" ||
        { cat "$scratch/extract.txt" >&2; fail "korvane-extract.exe $*: status $extract_status, not a refusal"; }
}
extract_on_windows -o "$(win_path "$scratch/windows.xlsx")" "$(win_path "$sample")"
same_rows "$scratch/windows.xlsx" "$scratch/linux.xlsx" ||
    fail "korvane-extract.exe wrote other rows than the Linux build"
same_messages "$scratch/extract.txt" "$scratch/linux.txt" || fail "korvane-extract.exe said other things than the Linux build"
note "korvane-extract.exe: $(grep -o '[0-9]*件保存しました。' "$scratch/extract.txt"), the same rows and messages as on Linux"

drawings=$scratch/図面📐
mkdir "$drawings"
cp "$sample" "$drawings/盤A🔧.pdf"
extract_on_windows "$(win_path "$drawings/盤A🔧.pdf")"
[[ -f $drawings/盤A🔧_LIST.xlsx ]] || fail "korvane-extract.exe wrote no 図面📐\\盤A🔧_LIST.xlsx"
same_rows "$drawings/盤A🔧_LIST.xlsx" "$scratch/linux.xlsx" ||
    fail "korvane-extract.exe read 図面📐\\盤A🔧.pdf into other rows"
extract_on_windows -o "$(win_path "$drawings/一覧 盤A.xlsx")" "$(win_path "$drawings/盤A🔧.pdf")"
same_rows "$drawings/一覧 盤A.xlsx" "$scratch/linux.xlsx" ||
    fail "korvane-extract.exe wrote other rows to 図面📐\\一覧 盤A.xlsx"
note "korvane-extract.exe read 図面📐\\盤A🔧.pdf into 図面📐\\盤A🔧_LIST.xlsx and 図面📐\\一覧 盤A.xlsx"

# OCR through the cross-built Tesseract, with tessdata/ from the Japanese folder. Both
# builds render the same pixels and run the same Tesseract, Leptonica and tessdata, but
# their C libraries' single-precision exp and log differ in the last bits, which moves
# Tesseract's confidences and line boxes a little; the noise filter, which keeps a device
# word at least 80 % as tall as the tallest of its area, can turn that into whole columns
# (README, "Windows package"). So the rows are compared and the difference printed, and
# the messages must be the program's own: no line of Leptonica or Tesseract.
ocr_figures() {
    /usr/bin/python3 - "$1" "$2" <<'OCR'
import sys
import openpyxl
def addresses(path):
    rows = openpyxl.load_workbook(path).worksheets[0].iter_rows(min_row=2, values_only=True)
    return {row[0] for row in rows}
windows, linux = addresses(sys.argv[1]), addresses(sys.argv[2])
print(f"{len(windows)} rows against Linux's {len(linux)}: {len(windows & linux)} in both,"
      f" {len(windows - linux)} only on Windows, {len(linux - windows)} only on Linux")
sys.exit(0 if windows & linux else 1)
OCR
}
extract_on_linux linux-ocr --ocr=always -o "$scratch/linux-ocr.xlsx" "$sample"
extract_on_windows --ocr=always -o "$(win_path "$scratch/windows-ocr.xlsx")" "$(win_path "$sample")"
ocr_pages=$(grep -c 'OCRで読み取りました' "$scratch/extract.txt" || :)
((ocr_pages > 0)) || fail "korvane-extract.exe --ocr=always read no page by OCR"
! tr -d '\r' <"$scratch/extract.txt" | grep -vE '^(ページ [0-9]+: |確認事項 [0-9]+件: |[0-9]+件保存しました。$)' >&2 ||
    fail "korvane-extract.exe --ocr=always printed lines of its own libraries"
found=$(ocr_figures "$scratch/windows-ocr.xlsx" "$scratch/linux-ocr.xlsx") ||
    fail "korvane-extract.exe --ocr=always: $found"
note "korvane-extract.exe --ocr=always read $ocr_pages pages by OCR, saying nothing of its libraries: $found"

# A console on code page 932, as cmd.exe on a Japanese Windows: the messages show as
# Japanese text (the terminal behind Wine's console shows UTF-8), and the console's code
# page is the same after the program.
# cmd.exe takes no quotes that Wine passes on from arguments, so the paths have no spaces.
printf '%q ' "${wine_command[@]}" cmd /c \
    "chcp 932 >NUL & $(win_path "$folder/korvane-extract.exe") $(win_path "$drawings/無い🔧.pdf") & chcp" \
    >"$scratch/console.sh"
# Wine's console may draw a blank as a cursor move, which the escapes' removal drops.
console_line=$(script -qec "bash $scratch/console.sh" /dev/null | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | tr -d '\r')
grep -qF 'エラー:' <<<"$console_line" && grep -qF '無い' <<<"$console_line" ||
    { echo "$console_line" >&2; fail "korvane-extract.exe's message on a console on code page 932"; }
grep -q ': 932$' <<<"$console_line" ||
    { echo "$console_line" >&2; fail "the console's code page changed"; }
note "korvane-extract.exe's messages read in Japanese on a console on code page 932, which stays 932"

# --- What only Windows has --------------------------------------------------------------
windows_only=$scratch/windows-only
mkdir "$windows_only"
sample_win=$(win_path "$sample")
# Device names, as outputs and as inputs, bare and with a suffix: refused, with nothing
# written to the device or the folder.
for output in CON.xlsx NUL.xlsx COM1 PRN.xlsx aux.xlsx; do
    extract_fails -o "$(win_path "$windows_only/$output")" "$sample_win"
    note "output $output: $(grep -m 1 '^エラー: ' "$scratch/extract.txt")"
done
for input in NUL.pdf CON.pdf COM1 LPT1.pdf; do
    extract_fails -o "$(win_path "$windows_only/out.xlsx")" "$(win_path "$windows_only/$input")"
    note "input $input: $(grep -m 1 '^エラー: ' "$scratch/extract.txt")"
done
[[ -z $(ls -A "$windows_only") ]] || fail "device names left files: $(ls -A "$windows_only")"

# A drawing and its workbook in a folder whose path is over 260 characters.
deep=$windows_only
while (($(win_path "$deep/盤A🔧_LIST.xlsx" | wc -m) <= 300)); do
    deep=$deep/長いフォルダ名の図面フォルダ
done
mkdir -p "$deep"
cp "$sample" "$deep/盤A🔧.pdf"
extract_on_windows "$(win_path "$deep/盤A🔧.pdf")"
same_rows "$deep/盤A🔧_LIST.xlsx" "$scratch/linux.xlsx" || fail "the path over 260 characters gave other rows"
note "a path of $(win_path "$deep/盤A🔧_LIST.xlsx" | wc -m) characters: read and saved, the same rows"

# A read-only workbook is refused and kept; a read-only drawing reads.
cp "$scratch/windows.xlsx" "$windows_only/読取専用.xlsx"
chmod a-w "$windows_only/読取専用.xlsx" "$deep/盤A🔧.pdf"
extract_fails -o "$(win_path "$windows_only/読取専用.xlsx")" "$sample_win"
cmp -s "$windows_only/読取専用.xlsx" "$scratch/windows.xlsx" || fail "the read-only workbook was changed"
note "read-only workbook: $(grep -m 1 '^エラー: ' "$scratch/extract.txt")"
extract_on_windows -o "$(win_path "$windows_only/from-read-only.xlsx")" "$(win_path "$deep/盤A🔧.pdf")"
note "read-only drawing: read"

# A workbook that another program holds open, as a spreadsheet program does: the save
# fails with the file named, and the workbook and its folder are as they were.
x86_64-w64-mingw32-gcc-posix -municode -O2 -o "$scratch/hold_file.exe" "$root/tests/windows/hold_file.c"
held=$windows_only/開いている📊.xlsx
cp "$scratch/windows.xlsx" "$held"
mkfifo "$scratch/hold.in"
wine "$scratch/hold_file.exe" "$(win_path "$held")" <"$scratch/hold.in" >"$scratch/hold.txt" 2>&1 &
holder=$!
exec 3>"$scratch/hold.in"
wait_until 30 "hold on the workbook by hold_file.exe" grep -q held "$scratch/hold.txt"
before=$(ls -A "$windows_only")
extract_fails -o "$(win_path "$held")" "$sample_win"
exec 3>&-
wait "$holder"
cmp -s "$held" "$scratch/windows.xlsx" || fail "the held workbook was changed"
[[ $(ls -A "$windows_only") == "$before" ]] || fail "the failed save left files: $(ls -A "$windows_only")"
grep -qF '開いている📊.xlsx' "$scratch/extract.txt" || fail "the message does not name the held workbook"
note "workbook held open: $(grep -m 1 '^エラー: ' "$scratch/extract.txt")"

# --- 3. korvane.exe from the zip, on Xvfb -----------------------------------------------

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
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
    wine wineboot --init >/dev/null 2>&1
fi
# A crash ends the program instead of waiting in Wine's debugger dialog.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1

# The sample's settings beside the program, as a user copies them.
cp "$folder/samples/korvane_settings.json" "$folder/"
(cd "$scratch" && wine "$folder/korvane.exe") >"$scratch/korvane.txt" 2>&1 &
wait_until 90 "Korvane window" korvane_window
title=$(xdotool getwindowname "$window")
version=${top#korvane-}
version=${version%-windows-x86_64}
[[ $title == "Korvane zuv$version" ]] || fail "the window's title is \"$title\""
sleep 3 # the first paint
note "the window is up as \"$title\""

log_file=$folder/korvane_log.txt
# "新規" is two Tab stops after the profile list, which has the focus at start.
xdotool windowfocus --sync "$window" key Tab Tab space
wait_until 20 "profile name dialog after 新規" dialog_named '^新規作成$'
xdotool windowfocus --sync "$dialog" type --delay 50 windows-test
xdotool key Return
wait_until 20 "korvane_log.txt beside korvane.exe" grep -qF '「windows-test」' "$log_file"
grep -q '"windows-test"' "$folder/korvane_settings.json" || fail "the settings file lacks the new profile"
lines=$(wc -l <"$folder/korvane_settings.json")
crlf=$(grep -c $'\r$' "$folder/korvane_settings.json" || :)
[[ $lines -gt 0 && $crlf == "$lines" ]] || fail "korvane_settings.json: $crlf of $lines lines end in CR LF"
note "新規 kept korvane_settings.json ($lines lines, all CR LF) and korvane_log.txt in プログラム📦"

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
# xdotool cannot type Japanese or emoji into Wine: paths reach the file dialogs through
# the clipboard.
x86_64-w64-mingw32-gcc-posix -municode -O2 -o "$scratch/set_clipboard.exe" "$root/tests/windows/set_clipboard.c"
paste_into_dialog() {
    wine "$scratch/set_clipboard.exe" "$1"
    xdotool windowfocus --sync "$dialog" key ctrl+a ctrl+v
    sleep 0.5
    xdotool key Return
}
# Presses the button that is STOPS Tab stops after the widget that has the focus (the
# Tab chain is the one tests/ui/test_form_states.cpp holds).
press_tab_stops_on() {
    xdotool windowfocus --sync "$window"
    for _ in $(seq "$1"); do xdotool key Tab; done
    xdotool key space
}

# Open: 参照 (two stops after 新規) and the drawing's path.
cp "$sample" "$drawings/窓🪟.pdf"
xdotool windowfocus --sync "$window" key Tab Tab space
wait_until 30 "file dialog after 参照" other_window
sleep 1
paste_into_dialog "$(win_path "$drawings/窓🪟.pdf")"
wait_until 30 "the file dialog to close" no_other_window
wait_until 20 "the chosen file in the log" grep -qF 'ファイル選択: 窓🪟.pdf' "$log_file"
note "参照 chose 図面📐\\窓🪟.pdf"

# Save: the run button, 16 stops on; the save dialog proposes 窓🪟_LIST.xlsx beside it.
press_tab_stops_on 16
wait_until 30 "save dialog after the run button" other_window
sleep 1
xdotool windowfocus --sync "$dialog" key Return
run_ended() { dialog_named '^完了$' || grep -q 'エラー: ' "$log_file"; }
wait_until 120 "the run's end" run_ended
! grep 'エラー: ' "$log_file" || fail "the window's run failed"
same_rows "$drawings/窓🪟_LIST.xlsx" "$scratch/linux.xlsx" ||
    fail "the window's run wrote other rows than the Linux build"
note "a run in the window wrote 図面📐\\窓🪟_LIST.xlsx with the Linux build's rows"
xdotool windowfocus --sync "$dialog" key Return
wait_until 20 "the message box to close" no_other_window
sleep 1
import -window "$window" "$scratch/windows.png"
cp "$scratch/windows.png" "$root/docs/screenshots/windows.png"
note "screenshot after the run in docs/screenshots/windows.png"

# Calibration: the automatic one reads the drawing. The run left the focus on the log (its
# button was disabled meanwhile), from which the chain goes round to the profile box, its
# three buttons, 参照, the page entry and the calibration button.
press_tab_stops_on 7
# The sample's first page holds 7 addresses, so the areas come with a warning box.
wait_until 60 "calibration's message box" dialog_named '^(完了|警告|エラー)$'
[[ $(xdotool getwindowname "$dialog") != エラー ]] || fail "the automatic calibration failed"
xdotool windowfocus --sync "$dialog" key Return
grep -qF 'AI推測成功' "$log_file" || fail "the automatic calibration logged no success"
note "the automatic calibration read 図面📐\\窓🪟.pdf"

# Preview: the focus is back on the calibration button after its box; the preview button
# is 13 stops on (the prefixes, the noise, the tab bar, area 1's eight fields and the
# mouse selector's button come between).
wait_until 20 "the message box to close" no_other_window
press_tab_stops_on 13
wait_until 60 "the preview or its error" dialog_named '^(プレビュー|エラー)$'
[[ $(xdotool getwindowname "$dialog") == プレビュー ]] || fail "the preview failed"
note "the preview showed 図面📐\\窓🪟.pdf"

note "passed in $((SECONDS - start)) s"
