#!/bin/bash
# Installs the third-party programs and fonts that bench/field/make.sh drives to write the
# field set, and what run.sh needs to score it. Debian 12 packages only; run as root.
set -eu
packages=(
    # writers of the drawings
    libreoffice-calc libreoffice-writer chromium
    texlive-lang-japanese texlive-luatex texlive-latex-recommended texlive-extra-utils
    python3-matplotlib python3-cairo python3-ezdxf python3-fonttools inkscape librecad kicad
    ghostscript qpdf pdftk-java poppler-utils img2pdf imagemagick
    # fonts they write with
    fonts-noto-cjk fonts-ipafont-gothic fonts-ipafont-mincho fonts-ipaexfont fonts-vlgothic
    fonts-takao-gothic fonts-dejavu-core fonts-liberation2
    # scoring
    python3-openpyxl mupdf-tools time
)
export DEBIAN_FRONTEND=noninteractive
# apt may be busy with another install on a shared machine: wait for its lock.
apt-get -o DPkg::Lock::Timeout=1800 update -q
apt-get -o DPkg::Lock::Timeout=1800 install -y -q --no-install-recommends "${packages[@]}"
