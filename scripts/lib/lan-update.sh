# The client update and the file times of scripts/lan-check. Source it after lan-drive.sh.
#   lan_check_times TREE          what a client compares to tell a file replaced on the share
#   lan_check_client_update TREE  the server updated to the next build: a client notices it over
#                                 the share and offers "Aggiornamento client / server"
# shellcheck shell=bash

# Size, inode, modification and change times in nanoseconds, as a station's file stamp reads them.
lan_stamp() { stat -c '%s %i %.9Y %.9Z' "$1"; }

# Over the share, file times come in the 100 ns steps of SMB, and the inode is the FUSE mount's
# own number for the name: a file another station replaces keeps it. What tells a client that a
# file changed is then its size and times; a replacement with the same size must still differ.
lan_check_times() { # tree
    local disk="$1/Allievi/Tempi.txt" share="$LAN_SHARE_ROOT/Allievi/Tempi.txt" before after ns step
    printf 'uno\n' >"$disk"
    before="$(lan_stamp "$share")"
    ns="$(stat -c '%.9Y' "$share")"
    [ "${ns: -2}" = 00 ] || lan_fail "times: a time through the share has nanoseconds ($ns)"
    [ "${ns%??}" = "$(stat -c '%.9Y' "$disk" | sed 's/..$//')" ] ||
        lan_fail "times: the share's time $ns is not the server's in 100 ns steps"
    for step in 1 2 3; do
        printf 'du%s\n' "$step" >"$disk.tmp"
        mv -f "$disk.tmp" "$disk"
        after="$(lan_stamp "$share")"
        [ "$after" != "$before" ] || lan_fail "times: a file replaced on the server reads the same through the share"
        before="$after"
        printf 'tr%s\n' "$step" >"$share.tmp"
        mv -f "$share.tmp" "$share"
        after="$(lan_stamp "$share")"
        [ "$after" != "$before" ] || lan_fail "times: a file replaced through the share reads the same"
        before="$after"
    done
    rm -f "$disk"
    lan_say "times: 100 ns steps through the share; six same-size replacements in a row each told apart by the times"
}

# The next build of a program: its build marker's last number raised by one, in a copy. Prints
# the next build's version (major.minor.release.build).
lan_next_build() { # program, copy
    python3 - "$1" "$2" <<'PY'
import re, sys
data = open(sys.argv[1], "rb").read()
m = re.search(rb"VANTORIGO-FILEVERSION:(\d+)\.(\d+)\.(\d+)\.(\d+)\x00", data)
old = m.group(0)
new = b"VANTORIGO-FILEVERSION:%s.%s.%s.%d\x00" % (m.group(1), m.group(2), m.group(3), int(m.group(4)) + 1)
if len(new) != len(old):
    sys.exit("the next build's marker is longer than this one's")
open(sys.argv[2], "wb").write(data.replace(old, new, 1))
print(new[len(b"VANTORIGO-FILEVERSION:"):-1].decode())
PY
}

# The question box over the options window, known by its caption (its window's title); "Si" is the
# first of its two buttons, at the bottom, left of the middle. The place to click is left in
# LAN_QUESTION_SI ("x y").
lan_update_question() {
    local w geometry
    w="$(lan_station_xdotool teacher search --onlyvisible --name '^Sicronizzazione client/server$' 2>/dev/null | head -n 1)"
    [ -n "$w" ] || return 1
    geometry="$(lan_station_xdotool teacher getwindowgeometry "$w" 2>/dev/null | tr '\n' ' ')"
    [[ "$geometry" =~ Position:\ ([0-9]+),([0-9]+).*Geometry:\ ([0-9]+)x([0-9]+) ]] || return 1
    LAN_QUESTION_SI="$((BASH_REMATCH[1] + BASH_REMATCH[3] / 2 - 57)) $((BASH_REMATCH[2] + BASH_REMATCH[4] - 42))"
}

lan_station_xdotool() { # station, arguments...
    local name="$1"
    shift
    DISPLAY="$(lan_station_var "$name" DISPLAY)" xdotool "$@"
}

lan_second_line() { [ -n "$(sed -n 2p "$1" 2>/dev/null)" ]; }

# The options window's page "Programma e paths cartelle" and its "Aggiornamento client / server".
LAN_PROGRAM_TAB=(175 247)
LAN_ALIGN_BUTTON=(1111 644)

lan_check_client_update() { # tree
    local tree="$1" site="$LAN_WORK/update" port package next folder x y
    # The next build's installer, signed with the demo key, as the server leaves it in its backup
    # folder after downloading it; the site that made it is not needed after.
    mkdir -p "$site"
    [ -n "$(lan_tool vt-update-server)" ] || lan_fail "update: vt-update-server is not built in $VT_BUILD"
    port=$((20000 + RANDOM % 20000))
    "$(lan_tool vt-update-server)" "$VT_BUILD/src/app/Vantorigo" "$site" "$port" >"$site/urls.txt" 2>"$site/err.txt" &
    local pid=$!
    LAN_JOBS+=("$pid")
    lan_until 30 lan_second_line "$site/urls.txt" || lan_fail "update: the demo site made no installer ($(cat "$site/err.txt"))"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    package="$(basename "$(sed -n 2p "$site/urls.txt")")"
    cp "$site/$package" "$site/$package.sig" "$tree/Backup/"
    # The server updated as its installer leaves it: the program ended, replaced by the next build
    # and started again. The clients learn the build the server runs from the marker it leaves in
    # its program folder at its start, not from the program file.
    next="$(lan_next_build "$VT_BUILD/src/app/Vantorigo" "$site/Vantorigo")"
    lan_station_stop server
    lan_station_start server "$tree/Program" "$site/Vantorigo" || lan_fail "update: the server's next build did not start"
    grep -qaF "VANTORIGO-FILEVERSION:$next" "$LAN_SHARE_ROOT/Program/Vantorigo.build" ||
        lan_fail "update: the server's program folder does not name its new build $next through the share"
    lan_say "update: the server runs the next build $next; $package in its backup folder"

    # A client station the teacher logs in on.
    folder="$LAN_WORK/teacher/Program"
    mkdir -p "$(dirname "$folder")"
    cp -a "$tree/Client/Program" "$folder"
    sed -i "s#\"$tree/#\"$LAN_SHARE_ROOT/#g" "$folder/Vantorigo.xml"
    lan_station_start teacher "$folder"
    stations+=(teacher)
    lan_login teacher DOCENTE "Show form opzioni"
    sleep 2
    lan_station_click teacher "${LAN_PROGRAM_TAB[@]}"
    # The button shows once the idle work, after a rest of the mouse and keys, has looked at the
    # server; until then a click there falls on the empty page.
    local found=""
    for _ in $(seq 1 12); do
        sleep 5
        lan_station_click teacher "${LAN_ALIGN_BUTTON[@]}"
        if lan_until 3 lan_update_question; then
            found=1
            break
        fi
    done
    [ -n "$found" ] || lan_fail "update: the client did not offer the server's update"
    # "Si": the installer verified and copied to the station, then started (in safe mode only
    # logged) and the program ended.
    read -r x y <<<"$LAN_QUESTION_SI"
    lan_station_click teacher "$x" "$y"
    lan_station_wait teacher "installazione pacchetto" 1 30 || lan_fail "update: the client did not start the server's installer"
    grep -F "installazione pacchetto" "$(lan_station_log teacher)" | grep -qF "$package" ||
        lan_fail "update: the client started another installer than $package"
    lan_say "update: the client noticed the server's newer build over the share, offered it and started $package"
}
