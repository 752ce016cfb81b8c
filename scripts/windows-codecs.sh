# Sourced by build-windows.sh: the static Windows prefix with the codecs that
# Debian's JUCE leaves to the system (libjpeg-turbo, libpng, FLAC, ogg, vorbis)
# and GoogleTest, each built from Debian's own sources with the MinGW toolchain.
NVX_CODEC_SOURCES=(libjpeg-turbo libpng1.6 flac libogg libvorbis)

# Adds deb-src entries mirroring the enabled Debian "deb" entries of this release, once.
# A release's suites are named by its codename ("bookworm", "bookworm-updates",
# "bookworm-security") or by "stable" ("stable", "stable-updates", "stable-security").
nvx_enable_deb_src()
{
    if apt-cache showsrc --only-source libogg 2>/dev/null | grep -q '^Package:'; then
        return 0
    fi
    local out=/etc/apt/sources.list.d/nvx-deb-src.sources
    local codename
    codename="$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")"
    local suites="^(${codename:-bookworm}|stable)(-[a-z]+)?\$"
    {
        # deb822 files: copy each "deb" stanza of this release as "deb-src".
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -f "$f" ] && [ "$f" != "$out" ] || continue
            awk -v suites="$suites" \
                'BEGIN { RS = ""; FS = "\n" }
                 {
                     deb = 0; suite = 0; enabled = 1; text = ""
                     for (i = 1; i <= NF; i++) {
                         line = $i
                         if (line ~ /^#/) continue
                         if (line ~ /^Types:/) { if (line ~ /[ \t]deb([ \t]|$)/) deb = 1; line = "Types: deb-src" }
                         if (line ~ /^Suites:/) {
                             n = split(substr(line, 8), names, /[ \t]+/)
                             for (j = 1; j <= n; j++) if (names[j] ~ suites) suite = 1
                         }
                         if (line ~ /^Enabled:[ \t]*no/) enabled = 0
                         text = text line "\n"
                     }
                     if (deb && suite && enabled) printf "%s\n", text
                 }' "$f"
        done
        # One-line files: turn each "deb" line of this release into a deb822 stanza.
        for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [ -f "$f" ] || continue
            awk -v suites="$suites" \
                '$1 == "deb" {
                     opts = ""; i = 2
                     if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts " " $i; i++ } opts = opts " " $i; i++ }
                     if ($(i + 1) !~ suites) next
                     printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $i, $(i + 1)
                     for (j = i + 2; j <= NF; j++) printf " %s", $j
                     printf "\n"
                     if (opts ~ /signed-by=/) { sub(/.*signed-by=/, "", opts); sub(/[ \]].*/, "", opts); printf "Signed-By: %s\n", opts }
                     printf "\n"
                 }' "$f"
        done
    } | nvx_as_root tee "$out" >/dev/null
    [ -s "$out" ] || { echo "no Debian ${codename:-bookworm} or stable entries in the apt sources to mirror as deb-src" >&2; return 1; }
    echo "added deb-src entries: $out"
    nvx_as_root apt-get update -qq
}

nvx_source_versions()
{
    apt-cache showsrc --only-source "$1" | awk '/^Version:/ { print $2 }' | sort -V
}

# Prints the cache key: what the prefix is built from and how.
nvx_codec_key()
{
    {
        for p in "${NVX_CODEC_SOURCES[@]}"; do echo "$p" $(nvx_source_versions "$p"); done
        dpkg-query -W -f='${Package} ${Version}\n' g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest nasm
        cat "${BASH_SOURCE[0]}" "$NVX_TOOLCHAIN"
    } | sha1sum | cut -c1-12
}

nvx_cmake_windows()
{
    local src="$1" bld="$2"; shift 2
    cmake -S "$src" -B "$bld" -DCMAKE_TOOLCHAIN_FILE="$NVX_TOOLCHAIN" -DNVX_WINDOWS_PREFIX="$NVX_PREFIX" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$NVX_PREFIX" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" >"$bld.log" 2>&1 \
    && cmake --build "$bld" --parallel "$NVX_JOBS" >>"$bld.log" 2>&1 \
    && cmake --install "$bld" >>"$bld.log" 2>&1 \
    || { echo "building $(basename "$bld") failed; its log:" >&2; tail -40 "$bld.log" >&2; return 1; }
}

nvx_source_dir()
{
    find "$1" -maxdepth 1 -mindepth 1 -type d -name "$2-*" | head -1
}

# Builds the prefix into $NVX_PREFIX from sources unpacked in $1.
nvx_build_codecs()
{
    local work="$1"
    rm -rf "$work" "$NVX_PREFIX"
    mkdir -p "$work" "$NVX_PREFIX/include"
    local p v fetched
    for p in "${NVX_CODEC_SOURCES[@]}"; do
        # Newest first: a mirror can list a security update whose source it no longer serves.
        fetched=""
        for v in $(nvx_source_versions "$p" | sort -rV); do
            if (cd "$work" && apt-get source -qq --only-source "$p=$v" >"$work/source.log" 2>&1); then
                fetched="$v"; break
            fi
        done
        [ -n "$fetched" ] || { echo "apt-get source $p failed:" >&2; cat "$work/source.log" >&2; return 1; }
        echo "  $p $fetched"
    done

    local jpeg
    jpeg="$(nvx_source_dir "$work" libjpeg-turbo)"
    nvx_cmake_windows "$jpeg" "$work/b-jpeg" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON \
        -DCMAKE_INSTALL_INCLUDEDIR="$NVX_PREFIX/include/jpeg" || return 1
    # JUCE reads the decoder's internals (JPEG_INTERNALS).
    cp "$jpeg/jpegint.h" "$NVX_PREFIX/include/jpeg/" || return 1
    # The Windows jconfig.h skips its boolean typedef once windows.h is read, but
    # JUCE's loader looks the type up in the namespace it includes jpeglib.h in.
    # The library itself is built with this same type.
    cat >"$NVX_PREFIX/include/jpeglib.h" <<'HEADER'
typedef unsigned char boolean;
#include "jpeg/jpeglib.h"
HEADER
    printf '#include "jpeg/jerror.h"\n' >"$NVX_PREFIX/include/jerror.h"
    nvx_cmake_windows "$(nvx_source_dir "$work" libpng1.6)" "$work/b-png" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
        -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF || return 1
    nvx_cmake_windows "$(nvx_source_dir "$work" libogg)" "$work/b-ogg" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF || return 1
    nvx_cmake_windows "$(nvx_source_dir "$work" libvorbis)" "$work/b-vorbis" -DBUILD_TESTING=OFF || return 1
    nvx_cmake_windows "$(nvx_source_dir "$work" flac)" "$work/b-flac" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
        -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DBUILD_CXXLIBS=OFF -DWITH_OGG=OFF \
        -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF || return 1
    nvx_cmake_windows /usr/src/googletest "$work/b-gtest" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON || return 1
}
