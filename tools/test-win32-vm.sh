#!/bin/bash
# Builds the 32-bit programs and runs their focused test set (tests/vm/run-set.sh)
# inside an emulated machine with 32-bit Wine: for hosts that run no 32-bit
# code, where nothing else ever executes the program users download.
#   tools/test-win32-vm.sh     build, boot, run the set; exit status is the set's
# Results come back into build/w32vm-out: results.txt (one line a step),
# each step's log, editor.png (the 32-bit editor's window), the machine's
# console. The machine's image is made once (about 5 minutes) and kept in
# build/w32vm (RPGITEM_VM_CACHE); RPGITEM_VM_TIMEOUT bounds a whole run (s).
set -euo pipefail
RPGITEM_ROOT=$(cd "$(dirname "$0")/.." && pwd)
root=$RPGITEM_ROOT
jobs=${RPGITEM_JOBS:-2}
out=${RPGITEM_VM_OUT:-$root/build/w32vm-out}
. "$root/tools/vm-image.sh"

"$root/tools/setup-debian.sh"
started=$(date +%s)

# The game server stand-in is the native build's Linux program: the
# machine runs the same Debian on the same architecture.
cmake -S "$root" -B "$root/build/native" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/native" -j"$jobs" --target fake_rcon_server
programs=(rpgitem-editor rpgitem window_tests skin_tests bridge_tests fake_javaw
          delivery_e2e_tests server_e2e_tests)
cmake -S "$root" -B "$root/build/win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$root/build/win32" -j"$jobs" --target "${programs[@]}"

vm_ensure_image

work=$(mktemp -d "${TMPDIR:-/tmp}/rpgitem-vm.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/disk/bin"
for exe in rpgitem-editor rpgitem window_tests skin_tests bridge_tests javaw delivery_e2e_tests server_e2e_tests; do
  cp "$root/build/win32/$exe.exe" "$work/disk/bin/"
done
cp "$root/build/native/fake_rcon_server" "$work/disk/bin/"
cp "$root/tests/vm/run-set.sh" "$work/disk/run-set.sh"
{ echo "$vm_job_preamble"; cat <<'EOF'
note "set starts"
cd /job/bin
OUT=$OUT bash /job/run-set.sh; status=$?
echo $status >$OUT/status
note "set ends with status $status"
EOF
} >"$work/disk/job.sh"
vm_make_disk "$work/disk" "$work/job.img" 768

boot_started=$(date +%s)
vm_log "booting the machine with the 32-bit set"
vm_boot "$work/job.img" "$work/console.log" snapshot "${RPGITEM_VM_TIMEOUT:-2400}" || vm_log "qemu ended with status $?"
run_seconds=$(vm_since "$boot_started")
rm -rf "$out"; mkdir -p "$out"
debugfs -R "rdump /out $work" "$work/job.img" >/dev/null 2>&1 || true
cp -a "$work/out/." "$out/" 2>/dev/null || true
cp "$work/console.log" "$out/"
cp "$vm_cache/build-times.txt" "$out/image-build-times.txt" 2>/dev/null || true

echo "== 32-bit set in the emulated machine: boot and run ${run_seconds} s, all $(vm_since "$started") s"
cat "$out/results.txt" 2>/dev/null || echo "(no results came back: see $out/console.log and $out/job.log)"
status=$(cat "$out/status" 2>/dev/null || echo 1)
if [ "$status" != 0 ]; then
  for log in "$out"/*.log; do
    name=$(basename "$log" .log)
    grep -q "^FAIL  $name " "$out/results.txt" 2>/dev/null || continue
    echo "---- $name (last lines)"; tail -n 40 "$log"
  done
fi
exit "$status"
