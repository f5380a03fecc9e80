#!/usr/bin/env bash
# Redraws the PNG icons from the SVG after it changed (needs rsvg-convert,
# Debian package librsvg2-bin); the PNGs are kept in git, so builds need neither.
set -euo pipefail
cd "$(dirname "$0")"
for size in 48 128 256; do
  rsvg-convert -w "$size" -h "$size" org.qexam.qexam.svg -o "org.qexam.qexam-$size.png"
done
