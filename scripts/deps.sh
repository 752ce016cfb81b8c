# Sourced by the scripts: installs the Debian packages that are missing, starts a display.
nvx_install_missing()
{
    local missing=()
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null 2>&1 || { echo "need root or sudo to install: ${missing[*]}" >&2; return 1; }
        sudo="sudo"
    fi
    echo "installing: ${missing[*]}"
    $sudo apt-get update -qq || return 1
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}

NVX_BUILD_PACKAGES=(build-essential cmake pkg-config juce-modules-source
                    libasound2-dev libfreetype-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev
                    libxcursor-dev libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev)
NVX_TEST_PACKAGES=(libgtest-dev libbenchmark-dev xvfb xauth)
# The checking builds: GCC's sanitizer runtimes come with build-essential; libFuzzer with clang.
NVX_CHECK_PACKAGES=(clang libclang-rt-dev)
NVX_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev
                      wine64 nasm dpkg-dev googletest x11-utils)

# Without a display, starts a private virtual one for window tests; it ends with the script.
nvx_ensure_display()
{
    [ -n "${DISPLAY:-}" ] && return 0
    command -v Xvfb >/dev/null 2>&1 || return 0
    local display=":$(( 90 + RANDOM % 400 ))"
    Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
    NVX_XVFB_PID=$!
    export DISPLAY="$display"
    trap '[ -n "${NVX_XVFB_PID:-}" ] && kill "$NVX_XVFB_PID" 2>/dev/null || true' EXIT
}
