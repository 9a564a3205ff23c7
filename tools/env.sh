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
    [ -f /usr/include/taglib/fileref.h ] || need+=(libtag1-dev)
    command -v pkg-config >/dev/null || need+=(pkg-config)
    command -v dpkg-source >/dev/null || need+=(dpkg-dev)
    for extra in "$@"; do need+=("$extra"); done
    if [ ${#need[@]} -gt 0 ]; then
        echo "Installing: ${need[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo=sudo
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}" >/dev/null
    fi
    veltra_taglib_source
}

# The machine's own apt sources as deb-src lines (one-line format), for the archive TagLib's source comes from.
veltra_apt_source_lines() {
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        # deb822 stanzas: URIs, Suites, Components and Signed-By of each enabled stanza of type deb.
        awk 'function flush() {
                 if (types ~ /(^| )deb( |$)/ && enabled != "no" && uris != "") {
                     n = split(uris, u, " "); m = split(suites, s, " ")
                     for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
                         printf "deb-src %s%s %s %s\n", (key != "" ? "[signed-by=" key "] " : ""), u[i], s[j], comps
                 }
                 types = uris = suites = comps = key = enabled = ""
             }
             /^[[:space:]]*#/ { next }
             /^[[:space:]]*$/ { flush(); next }
             { field = tolower($1); sub(/:$/, "", field); $1 = ""; sub(/^ /, "") }
             field == "types" { types = $0 } field == "uris" { uris = $0 } field == "suites" { suites = $0 }
             field == "components" { comps = $0 } field == "signed-by" { key = $0 } field == "enabled" { enabled = $0 }
             END { flush() }' "$f"
    done
}

# TagLib's Debian source package, which the Windows build compiles with MinGW-w64 (Debian ships no MinGW
# build of it), fetched once into build/taglib-source. apt runs on a source list, package lists and cache of
# its own under build/apt-src, so the machine's apt setup is left as it was.
veltra_taglib_source() {
    local dir="$VELTRA_ROOT/build/taglib-source"
    compgen -G "$dir/taglib-*/CMakeLists.txt" >/dev/null && return 0
    local apt="$VELTRA_ROOT/build/apt-src"
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts" "$dir"
    veltra_apt_source_lines | sort -u >"$apt/sources.list"
    local opts=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/parts"
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o APT::Sandbox::User=root)
    echo "Fetching the source of TagLib (apt-get source taglib)"
    apt-get "${opts[@]}" update -qq &&
        (cd "$dir" && apt-get "${opts[@]}" source -qq taglib >/dev/null) &&
        compgen -G "$dir/taglib-*/CMakeLists.txt" >/dev/null || {
        echo "Could not fetch TagLib's source package" >&2
        return 1
    }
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
