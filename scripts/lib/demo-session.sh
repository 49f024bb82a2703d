# Shared by the screenshot scripts: the real program on a fresh demo installation, on a virtual
# 1366x768 display, driven with xdotool. Source it from a script, after scripts/env.sh:
#   demo_session_display "$0" "$@"   re-runs the script under xvfb-run unless already there
#   demo_session_build TARGET...      builds the program, the demo tool and TARGETs (unless VT_SKIP_BUILD)
#   demo_session_tool NAME            the path of a built tool (vt-demo, vt-data ...)
#   demo_session_install              lays out the demo in $DEMO_DIR, inside the temporary $DEMO_WORK,
#                                     installs the program there and sets the environment
#   demo_session_setting NAME VALUE   changes an option in the demo's settings before the launch
#   demo_session_launch [PREFIX...]   starts the program (under PREFIX, e.g. taskset -c 0) and waits
#                                     for the end of its start
#   demo_session_start                install and launch together
#   demo_session_log                  the path of the run's log
#   demo_session_log_count TEXT       how many lines of the log hold TEXT
#   demo_session_wait_log TEXT SECS   waits for TEXT in the log; fails after SECS seconds
#   demo_session_windows              how many of the program's windows are on the screen
#   demo_session_login CODE           types a code in the login field and presses Return
#   demo_session_shot FILE            saves the whole screen
#   demo_session_fail COPY MESSAGE    keeps the run's log as COPY, says MESSAGE and exits with 1
# The program runs in safe mode's opposite only inside the temporary folder: settings, log,
# registry and drives all live there and go with it.
# shellcheck shell=bash

demo_session_display() { # script, args...
    if [ -z "${VT_SCREENSHOT_DISPLAY:-}" ]; then
        export VT_SCREENSHOT_DISPLAY=1
        exec xvfb-run -a -s "-screen 0 1366x768x24" "$@"
    fi
}

demo_session_build() { # extra targets...
    [ -n "${VT_SKIP_BUILD:-}" ] && return 0
    if [ ! -f "$VT_BUILD/build.ninja" ]; then
        cmake -S "$VT_ROOT" -B "$VT_BUILD" -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
    fi
    cmake --build "$VT_BUILD" --target Vantorigo vt-demo "$@"
}

demo_session_tool() { find "$VT_BUILD/tools" -type f -name "$1" -perm -u+x | head -n 1; }

demo_session_stop() {
    [ -n "${DEMO_PID:-}" ] || return 0
    kill -TERM "$DEMO_PID" 2>/dev/null || return 0
    # A window still waiting for an answer keeps the program from quitting: force it after 5 s.
    for _ in $(seq 1 50); do
        kill -0 "$DEMO_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$DEMO_PID" 2>/dev/null || true
    wait "$DEMO_PID" 2>/dev/null || true
}

demo_session_install() {
    DEMO_WORK="$(mktemp -d)"
    DEMO_DIR="$DEMO_WORK/demo"
    DEMO_PID=
    trap 'demo_session_stop; rm -rf "$DEMO_WORK"' EXIT
    "$(demo_session_tool vt-demo)" "$DEMO_DIR" >/dev/null
    vt_install_program "$DEMO_DIR/Program" media network charts
    vt_install_stick_program "$DEMO_DIR"
    unset VANTORIGO_MODE
    export HOME="$DEMO_WORK/home" XDG_CONFIG_HOME="$DEMO_WORK/home/.config"
    export XDG_DATA_HOME="$DEMO_WORK/home/.local/share" XDG_RUNTIME_DIR="$DEMO_WORK/runtime"
    export VANTORIGO_ROOT="$DEMO_DIR/drives"
    export QT_QPA_PLATFORM=xcb
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}

demo_session_setting() { # name, value
    local settings="$DEMO_DIR/Program/Vantorigo.xml"
    # A renamed option would otherwise leave the demo's value in place without a word.
    if ! grep -q " $1=\"" "$settings"; then
        echo "The demo's settings have no option $1." >&2
        return 1
    fi
    sed -i "s/ $1=\"[^\"]*\"/ $1=\"$2\"/" "$settings"
}

demo_session_log() { find "$DEMO_DIR/Program" -name '*.log' | head -n 1; }

demo_session_log_count() { # text
    local count
    count="$(grep -cs "$1" "$(demo_session_log)")" || true
    # Before the program has opened its log there are none.
    echo "${count:-0}"
}

demo_session_wait_log() { # text, seconds
    for _ in $(seq 1 $(($2 * 10))); do
        grep -qs "$1" "$(demo_session_log)" && return 0
        sleep 0.1
    done
    return 1
}

demo_session_windows() { xdotool search --onlyvisible --class Vantorigo 2>/dev/null | wc -l; }

demo_session_launch() { # [command the program runs under, e.g. taskset -c 0]
    "$@" "$DEMO_DIR/Program/Vantorigo" &
    DEMO_PID=$!
    # The start's notice of a machine without sound waits for its "Ok" before the start ends.
    for _ in $(seq 1 300); do
        grep -qs "End start application" "$(demo_session_log)" && break
        [ "$(demo_session_windows)" -gt 1 ] && break
        sleep 0.1
    done
    sleep 1
    if [ "$(demo_session_windows)" -gt 1 ]; then
        xdotool key Return
        sleep 1
    fi
    # Typing goes to the code field once the start is over and the field has the focus.
    demo_session_wait_log "End start application" 20 || true
    sleep 1
}

demo_session_start() {
    demo_session_install
    demo_session_launch
}

demo_session_login() { # code
    # The code field of the 1366x768 layout.
    xdotool mousemove 575 698 click 1 key ctrl+a BackSpace
    sleep 0.2
    xdotool type --delay 30 "$1"
    xdotool key Return
}

demo_session_shot() { import -window root "$1"; }

demo_session_fail() { # copy of the log, message
    cp "$(demo_session_log)" "$1" 2>/dev/null || true
    echo "$2" >&2
    exit 1
}
