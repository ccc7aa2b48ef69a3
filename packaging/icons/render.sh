#!/usr/bin/env bash
# Renders the program's icon (resources/icons/tidewright.svg) into the PNG sizes of the hicolor
# theme beside this script; run it after the SVG changes and commit the result.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$here/../../resources/icons/tidewright.svg" -o "$here/tidewright-$size.png"
done
