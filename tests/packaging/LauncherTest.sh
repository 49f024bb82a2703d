#!/usr/bin/env bash
# What the launcher hands the program: the folders and the mode from /etc/default/vantorigo, unless
# the caller's environment says otherwise; "real" mode by default; the station's folder made; the
# launcher's own full path; the arguments as given. Its copy here runs a stub that prints them, and
# reads a defaults file of the test's.
#
#   LauncherTest.sh LAUNCHER SCRATCH_FOLDER
set -euo pipefail
source_launcher="$1"
scratch="$2"
rm -rf "$scratch"
mkdir -p "$scratch/bin" "$scratch/home"
home="$scratch/home"
defaults="$scratch/defaults"
stub="$scratch/program"
launcher="$scratch/bin/vantorigo"
failed=0

cat >"$stub" <<'STUB'
#!/bin/sh
printf 'ROOT=%s\nSTATION=%s\nMODE=%s\nLAUNCHER=%s\n' \
    "$VANTORIGO_ROOT" "$VANTORIGO_STATION" "$VANTORIGO_MODE" "$VANTORIGO_LAUNCHER"
for a in "$@"; do printf 'ARG=%s\n' "$a"; done
STUB
chmod +x "$stub"
sed -e "s|@VT_PROGRAM@|$stub|" -e "s|/etc/default/vantorigo|$defaults|g" "$source_launcher" >"$launcher"
chmod +x "$launcher"
# Else the copy would read the machine's own defaults, or run nothing.
if ! grep -q "$defaults" "$launcher" || ! grep -q "$stub" "$launcher"; then
    echo "The launcher no longer names /etc/default/vantorigo and @VT_PROGRAM@: the test cannot stand in for them."
    exit 1
fi

expect() { # case, what the launcher said, expected lines...
    local name="$1" said="$2" line
    shift 2
    for line in "$@"; do
        if ! grep -qxF -- "$line" <<<"$said"; then
            echo "$name: \"$line\" expected in:"
            echo "$said"
            failed=1
        fi
    done
}

# Started from its own folder with a relative name, as a shell may start it.
rm -f "$defaults"
said="$(cd "$scratch/bin" && env -i HOME="$home" PATH=/usr/bin:/bin ./vantorigo -rk2010 "-n:ROSSI§MARIO LUIGI")"
drives="$home/.local/share/Vantorigo/drives"
expect "no defaults file" "$said" "ROOT=$drives" "STATION=$drives/C/Varisten/Program" "MODE=real" \
    "LAUNCHER=$launcher" "ARG=-rk2010" "ARG=-n:ROSSI§MARIO LUIGI"
[ -d "$drives/C/Varisten/Program" ] || { echo "no defaults file: the station's folder was not made"; failed=1; }

# As a school writes the file: plain assignments, nothing exported.
printf 'VANTORIGO_ROOT=%s\nVANTORIGO_MODE=safe\n' "$scratch/srv" >"$defaults"
said="$(env -i HOME="$home" PATH=/usr/bin:/bin "$launcher")"
expect "the defaults file" "$said" "ROOT=$scratch/srv" "STATION=$scratch/srv/C/Varisten/Program" "MODE=safe"
[ -d "$scratch/srv/C/Varisten/Program" ] || { echo "the defaults file: the station's folder was not made"; failed=1; }

printf 'VANTORIGO_STATION=%s\n' "$scratch/srv/Program" >>"$defaults"
said="$(env -i HOME="$home" PATH=/usr/bin:/bin VANTORIGO_MODE=real VANTORIGO_STATION="$scratch/mine/Program" \
    "$launcher")"
expect "the caller's environment" "$said" "ROOT=$scratch/srv" "STATION=$scratch/mine/Program" "MODE=real"

# A station folder that cannot be made: the program is not started.
touch "$scratch/blocked"
if said="$(env -i HOME="$home" PATH=/usr/bin:/bin VANTORIGO_STATION="$scratch/blocked/Program" "$launcher" 2>&1)"; then
    echo "a station folder that cannot be made: the launcher went on"
    failed=1
fi
expect "a station folder that cannot be made" "$said" \
    "vantorigo: impossibile creare la cartella $scratch/blocked/Program"
if grep -q '^ROOT=' <<<"$said"; then
    echo "a station folder that cannot be made: the program was started"
    failed=1
fi

exit "$failed"
