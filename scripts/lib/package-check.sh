#!/usr/bin/env bash
# Installs a Vantorigo package with apt in a fresh Debian chroot and tries it as a school would:
# apt's defaults (recommended packages too) must pull every dependency; the installed launcher must
# start the real program (not in safe mode, from the package's read-only files) on a demo tree
# under a virtual display with no sound server and no stand-in sound output, where the teacher
# switches on the start at login (a valid autostart entry naming the launcher) and a student logs
# in (scripts/lib/package-check-session.sh). Then the next build, offered by the demo's update
# site (tools/vt-update-server) and fetched over HTTPS as the user, is verified and installed by
# root's update helper, which must refuse, installing nothing, a false signature, a signature of
# another package, a signed package of another name and a build not newer than the installed
# one; the package is then removed and purged, and after each step every file in the user's home
# must be byte for byte what it was.
#
#   scripts/lib/package-check.sh PACKAGE NEXT_PACKAGE    (scripts/package --check runs it)
#
# The package trusts the maker's key, whose private half signs only the maker's builds; the demo's
# site signs with the demo key. So in the chroot, and only there, the root-owned key file the
# package installed is replaced by the demo's public key before the helper runs (again after the
# upgrade, which puts the maker's key back); the check says so each time.
#
# The chroot is made with debootstrap from the mirror apt already uses (its base is kept as a
# tarball beside the package for the next run). It needs root; where no chroot can be made the
# check stops: a package is never tried on the machine that built it. The run's log lines and
# pictures of the options window and the student's menu are left beside the package.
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
tools=(xvfb xauth xdotool x11-utils imagemagick desktop-file-utils curl)

# The demo's update site, built by this check in the development build.
update_server="$VT_BUILD/tools/vt-update-server/vt-update-server"

elapsed() { echo "$(($(date +%s) - started)) s"; }

report() { # shared folder
    cp "$1"/package-check-{login,options,menu}.png "$1/package-check.log" "$out/"
    echo "== the installed program's log"
    grep -E "START|End start application|autorun|Check/Read/Open files allievo|Modalità protetta" "$out/package-check.log" |
        head -n 20
    echo "== pictures: $out/package-check-login.png, $out/package-check-options.png, $out/package-check-menu.png"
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

# The chroot's root-owned key file of the update helper holds the demo's public key: see the head
# of this file.
trust_demo_key() { # root
    local key="$1/usr/share/vantorigo/update-key"
    [ -f "$key" ] || { echo "package-check: the package installed no key $key"; exit 1; }
    tr -d '[:space:]' <"$VT_ROOT/tools/vt-update-server/demo-signing-public.hex" >"$key"
    echo >>"$key"
    chown root:root "$key"
    chmod 644 "$key"
    echo "== /usr/share/vantorigo/update-key replaced by the demo's public key in the chroot (the check's builds are signed by the demo's update site, not by the maker)"
}

installed_version() { chroot "$1" dpkg-query -W -f='${Version}' vantorigo; }

# The demo's update site offers PACKAGE, signed with the demo key; the user "scuola" fetches it and
# its signature over HTTPS, trusting the demo certificate only, into /tmp/vt-check/FOLDER, as the
# program downloads an update into a folder of the user's.
fetch_offer() { # root, package, folder
    local site url file pid fetched=1
    site="$(mktemp -d)"
    "$update_server" "$1/usr/libexec/vantorigo/Vantorigo" "$site" 0 "$2" >"$site/urls.txt" 2>"$site/err.txt" &
    pid=$!
    for _ in $(seq 1 300); do
        [ -s "$site/urls.txt" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    url="$(sed -n 2p "$site/urls.txt")"
    if [ -z "$url" ]; then
        cat "$site/err.txt"
        fetched=
    else
        chroot "$1" runuser -u scuola -- mkdir -p "/tmp/vt-check/$3"
        for file in "$url" "$url.sig"; do
            chroot "$1" runuser -u scuola -- curl -fsS --max-time 600 --cacert /tmp/vt-check/demo-cert.pem \
                -o "/tmp/vt-check/$3/${file##*/}" "$file" || fetched=
        done
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf "$site"
    [ -n "$fetched" ] || { echo "package-check: $(basename "$2") not fetched from the demo's update site"; exit 1; }
    echo "== the update site offers $(basename "$2"): fetched into /tmp/vt-check/$3"
}

# Root's helper refuses the package offered at PATH (in the chroot) for the reason given, and the
# installed build stays.
helper_refuses() { # root, path, what the refusal says, what is offered
    local before said
    before="$(installed_version "$1")"
    if said="$(chroot "$1" /usr/libexec/vantorigo/vantorigo-update "$2" 2>&1)"; then
        echo "package-check: root's helper installed $4"
        exit 1
    fi
    case "$said" in
    *"$3"*) ;;
    *)
        echo "package-check: root's helper refused $4, but not because \"$3\": $said"
        exit 1
        ;;
    esac
    [ "$(installed_version "$1")" = "$before" ] || { echo "package-check: $4 changed the installed build"; exit 1; }
    echo "== root's helper refuses $4: $(echo "$said" | tail -n 1)"
}

# A package of another name under the name of the program's next build.
foreign_package() { # folder
    local version arch
    version="$(dpkg-deb -f "$next_package" Version)"
    arch="$(dpkg-deb -f "$next_package" Architecture)"
    mkdir -p "$1/root/DEBIAN"
    printf 'Package: altro\nVersion: %s\nArchitecture: %s\nMaintainer: Vantorigo <supporto@vantorigo.it>\nDescription: a package that is not Vantorigo\n' \
        "$version" "$arch" >"$1/root/DEBIAN/control"
    dpkg-deb --root-owner-group -b "$1/root" "$1/vantorigo_${version}_${arch}.deb" >/dev/null
    echo "$1/vantorigo_${version}_${arch}.deb"
}

# The school's files in the user's home stay what they were.
user_files_unchanged() { # root, what was done, sums before
    local after
    after="$(home_sums "$1")"
    if [ "$3" != "$after" ]; then
        echo "package-check: $2 changed the user's files:"
        diff <(echo "$3") <(echo "$after") | head -n 20
        exit 1
    fi
    echo "== $2: every user file unchanged"
}

# The next build through root's helper, after the packages it must refuse; then the current build,
# now older, refused; then remove and purge. The user's files stay through all of it.
update_remove_purge() { # root
    local before current next shared=/tmp/vt-check foreign step
    current="$(basename "$package")"
    next="$(basename "$next_package")"
    before="$(home_sums "$1")"
    echo "== $(echo "$before" | wc -l) user files before the update"
    trust_demo_key "$1"
    fetch_offer "$1" "$package" offered-current
    fetch_offer "$1" "$next_package" offered-next
    foreign="$(foreign_package "$(mktemp -d)")"
    fetch_offer "$1" "$foreign" offered-foreign
    rm -rf "$(dirname "$foreign")"

    mkdir -p "$1$shared/false" "$1$shared/swapped"
    cp "$1$shared/offered-next/$next" "$1$shared/false/"
    head -c 64 /dev/urandom >"$1$shared/false/$next.sig"
    helper_refuses "$1" "$shared/false/$next" "firma non valida" "the next build with a false signature"
    cp "$1$shared/offered-next/$next" "$1$shared/swapped/"
    cp "$1$shared/offered-current/$current.sig" "$1$shared/swapped/$next.sig"
    helper_refuses "$1" "$shared/swapped/$next" "firma non valida" "the next build with the signature of the current one"
    helper_refuses "$1" "$shared/offered-foreign/$next" "non vantorigo" "a signed package \"altro\" named as the next build"
    helper_refuses "$1" "$shared/offered-current/$current" "non è più recente" "the installed build again"

    chroot "$1" /usr/libexec/vantorigo/vantorigo-update "$shared/offered-next/$next" >>"$out/package-check-apt.log" 2>&1 ||
        { tail -n 20 "$out/package-check-apt.log"; echo "package-check: root's helper did not install the next build"; exit 1; }
    [ "$(installed_version "$1")" = "$(dpkg-deb -f "$next_package" Version)" ] ||
        { echo "package-check: root's helper did not install the next build"; exit 1; }
    [ -z "$(ls -A "$1/var/lib/vantorigo/updates")" ] || { echo "package-check: root's helper left its copy"; exit 1; }
    echo "== root's helper verified and installed $next"
    user_files_unchanged "$1" "the update" "$before"

    trust_demo_key "$1"
    helper_refuses "$1" "$shared/offered-current/$current" "non è più recente" "the older build $current"

    for step in remove purge; do
        DEBIAN_FRONTEND=noninteractive chroot "$1" apt-get "$step" -y vantorigo >>"$out/package-check-apt.log"
        user_files_unchanged "$1" "apt-get $step" "$before"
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
    cp "$package" "$root/tmp/vt-check/"
    cp "$VT_ROOT/scripts/lib/demo-session.sh" "$VT_ROOT/scripts/lib/package-check-session.sh" \
        "$VT_ROOT/tools/vt-update-server/demo-cert.pem" "$root/tmp/vt-check/"
    echo "== apt-get install $(basename "$package") in a fresh $suite chroot"
    chroot "$root" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y \
        "/tmp/vt-check/$(basename "$package")" >"$out/package-check-apt.log"
    grep -A100 "NEW packages will be installed" "$out/package-check-apt.log" | sed '/upgraded/q' | tail -n 4
    DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y -qq --no-install-recommends "${tools[@]}" >/dev/null
    chroot "$root" useradd -m scuola
    chmod 777 "$root/tmp/vt-check"
    chroot "$root" runuser -u scuola -- env -i HOME=/home/scuola PATH=/usr/bin:/bin LANG=C.UTF-8 \
        /tmp/vt-check/package-check-session.sh
    report "$root/tmp/vt-check"
    update_remove_purge "$root"
    echo "== checked in a $suite chroot in $(elapsed)"
}

if ! chroot_base; then
    echo "package-check: nessun chroot Debian disponibile (serve root, debootstrap e un mirror raggiungibile);" >&2
    echo "package-check: il pacchetto non si prova sulla macchina che lo ha creato" >&2
    exit 1
fi
echo "== the demo's update site: vt-update-server in $VT_BUILD"
vt_configure Debug "${VT_SHARED_OPTIONS[@]}" >"$out/vt-update-server-build.log" 2>&1
if ! cmake --build "$VT_BUILD" --parallel 3 --target vt-update-server >>"$out/vt-update-server-build.log" 2>&1; then
    tail -n 20 "$out/vt-update-server-build.log"
    echo "package-check: vt-update-server not built (see $out/vt-update-server-build.log)"
    exit 1
fi
chroot_check
