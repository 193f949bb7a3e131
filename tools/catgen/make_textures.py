"""Paints every coat, pattern, eye and accessory texture into the resource folder.

    python3 tools/catgen/make_textures.py RESOURCE_ROOT
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from catgen import png, textures  # noqa: E402


def main():
    root = sys.argv[1]
    out = {
        "base": os.path.join(root, "Characters", "Textures"),
        "pattern": os.path.join(root, "Characters", "Textures", "Pattern"),
        "eye": os.path.join(root, "Characters", "Textures", "Eye"),
        "acc": os.path.join(root, "Accessory", "Textures"),
    }
    for d in out.values():
        os.makedirs(d, exist_ok=True)
    for i in range(1, 11):
        png.write(os.path.join(out["base"], "pattern_%02d.png" % i), textures.base_image(i))
        png.write(os.path.join(out["pattern"], "pattern_%02d.png" % i), textures.pattern_image(i))
    for i in range(1, 9):
        png.write(os.path.join(out["eye"], "eye_%02d.png" % i), textures.eye_image(i))
    for i in range(1, 11):
        png.write(os.path.join(out["acc"], "acc_%02d.png" % i), textures.accessory_image(i))
    print("catgen: textures written under", root)


main()
