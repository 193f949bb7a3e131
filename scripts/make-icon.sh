#!/usr/bin/env bash
# Makes the program icon (dist/pawmark.png, 128 x 128) from the interface atlas: the paw mark on the
# round button. Run again after the atlas changes; the output is committed.
set -euo pipefail
cd "$(dirname "$0")/.."
atlas=assets/Resources/Atlases/Common.png
im=/usr/bin/convert-im6.q16
# Sprite rectangles are pixels from the atlas's top left (Common.atlas.json).
"$im" "$atlas" -crop 80x80+2+402 +repage -resize 128x128 \
  \( "$atlas" -crop 64x64+206+638 +repage -resize 84x84 \) -gravity center -composite \
  -strip dist/pawmark.png
