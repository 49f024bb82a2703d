# What scripts/lan-check does with its stations (lan-stations.sh) and the share (lan-share.sh):
# the moves of a student and of the teacher on the 1366x768 layout, each waited for on the
# station's log or on the files it writes, and the checks of what reached the server. Every move
# is printed, so the check's output tells what each station did and when.
# shellcheck shell=bash

# The students the client stations log in, one each: all practise "Domande NORMALI" in mixed order.
LAN_STUDENTS=(0001 0008 0004 0003)
LAN_SAVE_LINE="Salvataggio database allievo ="
LAN_QUESTION_LINE="End esercitazione = True"
LAN_OUTAGE_TEXT="Il server della scuola non è raggiungibile"

lan_say() { echo "$(date +%H:%M:%S) $*"; }

lan_fail() {
    echo "lan-check FAILED: $*" >&2
    exit 1
}

lan_tool() { find "$VT_BUILD/tools" -type f -name "$1" -perm -u+x | head -n 1; }

# Types a code at the login window until the login's outcome is in the log: the first keys may
# come before the window has given the code field the focus.
lan_login() { # station, code, line that tells it succeeded
    local name="$1" code="$2" done_line="$3" before
    before="$(lan_station_count "$name" "$done_line")"
    for _ in 1 2 3 4 5; do
        local failed
        failed="$(lan_station_count "$name" "Login fallito")"
        lan_station_click "$name" 575 698
        lan_station_key "$name" ctrl+a BackSpace
        lan_station_type "$name" "$code"
        lan_station_key "$name" Return
        for _ in $(seq 1 600); do
            [ "$(lan_station_count "$name" "$done_line")" -gt "$before" ] && { lan_say "$name: $code logged in"; return 0; }
            if [ "$(lan_station_count "$name" "Login fallito")" -gt "$failed" ]; then
                # The refusal's notice goes by itself; the field takes keys again after it.
                lan_station_wait "$name" "$done_line" $((before + 1)) 3 2>/dev/null && return 0
                break
            fi
            sleep 0.05
        done
    done
    lan_fail "$name: $code could not log in"
}

# From the main menu: "Domande NORMALI", "Mischiate in ordine MISTO", OK; waits for the first question.
lan_practice_open() { # station
    local before
    before="$(lan_station_count "$1" "$LAN_QUESTION_LINE")"
    lan_station_key "$1" 1 6 Return
    lan_station_wait "$1" "$LAN_QUESTION_LINE" $((before + 1)) 30 || lan_fail "$1: no question came"
}

# Waits until `test` (a command) succeeds; fails after `seconds`.
lan_until() { # seconds, command...
    local deadline=$((SECONDS + $1))
    shift
    while [ "$SECONDS" -le "$deadline" ]; do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

lan_grown() { [ "$(lan_station_count "$1" "$2")" -gt "$3" ]; }

# One answer ("V"), waited for until its save is in the log, or the log says that the server cannot
# be reached (its box holds the save's last line until it is closed); a correction or a message
# box that follows is closed with Return, and the next question waited for.
# With LAN_TIMES naming a file, the seconds from the key to the save's line in the log are added
# to it, one line an answer (the log is looked at every 50 ms).
lan_answer() { # station
    local name="$1" saves questions outages start
    saves="$(lan_station_count "$name" "$LAN_SAVE_LINE")"
    outages="$(lan_station_count "$name" "$LAN_OUTAGE_TEXT")"
    questions="$(lan_station_count "$name" "$LAN_QUESTION_LINE")"
    # The quiz form takes one character per 300 ms: a quicker one is dropped without a trace.
    sleep 0.35
    start="$(date +%s.%N)"
    lan_station_key "$name" v
    lan_until 90 lan_saved_or_told "$name" "$saves" "$outages" || lan_fail "$name: an answer was neither saved nor its failure told"
    if [ -n "${LAN_TIMES:-}" ]; then echo "$(date +%s.%N) - $start" | bc -l >>"$LAN_TIMES"; fi
    lan_until 2 lan_grown "$name" "$LAN_QUESTION_LINE" "$questions" && return 0
    # A wrong answer's correction, or the box of a save that failed, waits for a key.
    for _ in 1 2 3 4; do
        lan_station_key "$name" Return
        lan_until 5 lan_grown "$name" "$LAN_QUESTION_LINE" "$questions" && return 0
    done
    lan_fail "$name: no next question after an answer ($(lan_station_windows "$name") windows on its display)"
}

lan_saved_or_told() { # station, saves before, outage lines before
    lan_grown "$1" "$LAN_SAVE_LINE" "$2" || lan_grown "$1" "$LAN_OUTAGE_TEXT" "$3"
}

# The answers of the archive whose practice time is at or after `since` ("yyyy-mm-dd hh:mm:ss").
lan_answers_since() { # archive file, since
    "$(lan_tool vt-data)" dump "$1" 2>/dev/null | grep -o 'dtNormali=[0-9-]* [0-9:]*' |
        awk -v since="$2" '{ sub("dtNormali=", ""); if ($0 >= since) n++ } END { print n + 0 }'
}

lan_students_list() { "$(lan_tool vt-students)" list "$1/Allievi/Allievi.rec" 2>/dev/null; }

# The register on the server: rows sorted by name, 24 pixels apart from y 208.
lan_register_row_y() { echo $((208 + 24 * ($1 - 1))); }

lan_register_add() { # surname
    local before
    before="$(lan_station_count server "Crea nuovo allievo cod.")"
    lan_station_click server 321 157 # "Nuovo"
    lan_station_type server "$1"
    # Name, code, key; the first licence class; "OK".
    lan_station_key server Return Return Return Down
    lan_station_click server 1022 614
    lan_station_wait server "Crea nuovo allievo cod." $((before + 1)) 30 || lan_fail "server: $1 was not added"
    lan_say "server: register added $1"
}

lan_register_wait_list() { # tree, extended regex the list must match, what
    for _ in $(seq 1 300); do
        lan_students_list "$1" | grep -Eq "$2" && return 0
        sleep 0.05
    done
    lan_fail "server: $3 did not reach the students list"
}

lan_register_edit_name() { # tree, row, new first name, surname of that row
    lan_station_click server 600 "$(lan_register_row_y "$2")"
    lan_station_click server 433 157 # "Modifica"
    lan_station_click server 707 510 # "Nome"
    lan_station_key server ctrl+a BackSpace
    lan_station_type server "$3"
    lan_station_click server 1022 614
    lan_register_wait_list "$1" "$4[[:space:]]+$3" "the edit of $4"
    lan_say "server: register edited $4, first name $3"
}

lan_register_delete() { # tree, row, surname of that row
    lan_station_click server 600 "$(lan_register_row_y "$2")"
    lan_station_click server 375 157 # "Elimina"
    for _ in $(seq 1 100); do
        [ "$(lan_station_windows server)" -gt 2 ] && break
        sleep 0.05
    done
    lan_station_key server Return # "Si"
    for _ in $(seq 1 300); do
        lan_students_list "$1" | grep -Eq "S[[:space:]]+$3" || { lan_say "server: register deleted $3"; return 0; }
        sleep 0.05
    done
    lan_fail "server: the deletion of $3 did not reach the students list"
}

# Five register changes on the server (three students added, one edited, one deleted) while every
# client practises; then the answers counted in every client's archive.
lan_check_load() { # clients, answers per client, tree
    local clients="$1" answers="$2" tree="$3" n since started pids=() status=0
    lan_login server DOCENTE "Show form opzioni"
    # The first automatic backup of the server comes with the register; the register waits for it.
    lan_station_wait server "End AutoBackup" 1 120 || lan_fail "server: no automatic backup"
    lan_say "server: automatic backup written ($(grep -c "End AutoBackup = True" "$(lan_station_log server)" || true) so far)"
    for n in $(seq 1 "$clients"); do
        lan_login "client$n" "${LAN_STUDENTS[n - 1]}" "End Check/Read/Open files allievo = True"
        lan_practice_open "client$n"
    done
    since="$(date '+%Y-%m-%d %H:%M:%S')"
    started="$(date +%s.%N)"
    for n in $(seq 1 "$clients"); do
        (
            LAN_TIMES="$LAN_WORK/times-client$n"
            for i in $(seq 1 "$answers"); do
                lan_answer "client$n"
                if [ $((i % 25)) -eq 0 ]; then lan_say "client$n: $i answers saved"; fi
            done
        ) &
        pids+=($!)
        LAN_JOBS+=($!)
    done
    lan_register_add ZRETEA
    lan_register_add ZRETEB
    lan_register_add ZRETEC
    lan_register_edit_name "$tree" 9 MODIFICATO ZRETEA
    lan_register_delete "$tree" 10 ZRETEB
    for n in "${pids[@]}"; do
        wait "$n" || status=1
    done
    [ "$status" -eq 0 ] || lan_fail "a client station stopped answering"
    lan_load_figures "$clients" "$answers" "$started"
    for n in $(seq 1 "$clients"); do
        local code="${LAN_STUDENTS[n - 1]}" got
        got="$(lan_answers_since "$tree/Schede/NQA$code.RKD" "$since")"
        lan_say "client$n: $got of $answers answers of $code in the server's archive"
        [ "$got" -eq "$answers" ] || lan_fail "client$n: $((answers - got)) answers of $code lost"
    done
    lan_students_list "$tree" | grep -q "ZRETEC" || lan_fail "ZRETEC lost from the students list"
}

# The load's figures: answers saved per second by all the clients together (the driver waits
# 350 ms before each key, so this is bounded by the driving too), and the mean and slowest time
# from an answer's key to its save in the log.
lan_load_figures() { # clients, answers each, start (s.ns)
    local elapsed
    elapsed="$(echo "$(date +%s.%N) - $3" | bc -l)"
    cat "$LAN_WORK"/times-client* | sort -n | awk -v clients="$1" -v answers="$2" -v elapsed="$elapsed" '
        { sum += $1; all[NR] = $1 }
        END { printf "figures: %d clients, %d answers in %.1f s: %.2f answers/s; key to save %.2f s mean, %.2f s median, %.2f s slowest\n",
                     clients, clients * answers, elapsed, clients * answers / elapsed, sum / NR, all[int((NR + 1) / 2)], all[NR] }' |
        while read -r line; do lan_say "$line"; done
}

# Network cuts while client1 practises: the server's SMB service stopped as an answer is saved
# (odd cuts) or between two answers (even ones), two more answers given while it is down, then
# the service started again and one more answer given. Every cut must be told in Italian, and
# every answer given during it be in the server's archive once it is over.
lan_check_cuts() { # cuts, tree
    local cuts="$1" tree="$2" code="${LAN_STUDENTS[0]}" since given=0 told before
    since="$(date '+%Y-%m-%d %H:%M:%S')"
    for cut in $(seq 1 "$cuts"); do
        before="$(lan_station_count client1 "$LAN_OUTAGE_TEXT")"
        if [ $((cut % 2)) -eq 1 ]; then
            lan_share_stop &
            lan_answer client1
            wait $!
            LAN_SHARE_PID=
        else
            lan_answer client1
            lan_share_stop
        fi
        lan_answer client1
        lan_answer client1
        given=$((given + 3))
        told="$(lan_station_count client1 "$LAN_OUTAGE_TEXT")"
        [ "$told" -gt "$before" ] || lan_fail "cut $cut: client1 did not say that the server cannot be reached"
        lan_share_resume
        # The mount finds the server again within a second or two; an answer given before that
        # is kept on the station like the others, and the next one saves them all.
        lan_until 30 test -r "$LAN_SHARE_ROOT/Allievi/Allievi.rec" || lan_fail "cut $cut: the share did not come back"
        for _ in 1 2 3; do
            lan_answer client1
            given=$((given + 1))
            lan_grown client1 "Server di nuovo raggiungibile" $((cut - 1)) && break
        done
        lan_station_wait client1 "Server di nuovo raggiungibile" "$cut" 30 ||
            lan_fail "cut $cut: client1 did not save its answers once the server was back"
        lan_say "cut $cut: told in Italian ($((told - before)) failed saves logged), saved after it"
    done
    local got
    # The log, too, names the server gone in Italian, not the system's "Input/output error".
    if grep -q "Input/output error" "$(lan_station_log client1)"; then
        lan_fail "client1's log names a cut \"Input/output error\""
    fi
    got="$(lan_answers_since "$tree/Schede/NQA$code.RKD" "$since")"
    lan_say "cuts: $got of $given answers given around $cuts cuts in the server's archive"
    [ "$got" -eq "$given" ] || lan_fail "$((given - got)) answers given around the cuts lost"
}

# What a client created on the share belongs to the data group, readable and writable by it only.
lan_check_modes() { # tree, group, clients
    local n file mode owner
    for n in $(seq 1 "$3"); do
        file="$1/Schede/NQA${LAN_STUDENTS[n - 1]}.RKD"
        mode="$(stat -c %a "$file")"
        owner="$(stat -c %G "$file")"
        lan_say "modes: $(basename "$file"), saved by client$n over the share: $mode, group $owner"
        [ "$mode" = 660 ] && [ "$owner" = "$2" ] || lan_fail "$file is $mode, group $owner (not 660, $2)"
    done
}

# Every stored file read back with the tools, on the server's disk, and compared byte for byte with
# what a client reads through the share; a save's temporary left by a cut is only counted (the
# start's sweep of the next station takes it away).
lan_check_readback() { # tree
    local tree="$1" file files=0 left
    for file in "$tree"/Schede/*.RKD "$tree"/Schede/*.rkd; do
        [ -f "$file" ] || continue
        "$(lan_tool vt-data)" stats "$file" >/dev/null 2>&1 || lan_fail "$file does not read back"
        cmp -s "$file" "$LAN_SHARE_ROOT/Schede/$(basename "$file")" || lan_fail "$file differs through the share"
        files=$((files + 1))
    done
    for file in "$tree"/Allievi/Allievi.rec "$tree"/Allievi/Allievi1.rec; do
        "$(lan_tool vt-students)" list "$file" >/dev/null 2>&1 || lan_fail "$file does not read back"
        cmp -s "$file" "$LAN_SHARE_ROOT/Allievi/$(basename "$file")" || lan_fail "$file differs through the share"
        files=$((files + 1))
    done
    left="$(find "$tree/Schede" "$tree/Allievi" -regextype posix-extended -regex '.*\.[A-Za-z0-9]{6}$' | wc -l)"
    lan_say "readback: $files files read back whole and equal on the server and through the share; $left temporaries of cut saves left"
}

# The students list's lock over the share: a station adding a student through the share and one
# adding on the server's disk at once both get in, one at a time; and a lock left empty on the
# share by a writer that died is taken over once old enough.
lan_check_lock() { # tree
    local tree="$1" tool pids=() status=0 lock
    tool="$(lan_tool vt-students)"
    "$tool" add "$LAN_SHARE_ROOT" --cognome ZRETESHARE --categoria B >"$out/lock-1.txt" 2>&1 &
    pids+=($!)
    "$tool" add "$tree" --cognome ZRETEDISCO --categoria B >"$out/lock-2.txt" 2>&1 &
    pids+=($!)
    "$tool" add "$LAN_SHARE_ROOT" --cognome ZRETESHAREDUE --categoria B >"$out/lock-3.txt" 2>&1 &
    pids+=($!)
    for n in "${pids[@]}"; do
        wait "$n" || status=1
    done
    [ "$status" -eq 0 ] || lan_fail "lock: an add through the share or on the disk failed: $(cat "$out"/lock-*.txt)"
    for name in ZRETESHARE ZRETEDISCO ZRETESHAREDUE; do
        lan_students_list "$tree" | grep -q "$name" || lan_fail "lock: $name lost from the students list"
    done
    lock="$LAN_SHARE_ROOT/Allievi/Allievi.lck"
    : >"$lock"
    touch -d "@$(($(date +%s) - 10))" "$lock"
    "$tool" add "$LAN_SHARE_ROOT" --cognome ZRETEORFANO --categoria B >/dev/null 2>&1 ||
        lan_fail "lock: an empty lock left on the share was not taken over"
    lan_students_list "$tree" | grep -q ZRETEORFANO || lan_fail "lock: ZRETEORFANO lost from the students list"
    [ ! -e "$tree/Allievi/Allievi.lck" ] || lan_fail "lock: the lock taken over was left behind"
    lan_say "lock: three writers at once (two through the share) all got in; an empty lock on the share was taken over"
}
