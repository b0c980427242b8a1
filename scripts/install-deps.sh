#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, only those that are missing:
# scdoc converts the man pages; man-db, lintian and appstream check the package; debootstrap
# makes the scratch system of scripts/try-package-install.sh; gcc-m68k-linux-gnu builds the C
# twins of the benchmark kernels.
set -euo pipefail
packages=(cmake g++ make libgtest-dev qt6-base-dev libgl-dev libqscintilla2-qt6-dev mame
          binutils-m68k-linux-gnu gcc-m68k-linux-gnu xvfb xauth zlib1g-dev openbox clang libclang-rt-14-dev
          libpng-dev
          scdoc man-db lintian appstream debootstrap)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  echo "Installing: ${missing[*]}"
  $sudo_cmd apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
