# A school's network share on this one machine, for scripts/lan-check: Samba's own server (smbd,
# run as root, bound to one loopback address of its own) shares a data tree, and a FUSE SMB client
# (smbnetfs, no kernel module) mounts it where the client stations look for it. Source it after
# scripts/env.sh:
#   lan_share_start TREE WORK GROUP  shares TREE as "Varisten" on the address $LAN_ADDRESS (chosen
#                                    free in 127.0.0.0/8), with its state, logs and configuration
#                                    in WORK/samba; the tree and all a station creates on the share
#                                    belong to GROUP, mode 0660 (folders 2770); sets LAN_SHARE_CONF
#   lan_share_stop                   stops the server by its pid (the network cut), waits until
#                                    its address takes no connection
#   lan_share_resume                 starts it again on the same configuration
#   lan_share_mount MOUNT            mounts the server at MOUNT; the share is then the folder
#                                    MOUNT/$LAN_ADDRESS/Varisten ($LAN_SHARE_ROOT)
#   lan_share_unmount                unmounts it and ends the client
#   lan_share_cleanup                both, whatever state they are in (for an EXIT trap)
# The configuration is the one the README gives a school's technician, with the private folders
# a server of its own needs besides.
# shellcheck shell=bash

LAN_SHARE_PID=
LAN_MOUNT=
LAN_MOUNT_PID=

# A loopback address no other server listens on at port 445, so that two checks may run at once.
lan_share_pick_address() {
    local n
    for n in $(shuf -i 20-250 -n 40); do
        if ! ss -ltn "( sport = :445 )" 2>/dev/null | grep -q "127\.0\.$n\.7:445"; then
            echo "127.0.$n.7"
            return 0
        fi
    done
    return 1
}

lan_share_start() { # tree, work folder, group
    local tree="$1" samba="$2/samba" group="$3"
    mkdir -p "$samba"/{priv,lock,state,cache,run,log}
    LAN_ADDRESS="$(lan_share_pick_address)" || { echo "No free loopback address for the share." >&2; return 1; }
    LAN_SHARE_CONF="$samba/smb.conf"
    # The school's data group: whatever a station creates on the share belongs to it and is
    # readable and writable by the group only, as the server's own files are.
    chgrp -R "$group" "$tree"
    chmod -R g+rwX,o-rwx "$tree"
    find "$tree" -type d -exec chmod g+s {} +
    cat >"$LAN_SHARE_CONF" <<EOF
[global]
  workgroup = SCUOLA
  server role = standalone server
  map to guest = Bad User
  server min protocol = SMB2
  disable netbios = yes
  smb ports = 445
  interfaces = $LAN_ADDRESS/8
  bind interfaces only = yes
  private dir = $samba/priv
  lock directory = $samba/lock
  state directory = $samba/state
  cache directory = $samba/cache
  pid directory = $samba/run
  ncalrpc dir = $samba/run/ncalrpc
  log file = $samba/log/%m.log
[Varisten]
  path = $tree
  read only = no
  guest ok = yes
  force user = root
  force group = $group
  create mask = 0660
  force create mode = 0660
  directory mask = 2770
  force directory mode = 2770
  map archive = no
  strict sync = yes
EOF
    lan_share_resume
}

lan_share_resume() {
    local samba
    samba="$(dirname "$LAN_SHARE_CONF")"
    rm -f "$samba/run/smbd.pid"
    # A session of its own: on its way out the server signals its whole process group.
    setsid smbd -s "$LAN_SHARE_CONF" -D --no-process-group
    for _ in $(seq 1 200); do
        if [ -s "$samba/run/smbd.pid" ] && ss -ltn "( sport = :445 )" | grep -q "$LAN_ADDRESS:445"; then
            LAN_SHARE_PID="$(cat "$samba/run/smbd.pid")"
            return 0
        fi
        sleep 0.05
    done
    echo "smbd did not start; see $samba/log" >&2
    return 1
}

lan_share_stop() {
    [ -n "$LAN_SHARE_PID" ] || return 0
    # The server ends the processes of its connections with itself.
    kill -TERM "$LAN_SHARE_PID" 2>/dev/null || true
    for _ in $(seq 1 200); do
        kill -0 "$LAN_SHARE_PID" 2>/dev/null || break
        sleep 0.05
    done
    for _ in $(seq 1 200); do
        ss -tn state established "( sport = :445 )" 2>/dev/null | grep -q "$LAN_ADDRESS:445" || break
        sleep 0.05
    done
    LAN_SHARE_PID=
}

lan_share_mount() { # mount point
    LAN_MOUNT="$1"
    local home
    home="$(dirname "$LAN_SHARE_CONF")/client-home"
    mkdir -p "$LAN_MOUNT" "$home/.smb"
    printf 'show_$_shares "true"\nsmb_query_browsers "false"\nhost SERVER %s visible=true\n' "$LAN_ADDRESS" \
        >"$home/.smb/smbnetfs.conf"
    printf '[global]\n  client min protocol = SMB2\n' >"$home/.smb/smb.conf"
    chmod 600 "$home/.smb/smbnetfs.conf" "$home/.smb/smb.conf"
    # No attribute or name cached in the kernel: two stations must see each other's saves at once
    # (the students list's lock, a file replaced by another station).
    HOME="$home" smbnetfs "$LAN_MOUNT" -o allow_other,attr_timeout=0,entry_timeout=0,negative_timeout=0
    LAN_SHARE_ROOT="$LAN_MOUNT/$LAN_ADDRESS/Varisten"
    for _ in $(seq 1 200); do
        [ -d "$LAN_SHARE_ROOT/Allievi" ] && return 0
        sleep 0.05
    done
    echo "The share did not appear at $LAN_SHARE_ROOT" >&2
    return 1
}

lan_share_unmount() {
    [ -n "$LAN_MOUNT" ] || return 0
    umount "$LAN_MOUNT" 2>/dev/null || umount -l "$LAN_MOUNT" 2>/dev/null || true
    LAN_MOUNT=
}

lan_share_cleanup() {
    lan_share_unmount
    lan_share_stop
}
