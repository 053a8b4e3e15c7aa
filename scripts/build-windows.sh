#!/usr/bin/env bash
# Cross-builds korvane.exe and korvane-extract.exe for 64-bit Windows with Debian's
# MinGW-w64 and packs korvane-<version>-windows-x86_64.zip.
#
# The third-party libraries are cross-built from Debian 12's own source packages,
# once, into a cache folder (KORVANE_MINGW_CACHE, default ~/.cache/korvane-mingw);
# each part leaves a stamp there, so a warm run only builds the programs.
#
#   scripts/build-windows.sh            dependencies (if needed), programs, zip
#   scripts/build-windows.sh deps       only the dependencies
#   scripts/build-windows.sh deps PART  only that dependency (e.g. qt6-base)
#   scripts/build-windows.sh deps --without-qt   all but Qt (for test-windows.sh suites)
#   scripts/build-windows.sh cached     builds nothing; fails, saying what is missing,
#                                       unless every dependency is in the cache
set -euo pipefail
shopt -s inherit_errexit

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/windows-env.sh"
# Everything this script configures and builds is for Windows.
use_windows_pkg_config

# Debian 12's source package versions that the cache is built from.
declare -A pinned=(
    [zlib]=1:1.2.13.dfsg-1
    [freetype]=2.12.1+dfsg-5+deb12u4
    [harfbuzz]=6.0.0+dfsg-3
    [libjpeg-turbo]=1:2.1.5-2
    [openjpeg2]=2.5.0-2+deb12u3
    [jbig2dec]=0.19-3
    [mupdf]=1.21.1+ds2-1+deb12u1
    [re2]=20220601+dfsg-1
    [libxlsxwriter]=1.1.4-2
    [nlohmann-json3]=3.11.2-2
    [googletest]=1.12.1-0.2
    [pixman]=0.42.2-1
    [leptonlib]=1.82.0-3
    [tesseract]=5.3.0-2
    [qt6-base]=6.4.2+dfsg-10
)
# A part's recipe number goes up when the way it is built here changes, so that a cache
# built before rebuilds that part (its stamp holds the version and the recipe number).
declare -A recipe=(
    [tesseract]=2
)
# In build order: MuPDF needs the image and font libraries before it, Tesseract
# needs Leptonica.
qt_free_parts=(zlib freetype harfbuzz libjpeg-turbo openjpeg2 jbig2dec mupdf re2
    libxlsxwriter nlohmann-json3 googletest pixman leptonlib tesseract)
parts=("${qt_free_parts[@]}" qt6-base)
cross=x86_64-w64-mingw32

jobs=$(nproc)

log() { printf '%s\n' "$*" >&2; }
fail() {
    log "build-windows: FAILED: $*"
    exit 1
}

# apt-get source needs a deb-src entry for the same archive as the binary packages.
ensure_deb_src() {
    if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return
    fi
    log "Adding the deb-src entry for Debian 12 and updating the package lists"
    local sudo=
    [[ $(id -u) == 0 ]] || sudo=sudo
    $sudo tee /etc/apt/sources.list.d/korvane-deb-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    $sudo apt-get update -qq
}

# Unpacks the pinned source package (with Debian's patches) into src/PART and
# prints that folder.
fetch_source() {
    local part=$1 dir=$KORVANE_MINGW_CACHE/src/$1
    if [[ ! -f $dir/.unpacked ]]; then
        ensure_deb_src
        local download=$KORVANE_MINGW_CACHE/src/download
        mkdir -p "$download"
        local version=${pinned[$part]#*:}
        rm -rf "$dir"
        if (cd "$download" && apt-get source -qq --download-only "$part=${pinned[$part]}") >&2; then
            dpkg-source -x "$download/${part}_${version}.dsc" "$dir" >&2
        else
            unpack_upstream "$download" "$part" "$version" "$dir"
        fi
        touch "$dir/.unpacked"
    fi
    printf '%s\n' "$dir"
}

# The mirror may lack a package's Debian diff (pixman's 1.0-format .diff.gz is missing
# there): the upstream tarball, checked against the .dsc that apt-get did fetch, is
# then unpacked as it is.
unpack_upstream() {
    local download=$1 part=$2 version=$3 dir=$4 dsc tarball sum
    dsc=$download/${part}_$version.dsc
    tarball=$(ls "$download/${part}_${version%-*}".orig.tar.*)
    sum=$(awk -v name="$(basename "$tarball")" \
        '/^Checksums-Sha256:/ {on = 1; next} /^[^ ]/ {on = 0} on && $3 == name {print $1}' "$dsc")
    if [[ -z $sum ]]; then
        log "$part: $(basename "$tarball") is not listed in $(basename "$dsc"); not building it unchecked"
        return 1
    fi
    echo "$sum  $tarball" | sha256sum -c --quiet - >&2
    log "$part: Debian's changes are not on the mirror; building the checked upstream source"
    mkdir -p "$dir"
    tar -xf "$tarball" -C "$dir" --strip-components=1
}

cmake_cross() {
    cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$KORVANE_MINGW_TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$KORVANE_MINGW_PREFIX" \
        -DBUILD_SHARED_LIBS=OFF "$@"
}

build_zlib() {
    local src b=$KORVANE_MINGW_CACHE/build/zlib
    src=$(fetch_source zlib)
    rm -rf "$b" && cp -r "$src" "$b"
    (cd "$b" && CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-ar \
        RANLIB=x86_64-w64-mingw32-ranlib ./configure --static --prefix="$KORVANE_MINGW_PREFIX")
    make -C "$b" -j"$jobs" libz.a
    make -C "$b" install
}

build_freetype() {
    local src b=$KORVANE_MINGW_CACHE/build/freetype
    src=$(fetch_source freetype)
    # MuPDF and the engine share this FreeType; neither needs its optional codecs.
    cmake_cross -S "$src" -B "$b" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
    ninja -C "$b" install
}

build_harfbuzz() {
    local src b=$KORVANE_MINGW_CACHE/build/harfbuzz
    src=$(fetch_source harfbuzz)
    # MuPDF shapes text with it, on its FreeType faces.
    cmake_cross -S "$src" -B "$b" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF \
        -DHB_HAVE_ICU=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF
    ninja -C "$b" install
}

build_libjpeg-turbo() {
    local src b=$KORVANE_MINGW_CACHE/build/libjpeg-turbo
    src=$(fetch_source libjpeg-turbo)
    # No SIMD: it needs nasm, and scanned pages are few in panel drawings.
    cmake_cross -S "$src" -B "$b" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
    ninja -C "$b" install
}

build_openjpeg2() {
    local src b=$KORVANE_MINGW_CACHE/build/openjpeg2
    src=$(fetch_source openjpeg2)
    cmake_cross -S "$src" -B "$b" -DBUILD_CODEC=OFF -DBUILD_TESTING=OFF
    ninja -C "$b" install
}

build_jbig2dec() {
    local src b=$KORVANE_MINGW_CACHE/build/jbig2dec
    src=$(fetch_source jbig2dec)
    rm -rf "$b" && cp -r "$src" "$b"
    # Its plain makefile. Its headers define inline away where they think the compiler
    # lacks it (MSVC's header, and jbig2.h itself), which turns MinGW's inline C library
    # functions into duplicate definitions: configured as on Unix, inline kept.
    : >"$b/config.h"
    echo '#include <stdint.h>' >"$b/config_types.h"
    make -C "$b" -f Makefile.unix -j"$jobs" CC=$cross-gcc-posix \
        CFLAGS="-O2 -DHAVE_CONFIG_H -Dinline=inline -I." libjbig2dec.a
    $cross-ranlib "$b/libjbig2dec.a"
    install -D -m 644 "$b/libjbig2dec.a" "$KORVANE_MINGW_PREFIX/lib/libjbig2dec.a"
    install -D -m 644 "$b/jbig2.h" "$KORVANE_MINGW_PREFIX/include/jbig2.h"
}

# A copy of MuPDF's source, completed the way Debian's build completes it.
prepare_mupdf() {
    local src=$1 b=$2
    rm -rf "$b" && cp -r "$src" "$b"
    # Debian's source leaves out the fonts and the generated character maps; its own
    # build takes them from Debian's font packages and regenerates the maps, as here.
    # The Base 14 fonts are URW's Type 1 files under the names that MuPDF embeds
    # (FreeType reads either format); DroidSansFallbackFull covers Japanese.
    local urw=/usr/share/fonts/type1/urw-base35 f
    for f in NimbusMonoPS-Regular NimbusMonoPS-Italic NimbusMonoPS-Bold NimbusMonoPS-BoldItalic \
        NimbusRoman-Regular NimbusRoman-Italic NimbusRoman-Bold NimbusRoman-BoldItalic \
        NimbusSans-Regular NimbusSans-Italic NimbusSans-Bold NimbusSans-BoldItalic \
        StandardSymbolsPS; do
        cp "$urw/$f.t1" "$b/resources/fonts/urw/$f.cff"
    done
    cp "$urw/D050000L.t1" "$b/resources/fonts/urw/Dingbats.cff"
    cp /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf "$b/resources/fonts/droid/"
    (cd "$b" && mkdir -p source/pdf/cmaps && bash scripts/runcmapdump.sh >/dev/null)
    # The HTML5 parser (Gumbo) serves only HTML and EPUB, which this build leaves out.
    python3 - "$b/source/fitz/xml.c" <<'PATCH'
import sys
path = sys.argv[1]
text = open(path).read()
text = text.replace("#include <gumbo.h>", "#if FZ_ENABLE_HTML\n#include <gumbo.h>\n#endif", 1)
start = text.index("/*\n\tParse the contents of buffer into a tree of XML nodes, using the HTML5 syntax.")
end = text.index("\n}\n", text.index("fz_parse_xml_from_html5(fz_context")) + 3
stub = ("#else\nfz_xml *fz_parse_xml_from_html5(fz_context *ctx, fz_buffer *buf)\n{\n"
        "\tfz_throw(ctx, FZ_ERROR_GENERIC, \"HTML5 parsing is not built in\");\n}\n#endif\n")
text = text[:start] + "#if FZ_ENABLE_HTML\n" + text[start:end] + stub + text[end:]
open(path, "w").write(text)
PATCH
    touch "$b/.prepared"
}

build_mupdf() {
    local src b=$KORVANE_MINGW_CACHE/build/mupdf
    src=$(fetch_source mupdf)
    # Preparing the tree takes minutes (the character maps), so a failed build keeps it.
    [[ -f $b/.prepared ]] || prepare_mupdf "$src" "$b"
    # The program reads PDF only: no JavaScript, colour management or other formats.
    local flags="-DTOFU -DTOFU_CJK_LANG -DFZ_ENABLE_JS=0 -DFZ_ENABLE_ICC=0 -DFZ_ENABLE_XPS=0"
    flags+=" -DFZ_ENABLE_SVG=0 -DFZ_ENABLE_CBZ=0 -DFZ_ENABLE_IMG=0 -DFZ_ENABLE_HTML=0"
    flags+=" -DFZ_ENABLE_EPUB=0 -DFZ_ENABLE_OCR_OUTPUT=0 -DFZ_ENABLE_DOCX_OUTPUT=0"
    flags+=" -DFZ_ENABLE_ODT_OUTPUT=0 -DOPJ_STATIC"
    # MuPDF's own bundled part (extract) includes zlib without asking pkg-config.
    flags+=" -I$KORVANE_MINGW_PREFIX/include"
    local pc="pkg-config --static"
    make -C "$b" -j"$jobs" OS=mingw64-cross build=release prefix="$KORVANE_MINGW_PREFIX" \
        CC=$cross-gcc-posix CXX=$cross-g++-posix LD=$cross-gcc-posix AR=$cross-ar \
        HAVE_X11=no HAVE_GLUT=no HAVE_WIN32=no HAVE_LIBCRYPTO=no HAVE_CURL=no \
        USE_SYSTEM_LIBS=yes USE_SYSTEM_LCMS2=yes USE_SYSTEM_MUJS=yes \
        SYS_FREETYPE_CFLAGS="$($pc --cflags freetype2)" SYS_FREETYPE_LIBS="$($pc --libs freetype2)" \
        SYS_HARFBUZZ_CFLAGS="$($pc --cflags harfbuzz)" SYS_HARFBUZZ_LIBS="$($pc --libs harfbuzz)" \
        SYS_LIBJPEG_CFLAGS="$($pc --cflags libjpeg)" SYS_LIBJPEG_LIBS="$($pc --libs libjpeg)" \
        SYS_OPENJPEG_CFLAGS="$($pc --cflags libopenjp2)" SYS_OPENJPEG_LIBS="$($pc --libs libopenjp2)" \
        SYS_ZLIB_CFLAGS="$($pc --cflags zlib)" SYS_ZLIB_LIBS="$($pc --libs zlib)" \
        SYS_JBIG2DEC_CFLAGS="-I$KORVANE_MINGW_PREFIX/include" SYS_JBIG2DEC_LIBS=-ljbig2dec \
        SYS_GUMBO_CFLAGS= SYS_GUMBO_LIBS= SYS_LCMS2_CFLAGS= SYS_LCMS2_LIBS= SYS_MUJS_CFLAGS= SYS_MUJS_LIBS= \
        XCFLAGS="$flags" libs
    install -D -m 644 -t "$KORVANE_MINGW_PREFIX/lib" "$b"/build/mingw64-cross/release/libmupdf*.a
    cp -r "$b/include/mupdf" "$KORVANE_MINGW_PREFIX/include/"
    local deps="freetype2 harfbuzz libjpeg libopenjp2 zlib"
    cat >"$KORVANE_MINGW_PREFIX/lib/pkgconfig/mupdf.pc" <<PC
prefix=$KORVANE_MINGW_PREFIX
Name: mupdf
Description: MuPDF (PDF only), cross-built for Windows
Version: 1.21.1
Requires.private: $deps
Libs: -L\${prefix}/lib -lmupdf
Libs.private: -lmupdf-third -ljbig2dec
Cflags: -I\${prefix}/include
PC
}

build_re2() {
    local src b=$KORVANE_MINGW_CACHE/build/re2
    src=$(fetch_source re2)
    # Debian's source leaves out the generated Unicode tables; they are made again from
    # unicode-data, as Debian's own build does.
    make -C "$src" REBUILD_TABLES=1 re2/perl_groups.cc re2/unicode_casefold.cc re2/unicode_groups.cc
    cmake_cross -S "$src" -B "$b" -DRE2_BUILD_TESTING=OFF
    ninja -C "$b" install
}

build_libxlsxwriter() {
    local src b=$KORVANE_MINGW_CACHE/build/libxlsxwriter
    src=$(fetch_source libxlsxwriter)
    cmake_cross -S "$src" -B "$b" -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
    ninja -C "$b" install
}

build_nlohmann-json3() {
    local src b=$KORVANE_MINGW_CACHE/build/nlohmann-json3
    src=$(fetch_source nlohmann-json3)
    cmake_cross -S "$src" -B "$b" -DJSON_BuildTests=OFF
    ninja -C "$b" install
}

# For the test suites that scripts/test-windows.sh runs under Wine.
build_googletest() {
    local src b=$KORVANE_MINGW_CACHE/build/googletest
    src=$(fetch_source googletest)
    cmake_cross -S "$src" -B "$b" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF
    ninja -C "$b" install
}

# The preview's Lanczos resampling.
build_pixman() {
    local src b=$KORVANE_MINGW_CACHE/build/pixman
    src=$(fetch_source pixman)
    rm -rf "$b" && mkdir -p "$b"
    (cd "$b" && "$src/configure" --host=$cross --prefix="$KORVANE_MINGW_PREFIX" \
        CC=$cross-gcc-posix --disable-shared --enable-static --disable-gtk --disable-libpng \
        --disable-openmp)
    # The library and its pkg-config file only, not the demos and tests.
    make -C "$b/pixman" -j"$jobs" install
    make -C "$b" install-pkgconfigDATA
}

# Tesseract's image library. Tesseract gets the page's pixels in memory, so no image
# file formats are built in.
build_leptonlib() {
    local src b=$KORVANE_MINGW_CACHE/build/leptonlib
    src=$(fetch_source leptonlib)
    local format no_formats=()
    for format in GIF JPEG PNG TIFF ZLIB PkgConfig; do
        no_formats+=(-DCMAKE_DISABLE_FIND_PACKAGE_$format=ON)
    done
    cmake_cross -S "$src" -B "$b" -DSW_BUILD=OFF -DBUILD_PROG=OFF "${no_formats[@]}"
    ninja -C "$b" install
}

# OCR for drawings whose text is only lines: the library, without the training tools
# or the network and archive readers.
build_tesseract() {
    local src b=$KORVANE_MINGW_CACHE/build/tesseract
    src=$(fetch_source tesseract)
    # Written for Windows' case-blind file system; MinGW's import library is lower case.
    sed -i 's/\bWs2_32\b/ws2_32/g' "$src/CMakeLists.txt"
    # Not for this machine's processor (-march=native), but for any x86-64 that Windows
    # runs on: Tesseract picks its AVX, FMA or SSE code when it starts, as Debian's does.
    cmake_cross -S "$src" -B "$b" -DCOMPILER_SUPPORTS_MARCH_NATIVE=OFF -DSW_BUILD=OFF -DBUILD_TRAINING_TOOLS=OFF -DBUILD_TESTS=OFF \
        -DDISABLE_ARCHIVE=ON -DDISABLE_CURL=ON -DGRAPHICS_DISABLED=ON -DOPENMP_BUILD=OFF \
        -DCMAKE_DISABLE_FIND_PACKAGE_TIFF=ON -DLeptonica_DIR="$KORVANE_MINGW_PREFIX/lib/cmake/leptonica"
    ninja -C "$b" -j"$jobs" install
}

build_qt6-base() {
    local src b=$KORVANE_MINGW_CACHE/build/qt6-base
    src=$(fetch_source qt6-base)
    # An interrupted build goes on where it stopped: it is the longest part by far.
    if [[ -f $b/build.ninja ]]; then
        ninja -C "$b" -j"$jobs"
        ninja -C "$b" install
        return
    fi
    mkdir -p "$b"
    # Only what the programs use: Core, Gui, Widgets (and Test), the Windows platform
    # plugin and the styles. Debian's source leaves out wintab.h, so no tablet events.
    (cd "$b" && "$src/configure" -prefix "$KORVANE_MINGW_PREFIX" -release -opensource \
        -confirm-license -nomake examples -nomake tests \
        -no-opengl -no-dbus -no-icu -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype \
        -qt-harfbuzz -qt-pcre -no-feature-sql -no-feature-network \
        -no-feature-printsupport -no-feature-tabletevent -qt-host-path /usr \
        -- -DCMAKE_TOOLCHAIN_FILE="$KORVANE_MINGW_TOOLCHAIN" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -G Ninja)
    ninja -C "$b" -j"$jobs"
    ninja -C "$b" install
}

# What PART's stamp holds once this pinned version is built by this recipe.
stamp_text() {
    printf '%s%s\n' "${pinned[$1]}" "${recipe[$1]:+ recipe ${recipe[$1]}}"
}

# Whether PART's stamp says it is in the cache as stamp_text says.
cached() {
    local stamp=$KORVANE_MINGW_CACHE/stamps/$1
    [[ -f $stamp && $(cat "$stamp") == "$(stamp_text "$1")" ]]
}

# Whether a failed build of PART goes on where it stopped: Qt's once configured, MuPDF's
# once its tree is prepared (each takes long to start again). Any other failed part
# starts again from nothing, so that nothing half-configured fails the next run.
resumable() {
    local b=$KORVANE_MINGW_CACHE/build/$1
    case $1 in
    qt6-base) [[ -f $b/build.ninja ]] ;;
    mupdf) [[ -f $b/.prepared ]] ;;
    *) false ;;
    esac
}

# Builds PART unless its stamp says this pinned version is already in the cache.
build_part() {
    local part=$1 stamp=$KORVANE_MINGW_CACHE/stamps/$1
    if cached "$part"; then
        log "$part ${pinned[$part]}: cached"
        return
    fi
    log "$part ${pinned[$part]}: building (log: $KORVANE_MINGW_CACHE/logs/$part.log)"
    local start=$SECONDS
    # In the background, so that set -e holds inside the part's function.
    ("build_$part") >"$KORVANE_MINGW_CACHE/logs/$part.log" 2>&1 &
    if ! wait $!; then
        tail -n 40 "$KORVANE_MINGW_CACHE/logs/$part.log" >&2
        resumable "$part" || rm -rf "$KORVANE_MINGW_CACHE/build/$part"
        fail "$part did not build (log: $KORVANE_MINGW_CACHE/logs/$part.log)"
    fi
    stamp_text "$part" >"$stamp"
    log "$part: built in $(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s"
}

build_dependencies() {
    local part
    mkdir -p "$KORVANE_MINGW_CACHE"/{src,build,stamps,logs} "$KORVANE_MINGW_PREFIX"
    for part in "${@:-${parts[@]}}"; do
        build_part "$part"
    done
}

# The programs, against the cached libraries, and the zip from their install rules.
build_programs() {
    local b=${KORVANE_WINDOWS_BUILD:-$root/build-windows} out=$root/out/windows start=$SECONDS
    log "korvane: cross-building the programs in $b"
    # qt-cmake brings Qt's toolchain, which chains ours; named here so that a moved
    # checkout still finds it.
    configure_build "$b" "$b/configure.log" "$KORVANE_MINGW_PREFIX/bin/qt-cmake" -S "$root" -B "$b" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DQT_CHAINLOAD_TOOLCHAIN_FILE="$KORVANE_MINGW_TOOLCHAIN" "${launchers[@]}" \
        -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST || fail "configuring $b"
    nice -n 10 ninja -C "$b" -j"$jobs" korvane korvane-extract >"$b/build.log" 2>&1 ||
        { grep -A 10 -m 5 'error' "$b/build.log" >&2 || tail -n 40 "$b/build.log" >&2; fail "building the programs in $b"; }
    rm -rf "$out"
    cpack --config "$b/CPackConfig.cmake" -B "$out" >"$b/cpack.log" 2>&1 ||
        { tail -n 40 "$b/cpack.log" >&2; rm -rf "$out"; fail "packing the zip"; }
    rm -rf "$out/_CPack_Packages"
    log "korvane: $(ls "$out"/korvane-*.zip) in $((SECONDS - start)) s"
}

case ${1:-all} in
deps)
    shift
    if [[ ${1:-} == --without-qt ]]; then
        build_dependencies "${qt_free_parts[@]}"
    else
        build_dependencies "$@"
    fi
    ;;
all)
    build_dependencies
    build_programs
    ;;
cached)
    missing=()
    for part in "${parts[@]}"; do
        cached "$part" || missing+=("$part")
    done
    if [[ ! -d $KORVANE_MINGW_CACHE/stamps ]]; then
        log "there is no MinGW dependency cache in $KORVANE_MINGW_CACHE (scripts/build-windows.sh deps builds it)"
        exit 1
    elif ((${#missing[@]} > 0)); then
        log "the MinGW dependency cache in $KORVANE_MINGW_CACHE lacks ${missing[*]} (scripts/build-windows.sh deps builds them)"
        exit 1
    fi
    ;;
*)
    log "usage: $0 [deps [--without-qt | PART...] | cached]"
    exit 2
    ;;
esac
