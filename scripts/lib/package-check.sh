#!/usr/bin/env bash
# Installs a Vantorigo package with apt in a fresh Debian chroot and tries it as a school would:
# apt's defaults (recommended packages too) must pull every dependency; the installed launcher must
# start the real program (not in safe mode, from the package's read-only files) on a demo tree
# under a virtual display with no sound server and no stand-in sound output, where a student logs
# in; then the package is upgraded to the next build, removed and purged, and after each step
# every file in the user's home must be byte for byte what it was.
#
#   scripts/lib/package-check.sh PACKAGE NEXT_PACKAGE    (scripts/package --check runs it)
#
# The chroot is made with debootstrap from the mirror apt already uses (its base is kept as a
# tarball beside the package for the next run). It needs root; where no chroot can be made the
# check stops: a package is never tried on the machine that built it. The run's log lines and a
# picture of the student's menu are left beside the package.
set -euo pipefail
source "$(dirname "$0")/../env.sh"

package="$(readlink -f "${1:?Uso: package-check.sh PACKAGE NEXT_PACKAGE}")"
next_package="$(readlink -f "${2:?Uso: package-check.sh PACKAGE NEXT_PACKAGE}")"
out="$(dirname "$package")"
started=$(date +%s)
suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
mirror="$(grep -hsm1 -oP '^(URIs:\s*|deb\s+(\[[^]]*\]\s+)?)\K\S+' /etc/apt/sources.list.d/*.sources /etc/apt/sources.list |
    grep -v security | head -n 1 || true)"
# Only what the check drives the program with; the program's own dependencies come from the package.
tools=(xvfb xauth xdotool x11-utils imagemagick)

elapsed() { echo "$(($(date +%s) - started)) s"; }

# In the place where the package is installed: the demo tree, the launcher, a student's login.
# $1: how to run a command there as the user "scuola"; the folder /tmp/vt-check is shared.
try_installed() {
    local as_user="$1"
    $as_user bash -c 'set -euo pipefail
        source /tmp/vt-check/demo-session.sh
        [ "$(command -v vantorigo)" = /usr/bin/vantorigo ] || { echo "vantorigo non è nel PATH"; exit 1; }
        DEMO_DIR="$HOME/demo"
        rm -rf "$DEMO_DIR"
        QT_QPA_PLATFORM=offscreen /usr/libexec/vantorigo/vt-demo "$DEMO_DIR" >/tmp/vt-check/vt-demo.txt 2>&1 ||
            { cat /tmp/vt-check/vt-demo.txt; exit 1; }
        export VANTORIGO_ROOT="$DEMO_DIR/drives" VANTORIGO_STATION="$DEMO_DIR/Program"
        export QT_QPA_PLATFORM=xcb
        export XDG_RUNTIME_DIR="$(mktemp -d)"
        xvfb-run -a -s "-screen 0 1366x768x24" bash -c "set -euo pipefail
            source /tmp/vt-check/demo-session.sh
            DEMO_DIR=\"$DEMO_DIR\"
            vantorigo >/tmp/vt-check/vantorigo.txt 2>&1 & DEMO_PID=\$!
            trap demo_session_stop EXIT
            # A machine without sound shows a notice during the start, which waits for its Ok.
            for _ in \$(seq 1 120); do
                [ \"\$(demo_session_log_count \"End start application\")\" -gt 0 ] && break
                [ \"\$(demo_session_windows)\" -gt 1 ] && xdotool key Return
                sleep 0.5
            done
            demo_session_wait_log \"End start application\" 1 ||
                { echo \"The program did not start:\"; cat /tmp/vt-check/vantorigo.txt \"\$(demo_session_log)\"; exit 1; }
            sleep 2
            if [ \"\$(demo_session_windows)\" -gt 1 ]; then xdotool key Return; sleep 1; fi
            # The program runs from the files of the package, which no user can change.
            exe=\"\$(readlink /proc/\$DEMO_PID/exe)\"
            case \"\$exe\" in /usr/*) ;; *) echo \"The program runs from \$exe, not from the package\"; exit 1 ;; esac
            if [ -w \"\$exe\" ] || [ -w \"\$(dirname \"\$exe\")\" ]; then
                echo \"The user can change the program it runs: \$exe\"; exit 1
            fi
            demo_session_shot /tmp/vt-check/package-check-login.png
            demo_session_login 0001
            demo_session_wait_log \"End Check/Read/Open files allievo = True\" 60 ||
                { echo \"The student was not logged in:\"; cat \"\$(demo_session_log)\"; exit 1; }
            sleep 1
            demo_session_shot /tmp/vt-check/package-check-menu.png
            cp \"\$(demo_session_log)\" /tmp/vt-check/package-check.log"
        # The installed program serves a school: safe mode is only for trying it out.
        if grep -q "Modalità protetta" /tmp/vt-check/package-check.log; then
            echo "The installed program runs in safe mode:"
            grep "Modalità protetta" /tmp/vt-check/package-check.log | head -n 5
            exit 1
        fi'
}

report() {
    cp "$1"/package-check-{login,menu}.png "$1/package-check.log" "$out/"
    echo "== the installed program's log"
    grep -E "START|End start application|Check/Read/Open files allievo|Modalità protetta" "$out/package-check.log" | head -n 20
    echo "== pictures: $out/package-check-login.png, $out/package-check-menu.png"
}

# The chroot's base system, made once with debootstrap and kept as a tarball; fails where none
# can be made.
base="$out/check-base-$suite.tar"
chroot_base() {
    [ "$(id -u)" -eq 0 ] && [ -n "$mirror" ] || return 1
    [ -f "$base" ] && return 0
    command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap >/dev/null || return 1
    echo "== debootstrap $suite from $mirror"
    local root
    root="$(mktemp -d)"
    if ! debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$out/debootstrap.log" 2>&1; then
        rm -rf "$root"
        echo "debootstrap failed (see $out/debootstrap.log)"
        return 1
    fi
    tar -C "$root" -cf "$base" .
    rm -rf "$root"
}

# The school's files in the user's home (the demo tree, the station's folder, its settings and
# log), as sums of their bytes.
home_sums() { # root
    (cd "$1/home/scuola" && find . -type f -print0 | sort -z | xargs -0 sha256sum)
}

# Root's update helper, with the key the package installed, refuses the next build offered with a
# signature the maker did not make, and installs nothing.
helper_refuses_unsigned() { # root
    local offered="/tmp/vt-check/$(basename "$next_package")" said
    head -c 64 /dev/urandom >"$1$offered.sig"
    if said="$(chroot "$1" /usr/libexec/vantorigo/vantorigo-update "$offered" 2>&1)"; then
        echo "package-check: root's helper installed a package with a false signature"
        exit 1
    fi
    rm -f "$1$offered.sig"
    echo "== root's helper refuses a false signature: $said"
    [ "$(chroot "$1" dpkg-query -W -f='${Version}' vantorigo)" = "$(dpkg-deb -f "$package" Version)" ] ||
        { echo "package-check: the installed build changed"; exit 1; }
}

# Upgrade to the next build, remove, purge: after each step the user's files are what they were.
user_files_stay() { # root
    local before after step
    before="$(home_sums "$1")"
    echo "== $(echo "$before" | wc -l) user files before the upgrade"
    for step in "install -y /tmp/vt-check/$(basename "$next_package")" "remove -y vantorigo" "purge -y vantorigo"; do
        DEBIAN_FRONTEND=noninteractive chroot "$1" apt-get $step >>"$out/package-check-apt.log"
        after="$(home_sums "$1")"
        if [ "$before" != "$after" ]; then
            echo "package-check: apt-get ${step%% *} changed the user's files:"
            diff <(echo "$before") <(echo "$after") | head -n 20
            exit 1
        fi
        echo "== apt-get ${step%% /tmp*}: every user file unchanged"
        if [ "${step%% *}" = install ]; then
            [ "$(chroot "$1" dpkg-query -W -f='${Version}' vantorigo)" = "$(dpkg-deb -f "$next_package" Version)" ] ||
                { echo "package-check: the upgrade did not install the next build"; exit 1; }
        fi
    done
    for left in /usr/libexec/vantorigo /etc/default/vantorigo /usr/bin/vantorigo /var/lib/vantorigo; do
        [ ! -e "$1$left" ] || { echo "package-check: $left is still there after the purge"; exit 1; }
    done
}

root="$out/check-root"
chroot_check() {
    rm -rf --one-file-system "$root"
    mkdir -p "$root"
    tar -C "$root" -xf "$base"
    # The tarball keeps the temporary folder's private mode on its root.
    chmod 755 "$root"
    # The downloaded packages are kept for the next run.
    mkdir -p "$out/check-apt-cache"
    mount --bind "$out/check-apt-cache" "$root/var/cache/apt/archives"
    mount -t proc proc "$root/proc"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
    trap 'for m in dev/pts dev proc var/cache/apt/archives; do umount -l "$root/$m"; done; rm -rf --one-file-system "$root"' EXIT
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # No service starts inside the chroot.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 755 "$root/usr/sbin/policy-rc.d"
    mkdir -p "$root/tmp/vt-check"
    cp "$package" "$next_package" "$root/tmp/vt-check/"
    cp "$VT_ROOT/scripts/lib/demo-session.sh" "$root/tmp/vt-check/"
    echo "== apt-get install $(basename "$package") in a fresh $suite chroot"
    chroot "$root" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y \
        "/tmp/vt-check/$(basename "$package")" >"$out/package-check-apt.log"
    grep -A100 "NEW packages will be installed" "$out/package-check-apt.log" | sed '/upgraded/q' | tail -n 4
    DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y -qq --no-install-recommends "${tools[@]}" >/dev/null
    chroot "$root" useradd -m scuola
    chmod 777 "$root/tmp/vt-check"
    try_installed "chroot $root runuser -u scuola -- env -i HOME=/home/scuola PATH=/usr/bin:/bin LANG=C.UTF-8"
    report "$root/tmp/vt-check"
    helper_refuses_unsigned "$root"
    user_files_stay "$root"
    echo "== checked in a $suite chroot in $(elapsed)"
}

if ! chroot_base; then
    echo "package-check: nessun chroot Debian disponibile (serve root, debootstrap e un mirror raggiungibile);" >&2
    echo "package-check: il pacchetto non si prova sulla macchina che lo ha creato" >&2
    exit 1
fi
chroot_check
