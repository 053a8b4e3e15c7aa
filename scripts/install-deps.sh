#!/bin/sh
# Installs everything needed to build, test and benchmark Korvane on Debian 12.
set -eu
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# A fresh machine often runs its automatic updates right after boot: wait for the package
# manager's lock (apt prints "Waiting for cache lock ..." meanwhile) rather than fail,
# and say why when it never comes free.
LOCK_WAIT=1800
apt_get() {
    $SUDO apt-get -o DPkg::Lock::Timeout=$LOCK_WAIT "$@" || {
        status=$?
        echo "install-deps: apt-get $1 failed (status $status); if another package manager held its lock for" \
            "$((LOCK_WAIT / 60)) minutes, run this again when it has finished" >&2
        exit $status
    }
}
apt_get update -q
apt_get install -y -q --no-install-recommends \
    build-essential cmake pkg-config ninja-build \
    libmupdf-dev libmujs-dev libgumbo-dev libopenjp2-7-dev libjbig2dec0-dev \
    libjpeg-dev libharfbuzz-dev libfreetype-dev zlib1g-dev \
    libre2-dev libxlsxwriter-dev nlohmann-json3-dev \
    libtesseract-dev tesseract-ocr-eng tesseract-ocr-jpn hershey-fonts-data \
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
