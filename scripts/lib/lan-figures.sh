# Figures of scripts/lan-check --figures: the time of a student archive's save over the share
# against the server's own disk, with 2 and 4 stations saving at once. Each save is `vt-data
# convert` of the demo's A/B archive (7,218 records), written through the program's own writer
# (a synced temporary renamed over the file) into a file of its own per station; the same process
# start and reading of the source are in both sides of each ratio.
# shellcheck shell=bash

lan_figures_run() { # target folder, stations, saves each; prints the wall seconds
    local folder="$1" stations="$2" saves="$3" source="$LAN_FIGURES_SOURCE" start end pids=() s
    start="$(date +%s.%N)"
    for s in $(seq 1 "$stations"); do
        (
            for _ in $(seq 1 "$saves"); do
                "$(lan_tool vt-data)" convert "$source" "$folder/NQA09$s$s.RKD" >/dev/null 2>&1 || exit 1
            done
        ) &
        pids+=($!)
    done
    for s in "${pids[@]}"; do
        wait "$s" || { echo "a save failed" >&2; return 1; }
    done
    end="$(date +%s.%N)"
    echo "$end - $start" | bc -l
}

lan_figures() { # tree
    local tree="$1" saves=20 stations local_s share_s
    LAN_FIGURES_SOURCE="$LAN_WORK/figures-source.RKD"
    cp "$tree/Schede/NQA0001.RKD" "$LAN_FIGURES_SOURCE"
    mkdir -p "$tree/Figure"
    echo "stations | saves | local disk: s, saves/s, s per save | share: s, saves/s, s per save | share/local"
    for stations in 2 4; do
        # Interleaved, so that the machine's load falls on both sides alike.
        local_s="$(lan_figures_run "$tree/Figure" "$stations" "$saves")"
        share_s="$(lan_figures_run "$LAN_SHARE_ROOT/Figure" "$stations" "$saves")"
        local_s="$(echo "($local_s + $(lan_figures_run "$tree/Figure" "$stations" "$saves")) / 2" | bc -l)"
        share_s="$(echo "($share_s + $(lan_figures_run "$LAN_SHARE_ROOT/Figure" "$stations" "$saves")) / 2" | bc -l)"
        printf '%s | %s | %.1f, %.1f, %.3f | %.1f, %.1f, %.3f | %.2f\n' "$stations" $((stations * saves)) \
            "$local_s" "$(echo "$stations * $saves / $local_s" | bc -l)" "$(echo "$local_s / $saves" | bc -l)" \
            "$share_s" "$(echo "$stations * $saves / $share_s" | bc -l)" "$(echo "$share_s / $saves" | bc -l)" \
            "$(echo "$share_s / $local_s" | bc -l)"
    done
    rm -rf "$tree/Figure"
}
