# Sourced by the scripts: installs the Debian packages that are missing, starts a display.
nvx_install_missing()
{
    local missing=()
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null 2>&1; then
        echo "need root or sudo to install: ${missing[*]}" >&2
        return 1
    fi
    echo "installing: ${missing[*]}"
    nvx_as_root apt-get update -qq || return 1
    nvx_as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}

# Runs a command as root (through sudo when needed) with apt's prompts off; sudo resets
# the environment, so the setting goes through env.
nvx_as_root()
{
    if [ "$(id -u)" -eq 0 ]; then
        env DEBIAN_FRONTEND=noninteractive "$@"
    else
        sudo env DEBIAN_FRONTEND=noninteractive "$@"
    fi
}

NVX_BUILD_PACKAGES=(build-essential cmake pkg-config juce-modules-source
                    libasound2-dev libfreetype-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev
                    libxcursor-dev libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev)
NVX_TEST_PACKAGES=(libgtest-dev libbenchmark-dev xvfb xauth xdotool openbox x11-utils)
# The checking builds: GCC's sanitizer runtimes come with build-essential; libFuzzer with clang
# (libclang-rt-dev); llvm brings llvm-symbolizer, so that a report names its functions; the C
# library's debug symbols (libc6-dbg) name the loader's frames, which the leak check's
# suppression (tests/lsan-suppressions.txt) matches by name.
NVX_CHECK_PACKAGES=(clang libclang-rt-dev llvm libc6-dbg)
NVX_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev
                      wine64 nasm dpkg-dev googletest x11-utils)

# Without a display, starts a private virtual one for window tests and waits until it
# accepts clients; it ends with the script. Fails, saying why, when it cannot start.
nvx_ensure_display()
{
    [ -n "${DISPLAY:-}" ] && return 0
    command -v Xvfb >/dev/null 2>&1 || { echo "no display, and Xvfb (package xvfb) is missing" >&2; return 1; }
    local ready log
    ready="$(mktemp)"; log="$(mktemp)"
    # Xvfb picks a free display number and writes it to fd 3 once it is ready.
    Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$ready" >"$log" 2>&1 &
    NVX_XVFB_PID=$!
    trap '[ -n "${NVX_XVFB_PID:-}" ] && kill "$NVX_XVFB_PID" 2>/dev/null || true' EXIT
    local tries
    for (( tries = 0; tries < 200; tries++ )); do
        if [ "$(wc -l <"$ready")" -ge 1 ]; then
            export DISPLAY=":$(head -1 "$ready")"
            rm -f "$ready" "$log"
            return 0
        fi
        kill -0 "$NVX_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "the private display (Xvfb) did not start:" >&2
    cat "$log" >&2
    kill "$NVX_XVFB_PID" 2>/dev/null || true
    NVX_XVFB_PID=""
    rm -f "$ready" "$log"
    return 1
}
