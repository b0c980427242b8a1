#!/usr/bin/env bash
# Installs a built package on a clean Debian system and builds an installed example there:
#   bash scripts/try-package-install.sh build/tarnwick_VERSION_amd64.deb [FOLDER]
# debootstrap makes a minimal system of this machine's Debian release in FOLDER (by default a new
# folder under $TMPDIR, removed at the end), from the mirror this machine's apt uses. Inside it,
# apt installs the package's dependencies, `dpkg -i` the package, and a plain user runs
# `tarnwick build` on the installed guessing game. Needs root (debootstrap, chroot, mount).
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 PACKAGE.deb [FOLDER]" >&2; exit 2; }
package=$(realpath "$1")
own_root=0
if [ $# -ge 2 ]; then
  root=$(realpath "$2")
else
  root=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-root-XXXXXX")
  own_root=1
fi
chmod 0755 "$root"  # the system's / : the plain user must be able to enter it
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1 || true)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list 2>/dev/null || true)

cleanup() {
  mountpoint -q "$root/proc" && umount "$root/proc"
  [ "$own_root" = 1 ] && rm -rf --one-file-system "$root"
  return 0
}
trap cleanup EXIT

echo "== debootstrap $suite into $root"
debootstrap --variant=minbase "$suite" "$root" ${mirror:+"$mirror"} >"$root.debootstrap.log" 2>&1 ||
  { tail -n 20 "$root.debootstrap.log"; exit 1; }
rm -f "$root.debootstrap.log"
mount -t proc proc "$root/proc"  # tarnwick finds the assembler beside itself through /proc/self/exe

echo "== the package's dependencies"
depends=$(dpkg-deb --field "$package" Depends | sed -e 's/([^)]*)//g' -e 's/|[^,]*//g' -e 's/,/ /g')
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $depends >/dev/null

echo "== dpkg -i $(basename "$package")"
cp "$package" "$root/tmp/tarnwick.deb"
chroot "$root" dpkg -i /tmp/tarnwick.deb

echo "== tarnwick build of the installed example, as a plain user"
chroot "$root" useradd --create-home player
chroot "$root" su - player -c 'tarnwick --version && snasm68k --version && tarnwick-ide --version &&
  tarnwick build /usr/share/tarnwick/examples/guess.twk --output guess.bin && ls -l guess.bin'
echo "== installed and built"
