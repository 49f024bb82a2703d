# The exam sheets of scripts/lan-check: a client station's student leaves practice for the main
# menu, takes a whole A/B sheet ("Simulazione ESAME") and ends it, once with the share there and
# once with the server's SMB service stopped as the sheet is stored; the sheet's history is read
# back with vt-data on the server's disk. Source it after lan-drive.sh.
# shellcheck shell=bash

LAN_MENU_LINE="Show form del Menu principale"
LAN_SHEET_LINE="Show form simulazione esame AB"
LAN_SHEET_STORED_LINE="End accesso allo storico schede"

# Esc in practice asks whether to go back to the main menu; its first button says yes.
lan_practice_leave() { # station
    local before
    before="$(lan_station_count "$1" "$LAN_MENU_LINE")"
    for _ in 1 2 3; do
        lan_station_key "$1" Escape
        sleep 0.5
        lan_station_key "$1" Return
        lan_station_wait "$1" "$LAN_MENU_LINE" $((before + 1)) 10 2>/dev/null && return 0
    done
    lan_fail "$1: practice did not go back to the main menu"
}

# From the main menu: "Simulazione ESAME", thirty answers (one in three "F") more than the sheet's
# 200 ms guard apart, Esc for the summary. The sheet is then ended by the caller's Return.
lan_sheet_fill() { # station
    local before q
    before="$(lan_station_count "$1" "$LAN_SHEET_LINE")"
    lan_station_key "$1" 7 Return
    lan_station_wait "$1" "$LAN_SHEET_LINE" $((before + 1)) 30 || lan_fail "$1: the exam sheet did not open"
    # The sheet starts while its window fades in.
    sleep 1.5
    for q in $(seq 1 30); do
        if [ $((q % 3)) -eq 0 ]; then lan_station_key "$1" f; else lan_station_key "$1" v; fi
        sleep 0.3
    done
    lan_station_key "$1" Escape
    sleep 1
}

# The sheets in a student's history on the server's disk, and the last one's line.
lan_sheet_count() { # history file
    "$(lan_tool vt-data)" dump "$1" 2>/dev/null | sed -n 's/^Record (\([0-9]*\)).*/\1/p'
}

# The last sheet of the history: stored at or after `since`, thirty questions, each answered.
lan_sheet_check_last() { # history file, since, what
    local last answered
    last="$("$(lan_tool vt-data)" dump "$1" 2>/dev/null | grep '^\[' | tail -n 1)"
    [[ "$last" =~ DatScheda=([0-9-]+\ [0-9:]+) ]] && [[ ! "${BASH_REMATCH[1]}" < "$2" ]] ||
        lan_fail "$3: the last sheet of $(basename "$1") is not the one just taken"
    [[ "$last" == *"TotDomande=30 "* ]] || lan_fail "$3: the sheet stored has not 30 questions"
    answered="$(grep -oE '\[[0-9]{2}_[0-9A-Z]{4}_[VF]_[VF]\]' <<<"$last" | wc -l)"
    [ "$answered" -eq 30 ] || lan_fail "$3: $answered of 30 answers in the sheet stored"
}

# The result's dialog closed with Esc: the student leaves the sheet for the main menu.
lan_sheet_leave() { # station, menu lines before
    for _ in 1 2 3; do
        lan_station_key "$1" Escape
        lan_station_wait "$1" "$LAN_MENU_LINE" $(($2 + 1)) 10 2>/dev/null && return 0
    done
    lan_fail "$1: the ended sheet did not go back to the main menu"
}

# A whole A/B sheet from the main menu, stored; back to the main menu.
lan_sheet_take() { # station
    local name="$1" good menus
    lan_sheet_fill "$name"
    menus="$(lan_station_count "$name" "$LAN_MENU_LINE")"
    good="$(lan_station_count "$name" "$LAN_SHEET_STORED_LINE = True")"
    lan_station_key "$name" Return
    lan_station_wait "$name" "$LAN_SHEET_STORED_LINE = True" $((good + 1)) 30 || lan_fail "$name: the sheet was not stored"
    lan_sheet_leave "$name" "$menus"
}

# The filled sheet ended with the share cut off: told in Italian, the outage's box and then the
# result's dialog closed; back in the main menu.
lan_sheet_end_during_cut() { # station
    local name="$1" stored menus outages
    stored="$(lan_station_count "$name" "$LAN_SHEET_STORED_LINE")"
    menus="$(lan_station_count "$name" "$LAN_MENU_LINE")"
    outages="$(lan_station_count "$name" "$LAN_OUTAGE_TEXT")"
    lan_station_key "$name" Return
    lan_station_wait "$name" "$LAN_OUTAGE_TEXT" $((outages + 1)) 60 || lan_fail "$name: a sheet's save during a cut was not told in Italian"
    sleep 0.5
    lan_station_key "$name" Return
    lan_station_wait "$name" "$LAN_SHEET_STORED_LINE" $((stored + 1)) 60 || lan_fail "$name: the sheet's end did not come during the cut"
    lan_sheet_leave "$name" "$menus"
}

lan_check_sheets() { # tree
    local tree="$1" name=client1 code="${LAN_STUDENTS[0]}" history sheets since back
    history="$tree/Schede/STS$code.RKD"
    sheets="$(lan_sheet_count "$history")"
    lan_practice_leave "$name"

    # A whole sheet stored over the share.
    since="$(date '+%Y-%m-%d %H:%M:%S')"
    lan_sheet_take "$name"
    [ "$(lan_sheet_count "$history")" -eq $((sheets + 1)) ] || lan_fail "$name: the sheet is not in the server's history"
    lan_sheet_check_last "$history" "$since" "sheet over the share"
    lan_say "$name: a whole exam sheet of $code stored over the share, read back from the server's history"

    # The server cut off as the next sheet is stored: told in Italian, the sheet kept on the station,
    # and written with the first save once the share is back.
    since="$(date '+%Y-%m-%d %H:%M:%S')"
    lan_sheet_fill "$name"
    back="$(lan_station_count "$name" "Server di nuovo raggiungibile")"
    lan_share_stop
    lan_sheet_end_during_cut "$name"
    [ "$(lan_sheet_count "$history")" -eq $((sheets + 1)) ] || lan_fail "$name: the server's history changed during the cut"
    lan_share_resume
    lan_until 30 test -r "$LAN_SHARE_ROOT/Allievi/Allievi.rec" || lan_fail "the share did not come back after the sheet's cut"
    lan_practice_open "$name"
    for _ in 1 2 3; do
        lan_answer "$name"
        lan_grown "$name" "Server di nuovo raggiungibile" "$back" && break
    done
    lan_station_wait "$name" "Server di nuovo raggiungibile" $((back + 1)) 30 ||
        lan_fail "$name: the sheet kept on the station was not saved once the server was back"
    [ "$(lan_sheet_count "$history")" -eq $((sheets + 2)) ] || lan_fail "$name: the sheet ended during the cut was lost"
    lan_sheet_check_last "$history" "$since" "sheet ended during a cut"
    lan_say "$name: a sheet ended during a cut told in Italian, kept on the station and stored once the share was back"
}
