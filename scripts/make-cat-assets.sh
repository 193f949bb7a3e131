#!/usr/bin/env bash
# Regenerates every cat asset under assets/Resources: the four fur models with their clips, the
# accessory models, the coat, pattern, eye and accessory textures, the cat animator controller, and
# the preview contact sheet docs/cats-preview.png. The game and CI never need these tools; this
# script installs them with apt-get when they are missing (blender, python3-numpy, imagemagick,
# xvfb).
#
#   scripts/make-cat-assets.sh            # everything
#   scripts/make-cat-assets.sh --no-preview
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
res="$here/assets/Resources"
gen="$here/tools/catgen"
preview=1
[[ "${1:-}" == "--no-preview" ]] && preview=0

need=()
command -v blender >/dev/null || need+=(blender)
/usr/bin/python3 -c "import numpy" 2>/dev/null || need+=(python3-numpy)
command -v montage >/dev/null || need+=(imagemagick)
command -v xvfb-run >/dev/null || need+=(xvfb)
if ((${#need[@]})); then
  echo "make-cat-assets: installing ${need[*]}"
  sudo_cmd=""
  [[ "$(id -u)" != 0 ]] && sudo_cmd="sudo"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y "${need[@]}"
fi

/usr/bin/python3 "$gen/make_textures.py" "$res"
/usr/bin/python3 "$gen/make_accessories.py" "$res"
/usr/bin/python3 "$gen/make_controller.py" "$res"
blender -b --factory-startup --python "$gen/build_models.py" -- "$res/Prefabs/Characters" 2>&1 \
  | grep -E '^catgen|Error' || { echo "make-cat-assets: model build failed" >&2; exit 1; }
if ((preview)); then
  mkdir -p "$here/docs"
  tmp="$(mktemp -d)"
  trap 'rm -rf "$tmp"' EXIT
  # The sheet at full size, then the same cats at the 72 x 128 of a list thumbnail below it.
  /usr/bin/python3 -c "import json, sys; s = json.load(open(sys.argv[1])); s['size'] = [72, 128]; \
json.dump(s, open(sys.argv[2], 'w'))" "$gen/preview-sheet.json" "$tmp/small.json"
  for sheet in "$gen/preview-sheet.json:$tmp/large.png" "$tmp/small.json:$tmp/small.png"; do
    xvfb-run -a blender -b --factory-startup --python "$gen/preview.py" -- \
      "$res" "${sheet#*:}" "${sheet%%:*}" 2>&1 | grep -E '^catgen|Error' || true
  done
  convert "$tmp/large.png" "$tmp/small.png" -background '#f4e8dc' -gravity center -append \
    "$here/docs/cats-preview.png"
fi
echo "make-cat-assets: done"
