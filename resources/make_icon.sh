#!/bin/sh
# Regenerates icon.ico: a dark rounded square with a white "K" over a blue column mark,
# at 16, 32, 48 and 256 pixels, and korvane.png, the 256-pixel image for Linux desktops.
# Needs ImageMagick's convert and the DejaVu fonts.
set -eu
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Drawn once at 256 px and scaled down for the smaller sizes.
convert -size 256x256 xc:none \
    -fill '#111111' -stroke '#3F3F46' -strokewidth 8 -draw 'roundrectangle 8,8 247,247 44,44' \
    -stroke none -fill '#1F6AA5' -draw 'roundrectangle 184,56 208,200 8,8' \
    -fill '#FAFAFA' -font DejaVu-Sans-Bold -pointsize 168 -gravity center \
    -annotate -30+4 'K' \
    -depth 8 "$work/icon-256.png"
for size in 16 32 48; do
    convert "$work/icon-256.png" -filter Lanczos -resize "${size}x${size}" "$work/icon-$size.png"
done
convert "$work/icon-16.png" "$work/icon-32.png" "$work/icon-48.png" "$work/icon-256.png" icon.ico
convert "$work/icon-256.png" -define png:exclude-chunks=date,time korvane.png
echo "→ resources/icon.ico resources/korvane.png"
