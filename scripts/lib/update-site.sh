# Shared by scripts/update-demo and scripts/update-screenshots: the demo's update site
# (tools/vt-update-server: HTTPS on 127.0.0.1 with the demo certificate, an installer one build
# newer than PROGRAM, signed with the demo key), and the safe-mode overrides that make the program
# look for its updates there, trust the demo certificate and accept the demo key.
#   update_site_start PROGRAM    starts the site on $VANTORIGO_UPDATE_PORT (default 8443) and exports
#                                the overrides; UPDATE_SITE_OFFER holds the offered installer's name
#   update_site_stop             stops it and removes its files
# shellcheck shell=bash

update_site_start() { # program
    local server="$VT_BUILD/tools/vt-update-server/vt-update-server"
    local port="${VANTORIGO_UPDATE_PORT:-8443}"
    UPDATE_SITE_DIR="$(mktemp -d)"
    "$server" "$1" "$UPDATE_SITE_DIR" "$port" >"$UPDATE_SITE_DIR/urls.txt" &
    UPDATE_SITE_PID=$!
    for _ in $(seq 1 50); do
        [ -s "$UPDATE_SITE_DIR/urls.txt" ] && break
        kill -0 "$UPDATE_SITE_PID" 2>/dev/null || { echo "vt-update-server non si è avviato" >&2; return 1; }
        sleep 0.1
    done
    UPDATE_SITE_OFFER="$(sed -n 2p "$UPDATE_SITE_DIR/urls.txt")"
    echo "Sito degli aggiornamenti: $(head -n 1 "$UPDATE_SITE_DIR/urls.txt")"
    echo "Aggiornamento offerto:    $UPDATE_SITE_OFFER"
    export VANTORIGO_UPDATE_URL="https://127.0.0.1:$port"
    export VANTORIGO_UPDATE_CA="$VT_ROOT/tools/vt-update-server/demo-cert.pem"
    VANTORIGO_UPDATE_KEY="$(tr -d '[:space:]' <"$VT_ROOT/tools/vt-update-server/demo-signing-public.hex")"
    export VANTORIGO_UPDATE_KEY
}

update_site_stop() {
    [ -n "${UPDATE_SITE_PID:-}" ] && kill "$UPDATE_SITE_PID" 2>/dev/null || true
    [ -n "${UPDATE_SITE_DIR:-}" ] && rm -rf "$UPDATE_SITE_DIR"
    return 0
}
