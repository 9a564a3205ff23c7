# Sourced by ./run and ./test: installs what is missing (Debian), makes the project's Wine prefix inside
# build/, starts Xvfb when there is no display, and stops at exit what it started.

VELTRA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# A font with the CJK ideographs (Debian's), linked in the prefix to the system's UI faces as Windows links
# its own CJK fonts to Segoe UI, so the list's CJK titles are drawn and tested.
VELTRA_CJK_FONT=/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf
export WINEPREFIX="$VELTRA_ROOT/build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

veltra_install_missing() {
    local need=()
    command -v x86_64-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-x86-64-posix)
    command -v wine >/dev/null || need+=(wine)
    [ -x /usr/lib/wine/wine64 ] || need+=(wine64)
    command -v Xvfb >/dev/null || need+=(xvfb)
    command -v xdpyinfo >/dev/null || need+=(x11-utils)
    command -v cmake >/dev/null || need+=(cmake)
    command -v ninja >/dev/null || need+=(ninja-build)
    command -v g++ >/dev/null || need+=(g++)
    command -v import >/dev/null || need+=(imagemagick)
    [ -f "$VELTRA_CJK_FONT" ] || need+=(fonts-droid-fallback)
    [ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
    command -v clang++ >/dev/null || need+=(clang)
    command -v clang-format >/dev/null || need+=(clang-format)
    ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need+=(libclang-rt-dev)
    for extra in "$@"; do need+=("$extra"); done
    [ ${#need[@]} -eq 0 ] && return 0
    echo "Installing: ${need[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}" >/dev/null
}

veltra_prefix() {
    if [ -f "$WINEPREFIX/system.reg" ] && [ -f "$WINEPREFIX/.veltra-ready" ]; then
        # A prefix made before the CJK font was linked gets it now.
        [ -f "$WINEPREFIX/.veltra-cjk" ] || { veltra_link_cjk_font && wineserver -w; }
        return 0
    fi
    echo "Making the Wine prefix in $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    # Without a window manager, Wine must not wait for one (hides, dialogs and exits would stall 2 s).
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    # A crash must end the process, not wait on a dialog nobody sees.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    veltra_link_cjk_font
    wineserver -w
    touch "$WINEPREFIX/.veltra-ready"
}

# The CJK font in the prefix's Fonts folder, linked (SystemLink) to Liberation Sans: the face Wine draws the
# system's message font (Tahoma, which it substitutes) with, as Windows links its CJK fonts to Segoe UI. Wine
# names only Windows' own CJK fonts, not installed here, in the links of the faces it knows.
veltra_link_cjk_font() {
    [ -f "$VELTRA_CJK_FONT" ] || return 0
    local fonts="$WINEPREFIX/drive_c/windows/Fonts"
    mkdir -p "$fonts"
    ln -sf "$VELTRA_CJK_FONT" "$fonts/$(basename "$VELTRA_CJK_FONT")"
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "Liberation Sans" \
        /t REG_MULTI_SZ /d "$(basename "$VELTRA_CJK_FONT"),Droid Sans Fallback" /f >/dev/null 2>&1 || return 1
    touch "$WINEPREFIX/.veltra-cjk"
}

VELTRA_XVFB_PID=""
veltra_display() {
    if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
    local n=90
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    VELTRA_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 1 100); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    echo "Xvfb did not start on $DISPLAY" >&2
    return 1
}

veltra_cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    if [ -n "$VELTRA_XVFB_PID" ]; then kill "$VELTRA_XVFB_PID" 2>/dev/null || true; fi
}

# Configures a build folder once; ninja then rebuilds only what changed.
veltra_build() {
    local dir=$1
    shift
    [ -f "$dir/build.ninja" ] || cmake -S "$VELTRA_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir"
}

veltra_build_win() {
    veltra_build "$VELTRA_ROOT/build/win" -DCMAKE_TOOLCHAIN_FILE="$VELTRA_ROOT/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release
}

veltra_build_native() {
    veltra_build "$VELTRA_ROOT/build/native" -DVELTRA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
}
