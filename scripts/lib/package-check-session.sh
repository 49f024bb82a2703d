#!/usr/bin/env bash
# Run by scripts/lib/package-check.sh inside its chroot, as the user "scuola", with the folder
# /tmp/vt-check shared with the check: the installed launcher on a demo tree under a virtual
# display with no sound server. The program must run from the package's read-only files and not
# in safe mode; the teacher switches on "Avvio automatico all'accesso al desktop" in the options
# window, whose entry in ~/.config/autostart must be valid and start the installed launcher; then
# a student logs in. Pictures and the run's log are left in /tmp/vt-check.
set -euo pipefail
shared=/tmp/vt-check
source "$shared/demo-session.sh"

[ "$(command -v vantorigo)" = /usr/bin/vantorigo ] || { echo "vantorigo non è nel PATH"; exit 1; }

if [ -z "${VT_CHECK_DISPLAY:-}" ]; then
    DEMO_DIR="$HOME/demo"
    rm -rf "$DEMO_DIR"
    QT_QPA_PLATFORM=offscreen /usr/libexec/vantorigo/vt-demo "$DEMO_DIR" >"$shared/vt-demo.txt" 2>&1 ||
        { cat "$shared/vt-demo.txt"; exit 1; }
    export DEMO_DIR VANTORIGO_ROOT="$DEMO_DIR/drives" VANTORIGO_STATION="$DEMO_DIR/Program"
    export QT_QPA_PLATFORM=xcb VT_CHECK_DISPLAY=1
    XDG_RUNTIME_DIR="$(mktemp -d)"
    export XDG_RUNTIME_DIR
    exec xvfb-run -a -s "-screen 0 1366x768x24" "$0"
fi

fail() { # message
    echo "$1"
    cp "$(demo_session_log)" "$shared/package-check.log" 2>/dev/null || true
    exit 1
}

# The installed program serves a school: safe mode is only for trying it out.
refuse_safe_mode() {
    if grep -q "Modalità protetta" "$(demo_session_log)"; then
        grep "Modalità protetta" "$(demo_session_log)" | head -n 5
        fail "The installed program runs in safe mode."
    fi
}

vantorigo >"$shared/vantorigo.txt" 2>&1 &
DEMO_PID=$!
trap demo_session_stop EXIT
# A machine without sound shows a notice during the start, which waits for its Ok.
for _ in $(seq 1 120); do
    [ "$(demo_session_log_count "End start application")" -gt 0 ] && break
    [ "$(demo_session_windows)" -gt 1 ] && xdotool key Return
    sleep 0.5
done
demo_session_wait_log "End start application" 1 ||
    { cat "$shared/vantorigo.txt"; fail "The program did not start."; }
sleep 2
if [ "$(demo_session_windows)" -gt 1 ]; then xdotool key Return; sleep 1; fi

# The program runs from the files of the package, which no user can change.
exe="$(readlink "/proc/$DEMO_PID/exe")"
case "$exe" in /usr/*) ;; *) fail "The program runs from $exe, not from the package." ;; esac
if [ -w "$exe" ] || [ -w "$(dirname "$exe")" ]; then
    fail "The user can change the program it runs: $exe"
fi
echo "== the program runs from $exe"
demo_session_shot "$shared/package-check-login.png"

# The teacher's code opens the options window; on its second page a click on the row of
# "Avvio automatico all'accesso al desktop" (the 1366x768 layout) switches it on, and OK closes
# the window.
demo_session_login DOCENTE
demo_session_wait_log "Show form opzioni" 60 || fail "The teacher's code did not open the options window."
sleep 2
xdotool key 2
sleep 1
xdotool mousemove 1090 294 click 1
demo_session_wait_log "Impostatazione di autorun = Abilitata" 30 ||
    fail "The option did not switch the start at login on: $(grep -s autorun "$(demo_session_log)" | tail -n 1)"
demo_session_shot "$shared/package-check-options.png"
xdotool mousemove 194 686 click 1
demo_session_wait_log "Close form opzioni" 30 || fail "The options window did not close."
refuse_safe_mode
entry="$HOME/.config/autostart/Vantorigo.desktop"
[ -f "$entry" ] || fail "The option wrote no entry $entry."
desktop-file-validate "$entry" || fail "The desktop does not accept the entry $entry."
exec_line="$(grep -m1 '^Exec=' "$entry")"
[ "$exec_line" = 'Exec="/usr/bin/vantorigo"' ] ||
    fail "The entry $entry does not start the installed launcher: $exec_line"
echo "== the option writes a valid autostart entry: $exec_line"

demo_session_login 0001
demo_session_wait_log "End Check/Read/Open files allievo = True" 60 || fail "The student was not logged in."
sleep 1
demo_session_shot "$shared/package-check-menu.png"
refuse_safe_mode
cp "$(demo_session_log)" "$shared/package-check.log"
