#!/bin/sh
# Installs everything needed to build, test and benchmark Korvane on Debian 12.
set -eu
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# A fresh machine often runs its automatic updates right after boot: wait for the package
# manager's locks, saying so, rather than fail. apt-get's DPkg::Lock::Timeout covers dpkg's
# locks but not the package lists' one that "apt-get update" takes (apt 2.6), so the wait
# is done here, up to LOCK_WAIT seconds for each apt-get call.
LOCK_WAIT=600
LOCKS="/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock"
# "NAME (pid N)" of a process holding one of those locks, or nothing. apt's locks are
# fcntl locks, which flock(1) cannot see; lslocks lists them.
lock_holder() {
    $SUDO lslocks -r -n -o PID,COMMAND,PATH 2>/dev/null | while read -r pid command path; do
        case " $LOCKS " in *" $path "*)
            echo "$command (pid $pid)"
            break
            ;;
        esac
    done
}
apt_get() {
    deadline=$(($(date +%s) + LOCK_WAIT))
    said=false
    while :; do
        holder=$(lock_holder)
        while [ -n "$holder" ] && [ "$(date +%s)" -lt "$deadline" ]; do
            if ! $said; then
                echo "install-deps: waiting up to $((LOCK_WAIT / 60)) minutes for the package manager's lock," \
                    "held by $holder"
                said=true
            fi
            sleep 2
            holder=$(lock_holder)
        done
        left=$((deadline - $(date +%s)))
        [ $left -gt 0 ] || left=0
        status=0
        $SUDO apt-get -o DPkg::Lock::Timeout=$left "$@" || status=$?
        [ $status -ne 0 ] || return 0
        # Another package manager took a lock between the look and apt-get's start.
        [ -z "$(lock_holder)" ] || [ "$(date +%s)" -ge "$deadline" ] || continue
        echo "install-deps: apt-get $1 failed (status $status); if another package manager held its lock for" \
            "$((LOCK_WAIT / 60)) minutes, run this again when it has finished" >&2
        exit $status
    done
}
apt_get update -q
apt_get install -y -q --no-install-recommends \
    build-essential cmake pkg-config ninja-build \
    libmupdf-dev libmujs-dev libgumbo-dev libopenjp2-7-dev libjbig2dec0-dev \
    libjpeg-dev libharfbuzz-dev libfreetype-dev zlib1g-dev \
    libre2-dev libxlsxwriter-dev nlohmann-json3-dev \
    libtesseract-dev tesseract-ocr-eng tesseract-ocr-jpn tesseract-ocr-script-jpan hershey-fonts-data \
    libcairo2-dev fonts-ipafont-gothic libpixman-1-dev \
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev fonts-noto-cjk fonts-noto-color-emoji \
    libgtest-dev python3 python3-openpyxl python3-pdfminer mupdf-tools time \
    clang libclang-rt-14-dev \
    xvfb xauth xdotool x11-utils desktop-file-utils clang-format
# Qt's own texts in Japanese, shipped in both packages.
apt_get install -y -q --no-install-recommends qt6-translations-l10n
# The Windows package (scripts/build-windows.sh, scripts/test-windows.sh): the cross
# compilers, the tools that unpack Debian's source packages, the fonts that MuPDF
# embeds there, and Wine to test it.
apt_get install -y -q --no-install-recommends \
    g++-mingw-w64-x86-64-posix dpkg-dev unicode-data fonts-urw-base35 fonts-droid-fallback \
    wine64 zip unzip imagemagick fonts-dejavu-core locales
