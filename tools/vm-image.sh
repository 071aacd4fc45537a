# Sourced by test-win32-vm.sh: the emulated machine that runs the 32-bit
# Windows program on a host whose kernel executes no i386 code. A Debian 12
# system with 32-bit Wine, Xvfb, the Chinese fonts and a zh_CN.UTF-8 locale
# (ANSI code page 936), booted by qemu-system-x86_64 under software emulation.
# Built once into $vm_cache (about 5 minutes, 4 GB); later runs boot it in
# about 10 s. Needs root (debootstrap, chroot).
# shellcheck shell=bash

vm_cache=${RPGITEM_VM_CACHE:-$RPGITEM_ROOT/build/w32vm}
vm_mem=${RPGITEM_VM_MEM:-3072}
vm_smp=${RPGITEM_VM_SMP:-2}
vm_rootfs=$vm_cache/rootfs
# Written into the cache with the image: a change here makes a new image.
vm_image_version=3

vm_log() { echo "[vm $(date +%T)] $*" >&2; }
vm_since() { echo $(($(date +%s) - $1)); }

# The host's Debian mirror (deb822 or one-line sources); $1: -v for the main
# archive, empty for the security one.
vm_host_mirror() {
  grep -hsE '^(URIs:|deb )' /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list /etc/apt/sources.list |
    grep $1 security | grep -oE 'https?://[^ ]+' | head -1 || true
}

vm_need_host_tools() {
  local missing=()
  command -v qemu-system-x86_64 >/dev/null || missing+=(qemu-system-x86)
  command -v debootstrap >/dev/null || missing+=(debootstrap)
  command -v debugfs >/dev/null || missing+=(e2fsprogs)
  [ ${#missing[@]} -eq 0 ] && return 0
  vm_log "installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# PID 1 of the machine: mounts the basics and the job disk (/dev/vdb on
# /job), runs /job/job.sh, powers off.
vm_write_init() {
  mkdir -p "$vm_rootfs/usr/local/sbin"
  cat >"$vm_rootfs/usr/local/sbin/rpgitem-vm-init" <<'EOF'
#!/bin/sh
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8
{ mount -t proc proc /proc; mount -t sysfs sysfs /sys; mount -t devtmpfs devtmpfs /dev
  mkdir -p /dev/pts /dev/shm; mount -t devpts devpts /dev/pts; mount -t tmpfs tmpfs /dev/shm
  mount -t tmpfs tmpfs /tmp; mount -t tmpfs tmpfs /run; mount -o remount,rw /; } 2>/dev/null
echo 1 >/proc/sys/kernel/sysrq; hostname w32vm; ip link set lo up 2>/dev/null || ifconfig lo up 2>/dev/null
mkdir -p /job; mount /dev/vdb /job && mkdir -p /job/out
echo "vm: init at uptime $(cut -d' ' -f1 /proc/uptime)"
if [ -f /job/job.sh ]; then bash /job/job.sh >/job/out/job.log 2>&1; fi
echo "vm: powering off at uptime $(cut -d' ' -f1 /proc/uptime)"
sync; umount /job; mount -o remount,ro /; sync
echo o >/proc/sysrq-trigger; sleep 30
EOF
  chmod +x "$vm_rootfs/usr/local/sbin/rpgitem-vm-init"
}

vm_build_rootfs() {
  local mirror security t
  mirror=${RPGITEM_VM_MIRROR:-$(vm_host_mirror -v)}; mirror=${mirror:-http://deb.debian.org/debian}
  security=${RPGITEM_VM_SECURITY_MIRROR-$(vm_host_mirror "")}
  t=$(date +%s); vm_log "debootstrap bookworm from $mirror"
  rm -rf "$vm_rootfs"
  unshare --mount --fork debootstrap --variant=minbase --arch=amd64 bookworm "$vm_rootfs" "$mirror" \
    >"$vm_cache/debootstrap.log" 2>&1
  echo "debootstrap $(vm_since "$t") s" >>"$vm_cache/build-times.txt"
  t=$(date +%s); vm_log "installing the kernel, 32-bit Wine, X and fonts into it"
  printf 'deb %s bookworm main\ndeb %s bookworm-updates main\n' "$mirror" "$mirror" >"$vm_rootfs/etc/apt/sources.list"
  [ -z "$security" ] || echo "deb $security bookworm-security main" >>"$vm_rootfs/etc/apt/sources.list"
  cp -L /etc/resolv.conf "$vm_rootfs/etc/resolv.conf" 2>/dev/null || true
  # An initramfs with the virtio and ext4 modules, whatever the host has.
  mkdir -p "$vm_rootfs/etc/initramfs-tools/conf.d"; echo MODULES=most >"$vm_rootfs/etc/initramfs-tools/conf.d/rpgitem"
  # A private mount namespace: the /proc and /dev mounts vanish with it.
  unshare --mount --fork sh -ec '
    r=$1; mount -t proc proc "$r/proc"; mount -t sysfs sysfs "$r/sys"; mount --rbind /dev "$r/dev"
    mount -t tmpfs tmpfs "$r/tmp"
    chroot "$r" sh -ec "
      export DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8
      dpkg --add-architecture i386
      apt-get update -qq
      apt-get install -y -qq --no-install-recommends linux-image-amd64 wine wine32:i386 fonts-wine \
        xvfb xauth x11-utils xdotool imagemagick procps iproute2 locales libstdc++6 \
        fonts-wqy-microhei fonts-wqy-zenhei fonts-arphic-ukai fonts-arphic-uming
      echo zh_CN.UTF-8 UTF-8 >/etc/locale.gen; locale-gen >/dev/null
      apt-get clean; rm -rf /var/lib/apt/lists/*"
  ' sh "$vm_rootfs" >"$vm_cache/packages.log" 2>&1
  echo "packages $(vm_since "$t") s" >>"$vm_cache/build-times.txt"
}

# An ext4 disk made from a folder with mkfs -d (no loop mount).
vm_make_disk() { # folder image spare-MiB
  local mb
  mb=$(($(du -sm "$1" | cut -f1) + $3))
  rm -f "$2"; mkfs.ext4 -q -F -L rpgitem -d "$1" "$2" "${mb}M"
}

# Boots base.img (a snapshot unless $3 is rw) with job disk $1; the serial
# console goes to $2. $4: longest run in seconds.
vm_boot() { # job.img console.log [rw] [timeout]
  local snapshot=on; [ "${3:-}" = rw ] && snapshot=off
  # smap=off: QEMU 7.2's TCG pops a 32-bit user-mode IRET frame with kernel
  # rights, so with SMAP the guest kernel faults on every i386 Wine process.
  timeout "${4:-3600}" qemu-system-x86_64 -accel tcg,thread=multi -cpu max,smap=off -smp "$vm_smp" -m "$vm_mem" \
    -nodefaults -no-reboot -display none -serial stdio -monitor none \
    -kernel "$vm_cache/vmlinuz" -initrd "$vm_cache/initrd.img" \
    -append "root=/dev/vda rw console=ttyS0 init=/usr/local/sbin/rpgitem-vm-init panic=1 loglevel=4" \
    -drive "file=$vm_cache/base.img,if=virtio,format=raw,snapshot=$snapshot" \
    -drive "file=$1,if=virtio,format=raw" </dev/null >"$2" 2>&1
}

# The start of every job script inside the machine: an Xvfb display and the
# 32-bit Wine prefix, on a Chinese locale.
vm_job_preamble='
up() { cut -d" " -f1 /proc/uptime; }
# A minimal system has no hosts file: the tests reach servers as localhost.
printf "127.0.0.1 localhost\n::1 localhost ip6-localhost\n" >/etc/hosts
grep -qs "^hosts:" /etc/nsswitch.conf || echo "hosts: files dns" >>/etc/nsswitch.conf
OUT=/job/out
note() { echo "[$(up)] $*" >>$OUT/run.log; }
export DISPLAY=:0 WINEARCH=win32 WINEPREFIX=/root/.wine WINEDEBUG=${WINEDEBUG:--all}
# No debugger: a program that crashes ends at once instead of waiting for one.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winedbg.exe=d" LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export PATH=/usr/lib/wine:$PATH
Xvfb :0 -screen 0 1280x800x24 -nolisten tcp -ac >/dev/null 2>&1 &
for i in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done
note "Xvfb up"
'

# One boot that makes the prefix inside the image: the same fonts and
# registry settings as the host's test prefix (tools/wine-env.sh).
vm_make_prefix() {
  local job t
  t=$(date +%s); vm_log "first boot: the Wine prefix"
  job=$(mktemp -d "$vm_cache/prepare.XXXXXX")
  mkdir -p "$job/tools"
  cp "$RPGITEM_ROOT/tools/wine-env.sh" "$job/tools/"
  { echo "$vm_job_preamble"; cat <<'EOF'
note "wineboot"
wine wineboot -i </dev/null >$OUT/wineboot.log 2>&1; rc=$?; note "wineboot exit $rc"
wineserver -w
mkdir -p $WINEPREFIX/drive_c/windows/Fonts
cp -n /usr/share/wine/fonts/*.ttf $WINEPREFIX/drive_c/windows/Fonts/ 2>/dev/null
RPGITEM_WINEPREFIX=/root/.wine . /job/tools/wine-env.sh
write_prefix_registry; note "registry written"
wineserver -w
[ $rc = 0 ] && [ -f $WINEPREFIX/drive_c/windows/system32/kernel32.dll ] && touch $OUT/prefix-ok
EOF
  } >"$job/job.sh"
  vm_make_disk "$job" "$vm_cache/prepare.img" 256
  vm_boot "$vm_cache/prepare.img" "$vm_cache/prepare-console.log" rw 1800 || true
  rm -rf "$vm_cache/prepare-out"; mkdir -p "$vm_cache/prepare-out"
  debugfs -R "rdump /out $vm_cache/prepare-out" "$vm_cache/prepare.img" >/dev/null 2>&1 || true
  rm -rf "$job" "$vm_cache/prepare.img"
  echo "first boot and prefix $(vm_since "$t") s" >>"$vm_cache/build-times.txt"
  [ -f "$vm_cache/prepare-out/out/prefix-ok" ] || { vm_log "no prefix: see $vm_cache/prepare-console.log"; return 1; }
}

# Makes the image unless the cache holds this version of it.
vm_ensure_image() {
  local t mb
  mkdir -p "$vm_cache"
  [ "$(cat "$vm_cache/.image-version" 2>/dev/null)" = "$vm_image_version" ] && return 0
  vm_need_host_tools
  t=$(date +%s)
  rm -f "$vm_cache/.image-version" "$vm_cache/build-times.txt"
  vm_build_rootfs
  vm_write_init
  cp -L "$vm_rootfs/vmlinuz" "$vm_cache/vmlinuz"; cp -L "$vm_rootfs/initrd.img" "$vm_cache/initrd.img"
  mb=$(($(du -sm "$vm_rootfs" | cut -f1) + 1536))
  rm -f "$vm_cache/base.img"; mkfs.ext4 -q -F -L rpgitem-root -d "$vm_rootfs" "$vm_cache/base.img" "${mb}M"
  rm -rf "$vm_rootfs"
  vm_make_prefix
  echo "whole image $(vm_since "$t") s" >>"$vm_cache/build-times.txt"
  echo "$vm_image_version" >"$vm_cache/.image-version"
  vm_log "image ready: $(tr '\n' ';' <"$vm_cache/build-times.txt")"
}
