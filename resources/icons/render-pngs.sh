#!/usr/bin/env bash
# Renders lumiframe.svg into the PNG sizes the desktop's icon theme looks for.
# The PNGs are kept in the repository; run this after changing the SVG
# (needs rsvg-convert, Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" lumiframe.svg -o "hicolor/${size}x${size}/apps/lumiframe.png"
done
