# The students of scripts/lan-check whose work must reach the server whatever their stations do:
# one student practising and ending exam sheets on two stations at once, and a station that ends
# (logout, the desktop's end of the session with SIGHUP, SIGTERM, SIGKILL, the teacher's power-off
# order, a restart) while the share is cut off. What each station answered is read from its own log (the question shown last before each
# save's line) and looked for in the server's archive with vt-data. Source it after lan-drive.sh
# and lan-sheet.sh.
# shellcheck shell=bash

LAN_LOGOUT_LINE="Click tasto LogOut"
LAN_LOGGED_OUT_LINE="Selezione menu generale - Result = msNone"
LAN_WAITING_LINE="LogOutAllievo() > Le risposte date non hanno ancora raggiunto"
LAN_END_WAITING_LINE="EndProgram() > Uscita con risposte conservate sulla postazione"
LAN_DELIVERED_LINE="Risposte conservate sulla postazione salvate nell'archivio della scuola"
LAN_LOGIN_DONE_LINE="End Check/Read/Open files allievo = True"

lan_log_lines() { # station
    local log
    log="$(lan_station_log "$1")"
    if [ -n "$log" ] && [ -f "$log" ]; then wc -l <"$log"; else echo 0; fi
}

# The statements a station answered in practice after line `from` of its log, one a line, added
# to a file: the question shown last before each save's line (saved or not), while no main menu
# came between them (leaving a question unanswered).
lan_answered_since() { # station, from, file
    awk -v from="$2" '
        NR <= from { next }
        /End esercitazione = True - IdDomanda\(IdMaster\): / { id = $NF; gsub(/[^0-9]/, "", id) }
        /Show form del Menu principale/ { id = "" }
        /Salvataggio database allievo =/ && id != "" { print id; id = "" }' \
        "$(lan_station_log "$1")" >>"$3"
}

# How many statements of a file (an IdMaster a line) have no answer in the archive at or after
# `since` ("yyyy-mm-dd hh:mm:ss").
lan_missing_answers() { # archive, since, ids file
    [ -s "$3" ] || { echo "no answers to look for"; return; }
    "$(lan_tool vt-data)" dump "$1" 2>/dev/null | awk -v since="$2" '
        NR == FNR { want[$1] = 1; next }
        /^\[/ {
            id = ""; dt = ""
            if (match($0, /IdMaster=[0-9]+/)) id = substr($0, RSTART + 9, RLENGTH - 9)
            if (match($0, /dtNormali=[0-9-]+ [0-9:]+/)) dt = substr($0, RSTART + 10, RLENGTH - 10)
            if ((id in want) && dt >= since) got[id] = 1
        }
        END { n = 0; for (id in want) if (!(id in got)) n++; print n }' "$3" -
}

lan_none_missing() { [ "$(lan_missing_answers "$@")" = 0 ]; }

# A history being replaced may not be read for a moment: no count is not yet the count.
lan_sheets_are() { # history file, count
    local count
    count="$(lan_sheet_count "$1")"
    [ -n "$count" ] && [ "$count" -eq "$2" ]
}

# The numbers of a history's sheets, each once: as many as its sheets when none is doubled.
lan_sheet_numbers() { # history file
    "$(lan_tool vt-data)" dump "$1" 2>/dev/null | grep -o 'NumScheda=[0-9]*' | sort -u | wc -l
}

# Esc in the main menu logs out (from practice, back to the main menu first). A box saying where
# the answers wait is closed with Return; `told` (when given) says whether one must come.
lan_logout() { # station, told (yes/no/""), "menu" when already in the main menu
    local name="$1" told="${2:-}" before waiting out
    [ "${3:-}" = menu ] || lan_practice_leave "$name"
    before="$(lan_station_count "$name" "$LAN_LOGOUT_LINE")"
    waiting="$(lan_station_count "$name" "$LAN_WAITING_LINE")"
    out="$(lan_station_count "$name" "$LAN_LOGGED_OUT_LINE")"
    lan_station_key "$name" Escape
    lan_station_wait "$name" "$LAN_LOGOUT_LINE" $((before + 1)) 20 || lan_fail "$name: Esc in the main menu did not log out"
    if lan_until 5 lan_grown "$name" "$LAN_WAITING_LINE" "$waiting"; then
        [ "$told" != no ] || lan_fail "$name: the logout said answers wait on the station, none should"
        sleep 0.5
        lan_station_key "$name" Return
    elif [ "$told" = yes ]; then
        lan_fail "$name: the logout during a cut did not say where the answers wait"
    fi
    lan_station_wait "$name" "$LAN_LOGGED_OUT_LINE" $((out + 1)) 20 || lan_fail "$name: the logout did not end"
}

# The program ended by a signal (SIGTERM: a shutdown; SIGHUP: the desktop's session ending): its
# log must say where the answers wait.
lan_end_by_signal() { # station, signal
    local name="$1" pid
    pid="$(lan_station_var "$name" PID)"
    kill -"$2" "$pid" 2>/dev/null || true
    lan_until 30 lan_gone "$pid" || lan_fail "$name: SIG$2 did not end the program"
    lan_station_stop "$name"
    grep -qF "$LAN_END_WAITING_LINE" "$(lan_station_log "$name")" ||
        lan_fail "$name: the end by SIG$2 during a cut did not log where the answers wait"
}

lan_gone() { ! kill -0 "$1" 2>/dev/null; }

lan_station_kill() { # station
    local pid
    pid="$(lan_station_var "$1" PID)"
    kill -KILL "$pid" 2>/dev/null || true
    # The shell's own notice of a job killed is no news here.
    { wait "$pid"; } 2>/dev/null || true
    lan_station_stop "$1"
}

# The school server's power-off order, as its register's "Spegni" sends it: signed with the
# school's secret beside the students list, to the loopback broadcast where the stations listen.
# Sent again every second (a new order each time) until the station has ended: it listens only
# once its login window is active again.
lan_power_off() { # tree, station
    local pid
    pid="$(lan_station_var "$2" PID)"
    for _ in $(seq 1 30); do
        lan_power_off_order "$1"
        lan_until 1 lan_gone "$pid" && return 0
    done
    return 1
}

lan_power_off_order() { # tree
    python3 - "$1/Allievi/Spegnimento.key" <<'PY'
import hashlib, hmac, os, socket, sys, time
key = bytes.fromhex(open(sys.argv[1]).read().strip())
body = "VTPWR1 POWER_OFF %d %s" % (int(time.time() * 1000), os.urandom(16).hex())
order = "%s %s" % (body, hmac.new(key, body.encode(), hashlib.sha256).hexdigest())
sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
sender.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
for _ in range(3):
    sender.sendto(order.encode(), ("127.255.255.255", 26769))
PY
}

# A client station of its own, started on the share.
lan_client_start() { # name
    local folder="$LAN_WORK/$1/Program"
    if [ ! -d "$folder" ]; then
        mkdir -p "$(dirname "$folder")"
        cp -a "$LAN_TREE/Client/Program" "$folder"
        sed -i "s#\"$LAN_TREE/#\"$LAN_SHARE_ROOT/#g" "$folder/Vantorigo.xml"
    fi
    lan_station_start "$1" "$folder" || lan_fail "$1: the station did not start"
    [[ " ${stations[*]} " == *" $1 "* ]] || stations+=("$1")
}

# One student (0001) on two stations, alternating answers, each ending a whole exam sheet, then
# both ended: the first by a logout, the other (the older session) by SIGTERM, or by SIGKILL when
# `ending` says "kill". Every answer of both and both sheets must be in the server's files.
lan_check_two_sessions() { # tree, answers each, ending (term/kill)
    local tree="$1" answers="$2" ending="$3" code=0001 archive history sheets since ids first second n
    archive="$tree/Schede/NQA$code.RKD"
    history="$tree/Schede/STS$code.RKD"
    ids="$LAN_WORK/two-sessions-$ending.ids"
    : >"$ids"
    lan_client_start twinA
    lan_client_start twinB
    sheets="$(lan_sheet_count "$history")"
    sleep 1
    since="$(date '+%Y-%m-%d %H:%M:%S')"
    lan_login twinA "$code" "$LAN_LOGIN_DONE_LINE"
    lan_login twinB "$code" "$LAN_LOGIN_DONE_LINE"
    first="$(lan_log_lines twinA)"
    second="$(lan_log_lines twinB)"
    lan_practice_open twinA
    lan_practice_open twinB
    for n in $(seq 1 "$answers"); do
        lan_answer twinA
        lan_answer twinB
    done
    lan_practice_leave twinA
    lan_sheet_take twinA
    lan_practice_leave twinB
    lan_sheet_take twinB
    lan_answered_since twinA "$first" "$ids"
    lan_answered_since twinB "$second" "$ids"
    # twinB, logged in last, ends first; twinA, holding the copy it read before twinB's work, last.
    lan_practice_open twinB
    lan_logout twinB no
    if [ "$ending" = kill ]; then
        lan_station_kill twinA
    else
        lan_station_stop twinA
    fi
    lan_station_stop twinB
    local missing got
    missing="$(lan_missing_answers "$archive" "$since" "$ids")"
    got="$(lan_sheet_count "$history")"
    [ "$missing" = 0 ] || lan_fail "two sessions ($ending): $missing of $(sort -u "$ids" | wc -l) answers of $code lost"
    [ "$got" -eq $((sheets + 2)) ] || lan_fail "two sessions ($ending): $((got - sheets)) sheets stored instead of 2"
    [ "$(lan_sheet_numbers "$history")" -eq "$got" ] || lan_fail "two sessions ($ending): two sheets with one number"
    lan_say "two sessions ($ending): $code on two stations, $(sort -u "$ids" | wc -l) statements answered and two sheets, all in the server's files"
}

# A station of student `code` that gives answers while the share is cut off (with "sheet": fills a
# whole exam sheet and ends it with the share cut off instead), then ends one way; the share back,
# the station started again where the program ended. Every answer (and the sheet, once) must reach
# the server's files within a minute, and the station must have said where they waited.
lan_check_end_during_cut() { # tree, station, code, way (logout/hup/term/kill/poweroff/restart), sheet
    local tree="$1" name="$2" code="$3" way="$4" sheet="${5:-}" archive history since ids from sheets where=practice
    archive="$tree/Schede/NQA$code.RKD"
    history="$tree/Schede/STS$code.RKD"
    ids="$LAN_WORK/cut-$way.ids"
    : >"$ids"
    [ -n "$(lan_station_var "$name" PID)" ] || lan_client_start "$name"
    sheets="$(lan_sheet_count "$history")"
    sleep 1
    since="$(date '+%Y-%m-%d %H:%M:%S')"
    lan_login "$name" "$code" "$LAN_LOGIN_DONE_LINE"
    from="$(lan_log_lines "$name")"
    lan_practice_open "$name"
    if [ -n "$sheet" ]; then
        lan_answer "$name"
        lan_practice_leave "$name"
        lan_sheet_fill "$name"
        lan_share_stop
        lan_sheet_end_during_cut "$name"
        where=menu
    else
        lan_share_stop
        lan_answer "$name"
        lan_answer "$name"
        lan_answer "$name"
    fi
    lan_answered_since "$name" "$from" "$ids"
    case "$way" in
    logout) lan_logout "$name" yes "$where" ;;
    hup) lan_end_by_signal "$name" HUP ;;
    term) lan_end_by_signal "$name" TERM ;;
    kill) lan_station_kill "$name" ;;
    poweroff)
        lan_logout "$name" yes "$where"
        lan_power_off "$tree" "$name" || lan_fail "$name: the power-off order did not end the program"
        grep -qF "$LAN_END_WAITING_LINE" "$(lan_station_log "$name")" ||
            lan_fail "$name: the end by the power-off order during a cut did not log where the answers wait"
        lan_station_stop "$name"
        ;;
    restart)
        lan_end_by_signal "$name" TERM
        lan_client_start "$name"
        ;;
    esac
    [ "$(lan_sheet_count "$history")" -eq "$sheets" ] || lan_fail "$way during a cut: the history changed during the cut"
    lan_share_resume
    lan_until 30 test -r "$LAN_SHARE_ROOT/Allievi/Allievi.rec" || lan_fail "$way during a cut: the share did not come back"
    [ -n "$(lan_station_var "$name" PID)" ] || lan_client_start "$name"
    lan_until 60 lan_none_missing "$archive" "$since" "$ids" ||
        lan_fail "$way during a cut: $(lan_missing_answers "$archive" "$since" "$ids") answers of $code not in the server's archive a minute after the share came back"
    if [ -n "$sheet" ]; then
        lan_until 60 lan_sheets_are "$history" $((sheets + 1)) ||
            lan_fail "$way during a cut: $(($(lan_sheet_count "$history") - sheets)) sheets stored instead of 1"
        sleep 16 # one more delivery round of the station: the sheet must not come twice
        [ "$(lan_sheet_count "$history")" -eq $((sheets + 1)) ] || lan_fail "$way during a cut: the sheet was stored twice"
    fi
    [ "$(lan_sheet_numbers "$history")" -eq "$(lan_sheet_count "$history")" ] || lan_fail "$way during a cut: two sheets with one number"
    lan_say "$way during a cut: $(sort -u "$ids" | wc -l) answers of $code${sheet:+ and a whole sheet} kept on $name, in the server's files once the share was back"
}

# The teacher edits a student in the server's register (his first name; the edit rewrites his
# archive's own record of him) while his client station is cut off with answers waiting: the edit
# and the answers both stay.
lan_check_register_during_cut() { # tree, station
    local tree="$1" name="$2" code=0004 surname=Ferrari first=CAMBIATO archive since ids from
    archive="$tree/Schede/NQA$code.RKD"
    ids="$LAN_WORK/register-cut.ids"
    : >"$ids"
    [ -n "$(lan_station_var "$name" PID)" ] || lan_client_start "$name"
    sleep 1
    since="$(date '+%Y-%m-%d %H:%M:%S')"
    lan_login "$name" "$code" "$LAN_LOGIN_DONE_LINE"
    from="$(lan_log_lines "$name")"
    lan_practice_open "$name"
    lan_share_stop
    lan_answer "$name"
    lan_answer "$name"
    lan_answered_since "$name" "$from" "$ids"
    # Ferrari is the fourth of the register's rows, sorted by name.
    lan_register_edit_name "$tree" 4 "$first" "$surname"
    lan_share_resume
    lan_until 30 test -r "$LAN_SHARE_ROOT/Allievi/Allievi.rec" || lan_fail "register during a cut: the share did not come back"
    lan_until 60 lan_none_missing "$archive" "$since" "$ids" ||
        lan_fail "register during a cut: the answers of $code did not reach the server's archive"
    lan_students_list "$tree" | grep -Eq "$surname[[:space:]]+$first" ||
        lan_fail "register during a cut: the first name the teacher gave $code was lost"
    lan_logout "$name" no
    lan_say "register during a cut: the teacher's edit of $code and the answers his cut-off station kept both stayed"
}
