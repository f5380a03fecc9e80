#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# and only those that are missing, so a second run costs a second.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev            # Qt Widgets, Qt Test; the JPEG reader plugin comes with it
  qt6-webengine-dev       # documents and the movie player, shown in a web view
  qt6-charts-dev          # the chart of exam scores in the study record
  libsqlcipher-dev        # the encrypted SQLite the bank is stored in
  zlib1g-dev              # movie headers, inflated a few kilobytes at a time
  sqlcipher               # the stock shell, used by the interoperability tests
  fonts-noto-cjk          # Chinese texts where the system has no 幼圆
  qt6-translations-l10n   # Qt's own dialogs (the file dialog of the export) in Chinese
  xvfb xauth              # a virtual display for screenshots and the desktop test
  openbox                 # the desktop test: a window manager that frames and stacks the windows
  xdotool x11-utils       # the desktop test: mouse and keys, window geometry and stacking
  dpkg-dev file           # cpack -G DEB: dependencies computed by dpkg-shlibdeps
  lintian                 # the package's own test of itself
  appstream desktop-file-utils  # validate the AppStream metadata and the menu entry
)

missing=()
# The movie player's scripts come through npm; any Node.js with npm will do.
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
