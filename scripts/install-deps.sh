#!/usr/bin/env bash
# Installs, with apt-get, the Debian 12 packages Quorix needs to build, test and run,
# skipping those already present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-serialport-dev qt6-multimedia-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-svg-dev
  libcurl4-openssl-dev libsqlite3-dev sqlite3 libmariadb-dev
  libqrencode-dev libxlsxwriter-dev libzip-dev libpcre2-dev zlib1g-dev libxcb1-dev
  libgtest-dev libgmock-dev googletest
  qt6-image-formats-plugins poppler-utils zbar-tools fonts-liberation python3-openpyxl
  mariadb-server mariadb-client
  xvfb xauth desktop-file-utils
  fp-compiler lua5.4 python3
  python3-docx libreoffice-writer-nogui libreoffice-calc-nogui poppler-utils unzip openssl python3-aiosmtpd
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}" >&2
SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || true
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
