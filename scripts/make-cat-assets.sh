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
  xvfb-run -a blender -b --factory-startup --python "$gen/preview.py" -- \
    "$res" "$here/docs/cats-preview.png" "$gen/preview-sheet.json" 2>&1 | grep -E '^catgen|Error' || true
fi
echo "make-cat-assets: done"
