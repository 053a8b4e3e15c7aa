#!/bin/sh
# Installs everything needed to build, test and benchmark Korvane on Debian 12.
set -eu
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends \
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
