# Shared by the scripts: build folder, ccache, and the headless environment.
# shellcheck shell=bash
VT_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VT_BUILD="${VT_BUILD:-$VT_ROOT/build}"
export CCACHE_BASEDIR="$VT_ROOT"
export CCACHE_NOHASHDIR=1
# A miss compiles at once, without a preprocessor run first to look for the same output from other
# sources: the unity sources name their files by absolute paths, so that run found nothing, and
# cost a sixth of a first build.
export CCACHE_DEPEND=1

# The options of the build scripts/run and scripts/test share: a compiler warning in the program or
# its tools stops it (VT_WERROR), so that none lands. Being the same for both, the tests after a
# first start compile none of the program again.
VT_SHARED_OPTIONS=(-DVT_WERROR=ON)

vt_configure() { # build type, configure options...
    local build_type="${1:-Debug}"
    shift || true
    if [ ! -f "$VT_BUILD/build.ninja" ]; then
        cmake -S "$VT_ROOT" -B "$VT_BUILD" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
            -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
    elif ! vt_configured_with "$@"; then
        # A folder configured before, by hand or by another script, takes the values asked for.
        cmake -S "$VT_ROOT" -B "$VT_BUILD" "$@" >/dev/null
    fi
}

# Whether the build folder's cache holds every -DNAME=VALUE given.
vt_configured_with() { # configure options...
    local option name value line
    for option in "$@"; do
        [[ "$option" == -D*=* ]] || continue
        name="${option#-D}"
        value="${name#*=}"
        name="${name%%=*}"
        name="${name%%:*}"
        line="$(grep -m1 "^$name:[A-Z]*=" "$VT_BUILD/CMakeCache.txt")" || return 1
        [ "${line#*=}" = "$value" ] || return 1
    done
}

vt_configure_and_build() { # build type, configure options...
    vt_configure "$@"
    cmake --build "$VT_BUILD" --parallel "$(nproc)"
}

# Only the named targets and what they need: the start scripts build no tests nor benchmarks.
vt_configure_and_build_targets() { # targets...
    vt_configure Debug "${VT_SHARED_OPTIONS[@]}"
    cmake --build "$VT_BUILD" --parallel "$(nproc)" --target "$@"
}

vt_headless_env() {
    export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
    # No sound server: the tests never reach a sound device, and clips play silent on their clock.
    export PULSE_SERVER=unix:/nonexistent/vantorigo-no-sound
    if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -w "${XDG_RUNTIME_DIR:-/nonexistent}" ]; then
        XDG_RUNTIME_DIR="$(mktemp -d)"
        chmod 700 "$XDG_RUNTIME_DIR"
        export XDG_RUNTIME_DIR
    fi
}

# The program and the named run-time modules (media, network, charts...) into a folder as the
# package installs them: stripped. The demo's stations run from there, and the sticks they write
# copy the program from there: a student's stick carries the installed size, not a Debug build's.
vt_install_program() { # folder, module names...
    local folder="$1" module
    shift
    install -s -m 755 "$VT_BUILD/src/app/Vantorigo" "$folder/Vantorigo"
    for module in "$@"; do
        install -s -m 644 "$VT_BUILD/src/$module/libvantorigo-$module.so" "$folder/"
    done
}

# The program and its two modules onto the demo's answered stick (drives/F), as the stick writer
# lays them, so that the stick check finds the whole layout there.
vt_install_stick_program() { # demo folder
    local stick="$1/drives/F/Vantorigo"
    [ -d "$stick" ] || return 0
    vt_install_program "$stick" media network
}
