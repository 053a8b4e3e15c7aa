#!/bin/sh
# Packs the portable folder from build/ (as scripts/test.sh leaves it), unpacks it into
# a scratch folder and checks the unpacked programs: the extractor reads the sample; the
# window starts under Xvfb, shows its icon and, after the "新規" profile command, keeps
# the settings file and the log beside itself; where its folder is not writable it
# still starts and survives the same command. Needs scripts/install-deps.sh.
set -eu
cd "$(dirname "$0")/.."
build=$PWD/build
[ -f "$build/CPackConfig.cmake" ] || {
    echo "test-package: no configured build/ here; run scripts/test.sh first" >&2
    exit 1
}

scratch=$(mktemp -d)
xvfb_pid=""
korvane_pid=""
output=""
cleanup() {
    for pid in $korvane_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    chmod -R u+w "$scratch" || :
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

note() { echo "test-package: $*"; }
fail() {
    echo "test-package: FAILED: $*" >&2
    if [ -n "$output" ] && [ -s "$output" ]; then
        echo "--- the program's output:" >&2
        tail -n 20 "$output" >&2
    fi
    exit 1
}

# Runs the command every 0.2 s until it succeeds; fails after the given seconds.
wait_until() {
    seconds=$1 what=$2
    shift 2
    end=$(($(date +%s) + seconds))
    until "$@" >/dev/null 2>&1; do
        [ "$(date +%s)" -lt "$end" ] || fail "no $what within $seconds s"
        sleep 0.2
    done
}

start=$(date +%s)
cmake --build "$build" --target korvane korvane-extract
note "packing"
cpack --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; fail "cpack"; }
set -- "$scratch"/package/korvane-*.tar.gz
if [ $# -ne 1 ] || [ ! -f "$1" ]; then fail "cpack made no single korvane-*.tar.gz"; fi
archive=$1
top=$(basename "$archive" .tar.gz)
tops=$(tar -tzf "$archive" | cut -d/ -f1 | sort -u)
[ "$tops" = "$top" ] || fail "the archive holds more than the one folder $top: $tops"
mkdir "$scratch/unpacked"
tar -xzf "$archive" -C "$scratch/unpacked"
folder=$scratch/unpacked/$top
note "unpacked $top ($(du -sh "$archive" | cut -f1))"

# The folder's contents: both programs and nothing else executable (no tests, no
# generator), OCR's Tesseract module and the icon beside them, the sample in samples/,
# Qt's Japanese texts, no settings yet.
for file in korvane korvane-extract libkorvane_tesseract.so icon.ico korvane.desktop korvane.png README.md LICENSE \
    samples/panel_sample.pdf samples/korvane_settings.json translations/qtbase_ja.qm; do
    [ -f "$folder/$file" ] || fail "$file is missing from the package"
done
executables=$(cd "$folder" && find . -type f -perm -u+x | sort | tr '\n' ' ')
[ "$executables" = "./korvane ./korvane-extract " ] || fail "executables in the package: $executables"
[ ! -e "$folder/korvane_settings.json" ] || fail "the package brings a settings file of its own"
for program in korvane korvane-extract libkorvane_tesseract.so; do
    missing=$(ldd "$folder/$program" | grep 'not found' || :)
    [ -z "$missing" ] || fail "$program lacks libraries: $missing"
done

desktop-file-validate "$folder/korvane.desktop" || fail "korvane.desktop does not validate"
# The README's command that puts the entry in the menu, into a scratch menu folder.
mkdir "$scratch/applications"
desktop-file-install --dir="$scratch/applications" \
    --set-key=Exec --set-value="\"$folder/korvane\"" --set-icon="$folder/korvane.png" \
    "$folder/korvane.desktop"
desktop-file-validate "$scratch/applications/korvane.desktop" || fail "the installed menu entry does not validate"
grep -qxF "Exec=\"$folder/korvane\"" "$scratch/applications/korvane.desktop" ||
    fail "the installed menu entry does not start the unpacked program"

mkdir "$scratch/elsewhere"
output=$scratch/extract.txt
(cd "$scratch/elsewhere" && "$folder/korvane-extract" --settings "$folder/samples/korvane_settings.json" \
    -o "$scratch/sample_LIST.xlsx" "$folder/samples/panel_sample.pdf") >"$output" 2>&1 ||
    fail "korvane-extract did not read the sample"
[ -s "$scratch/sample_LIST.xlsx" ] || fail "korvane-extract wrote no workbook"
grep -q '件保存しました。' "$output" || fail "korvane-extract did not report the saved rows"
note "korvane-extract read the sample: $(grep '件保存しました。' "$output")"

# A display of our own, with a cookie, on a free number that Xvfb picks and reports.
cookie=$(mcookie)
xauth -q -f "$scratch/Xauthority" add :0 . "$cookie" 2>/dev/null
Xvfb -displayfd 3 -auth "$scratch/Xauthority" -nolisten tcp -screen 0 1280x1024x24 \
    3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_until 20 "display from Xvfb" grep -q '[0-9]' "$scratch/display"
display=:$(tr -d '\n' <"$scratch/display")
xauth -q -f "$scratch/Xauthority" add "$display" . "$cookie"
export DISPLAY="$display" XAUTHORITY="$scratch/Xauthority"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# As root, chmod does not stop writes: the window runs without the capabilities
# that bypass file permissions, as a user's program would.
drop=-dac_override,-dac_read_search,-fowner
if [ "$(id -u)" -eq 0 ] && setpriv --bounding-set="$drop" true 2>/dev/null; then
    as_user() { exec setpriv --bounding-set="$drop" -- "$@"; }
else
    as_user() { exec "$@"; }
fi

window=""
korvane_window() {
    window=$(xdotool search --all --onlyvisible --pid "$korvane_pid" --name '^Korvane' | head -n 1)
    [ -n "$window" ]
}
new_profile_dialog() {
    dialog=$(xdotool search --all --onlyvisible --pid "$korvane_pid" --name '^新規作成$' | head -n 1)
    [ -n "$dialog" ]
}
# icon.ico's 16, 32 and 48 px images in the window's _NET_WM_ICON; without the file
# the window has none.
has_icon() {
    icons=$(xprop -id "$window" _NET_WM_ICON)
    for size in 16 32 48; do
        echo "$icons" | grep -qF "Icon ($size x $size)" || return 1
    done
}
alive() { kill -0 "$korvane_pid"; }

# Starts the unpacked window from another working folder, waits for it and its icon.
start_window() {
    output=$scratch/$1.txt
    (cd "$scratch/elsewhere" && as_user "$folder/korvane") >"$output" 2>&1 &
    korvane_pid=$!
    wait_until 30 "Korvane window" korvane_window
    wait_until 10 "window icon from icon.ico" has_icon
}

# "新規" is two Tab stops after the profile list, which has the focus at start (then "上書き
# 保存", then "新規"); its dialog asks for the name, which Return confirms.
create_profile() {
    xdotool windowfocus --sync "$window"
    xdotool key Tab Tab space
    wait_until 10 "profile name dialog after 新規" new_profile_dialog
    xdotool windowfocus --sync "$dialog"
    xdotool type --delay 20 "$1"
    xdotool key Return
}

stop_window() {
    alive || fail "the window ended by itself"
    kill "$korvane_pid"
    wait "$korvane_pid" 2>/dev/null || :
    korvane_pid=""
}

start_window writable
note "the window is up with its icon"
create_profile package-test
settings=$folder/korvane_settings.json
wait_until 10 "korvane_settings.json beside the program" test -s "$settings"
wait_until 10 "korvane_log.txt beside the program" grep -qF 'プロファイル「package-test」を作成しました。' "$folder/korvane_log.txt"
python3 - "$settings" <<'CHECK' || fail "the settings file lacks the new profile: $(cat "$settings")"
import json, sys
with open(sys.argv[1], encoding="utf-8") as file:
    settings = json.load(file)
assert settings["last_used"] == "package-test"
assert set(settings["profiles"]) == {"デフォルト (1列)", "package-test"}
CHECK
[ -z "$(ls -A "$scratch/elsewhere")" ] || fail "the window wrote into its working folder"
stop_window
note "the profile command kept korvane_settings.json and korvane_log.txt beside the program"

rm "$settings" "$folder/korvane_log.txt"
chmod -R a-w "$folder"
if (as_user touch "$folder/probe") 2>/dev/null; then
    note "SKIPPED the read-only folder: it stays writable to this user"
else
    start_window read-only
    create_profile read-only-test
    wait_until 10 "report of the failed save" grep -qF '保存に失敗しました' "$output"
    sleep 1
    if [ -e "$settings" ] || [ -e "$folder/korvane_log.txt" ]; then
        fail "files appeared in the read-only folder"
    fi
    stop_window
    note "in a read-only folder the window starts, the save fails quietly and nothing crashes"
fi

note "passed in $(($(date +%s) - start)) s"
