# The stations of scripts/lan-check: each one the real program, started from a program folder of
# its own (settings and log), on a virtual display of its own, with a home, runtime folder and
# path-map root of its own, driven with xdotool on its display. Source it after scripts/env.sh:
#   lan_station_start NAME FOLDER [PROGRAM]
#                                     installs the program (the build's, or PROGRAM) into FOLDER
#                                     (which holds the station's settings), starts a display and the
#                                     program, waits for the end of its start and answers the
#                                     start's notice if one comes; a station stopped before starts
#                                     again the same way
#   lan_station_stop NAME             ends the program (SIGTERM: it saves and logs ">STOP:") and
#                                     its display
#   lan_station_key NAME KEY...       keys on the station's display
#   lan_station_type NAME TEXT        types TEXT there
#   lan_station_click NAME X Y        clicks there
#   lan_station_log NAME              the path of the station's log of the day
#   lan_station_count NAME TEXT       lines of its log holding TEXT (fixed string)
#   lan_station_wait NAME TEXT N SECS waits until N lines hold TEXT; fails after SECS seconds
#   lan_station_windows NAME          how many of the program's windows are on its display
#   lan_station_shot NAME FILE        a picture of its display
# Every station's variables live under LAN_STATION_<NAME>_*.
# shellcheck shell=bash

lan_station_var() { # name, field
    local v="LAN_STATION_${1}_$2"
    echo "${!v:-}"
}

# How many starts the station's log tells beyond those it told before this one (counted in LOG).
lan_station_starts() { # name, log before, starts before
    local count
    count="$(lan_station_count "$1" "End start application")"
    [ "$(lan_station_log "$1")" = "$2" ] && count=$((count - $3))
    echo "$count"
}

lan_station_start() { # name, program folder, program (default: the build's)
    local name="$1" folder="$2" program="${3:-$VT_BUILD/src/app/Vantorigo}" work="$LAN_WORK/station-$1"
    local display_file log_before starts_before
    mkdir -p "$work/home" "$work/runtime" "$work/drives"
    chmod 700 "$work/runtime"
    # A station started again counts only the starts of its new run; the log of the day may be
    # another file by then.
    printf -v "LAN_STATION_${name}_FOLDER" '%s' "$folder"
    printf -v "LAN_STATION_${name}_LOG" '%s' ""
    log_before="$(lan_station_log "$name")"
    starts_before="$(lan_station_count "$name" "End start application")"
    install -m 755 "$program" "$folder/Vantorigo"
    install -m 644 "$VT_BUILD/src/media/libvantorigo-media.so" "$VT_BUILD/src/network/libvantorigo-network.so" \
        "$VT_BUILD/src/charts/libvantorigo-charts.so" "$folder/"
    display_file="$work/display"
    : >"$display_file"
    Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$display_file" >"$work/xvfb.log" 2>&1 &
    printf -v "LAN_STATION_${name}_XVFB" '%s' "$!"
    for _ in $(seq 1 200); do
        [ -s "$display_file" ] && break
        sleep 0.05
    done
    [ -s "$display_file" ] || { echo "Station $name: no display." >&2; return 1; }
    printf -v "LAN_STATION_${name}_DISPLAY" ':%s' "$(tr -d '\n' <"$display_file")"
    (
        export DISPLAY
        DISPLAY="$(lan_station_var "$name" DISPLAY)"
        export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
        export XDG_RUNTIME_DIR="$work/runtime" VANTORIGO_ROOT="$work/drives"
        export QT_QPA_PLATFORM=xcb
        # Safe mode takes this address for updates: nothing leaves the machine.
        export VANTORIGO_UPDATE_URL=https://127.0.0.1:9/
        # and trusts the demo key, which signs the next build's installer of the client update.
        VANTORIGO_UPDATE_KEY="$(tr -d '[:space:]' <"$VT_ROOT/tools/vt-update-server/demo-signing-public.hex")"
        export VANTORIGO_UPDATE_KEY
        unset VANTORIGO_MODE
        exec "$folder/Vantorigo" >"$work/stdout.log" 2>&1
    ) &
    printf -v "LAN_STATION_${name}_PID" '%s' "$!"
    # The start's notice of a machine without sound waits for its "Ok" before the start ends.
    local deadline=$((SECONDS + 60))
    while [ "$SECONDS" -le "$deadline" ]; do
        [ "$(lan_station_starts "$name" "$log_before" "$starts_before")" -gt 0 ] && break
        if [ "$(lan_station_windows "$name")" -gt 1 ]; then
            lan_station_key "$name" Return
        fi
        sleep 0.1
    done
    deadline=$((SECONDS + 30))
    until [ "$(lan_station_starts "$name" "$log_before" "$starts_before")" -gt 0 ]; do
        [ "$SECONDS" -le "$deadline" ] || { echo "Station $name: its start did not end." >&2; return 1; }
        sleep 0.05
    done
    printf -v "LAN_STATION_${name}_LOG" '%s' "$(lan_station_log "$name")"
}

lan_station_stop() { # name
    local pid xvfb
    pid="$(lan_station_var "$1" PID)"
    xvfb="$(lan_station_var "$1" XVFB)"
    if [ -n "$pid" ]; then
        kill -TERM "$pid" 2>/dev/null || true
        # A window still waiting for an answer keeps the program from quitting: forced after 20 s.
        for _ in $(seq 1 200); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    [ -n "$xvfb" ] && { kill -TERM "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; }
    printf -v "LAN_STATION_${1}_PID" '%s' ""
    printf -v "LAN_STATION_${1}_XVFB" '%s' ""
}

lan_station_key() { # name, keys...
    local name="$1"
    shift
    DISPLAY="$(lan_station_var "$name" DISPLAY)" xdotool key --delay 40 "$@"
}

lan_station_type() { # name, text
    DISPLAY="$(lan_station_var "$1" DISPLAY)" xdotool type --delay 40 "$2"
}

lan_station_click() { # name, x, y
    DISPLAY="$(lan_station_var "$1" DISPLAY)" xdotool mousemove "$2" "$3" click 1
}

lan_station_log() { # name
    local cached
    cached="$(lan_station_var "$1" LOG)"
    if [ -z "$cached" ]; then
        cached="$(find "$(lan_station_var "$1" FOLDER)/ErrorLog" -name '*.log' 2>/dev/null | sort | tail -n 1)"
    fi
    echo "$cached"
}

lan_station_count() { # name, text
    local log count
    log="$(lan_station_log "$1")"
    [ -n "$log" ] || { echo 0; return; }
    count="$(grep -cF -- "$2" "$log")" || true
    echo "${count:-0}"
}

# Waits on the clock, not on a number of rounds: a loaded machine makes each look slower.
lan_station_wait() { # name, text, count, seconds
    local deadline=$((SECONDS + $4))
    while [ "$SECONDS" -le "$deadline" ]; do
        [ "$(lan_station_count "$1" "$2")" -ge "$3" ] && return 0
        sleep 0.05
    done
    echo "Station $1: \"$2\" not seen $3 times within $4 s." >&2
    return 1
}

lan_station_windows() { # name
    DISPLAY="$(lan_station_var "$1" DISPLAY)" xdotool search --onlyvisible --class Vantorigo 2>/dev/null | wc -l
}

lan_station_shot() { # name, file
    import -display "$(lan_station_var "$1" DISPLAY)" -window root "$2"
}
