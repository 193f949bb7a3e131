"""PNG encoding of numpy images (rows from the top), without image libraries."""

import struct
import zlib

import numpy as np


def encode(image):
    """image: (h, w, 4) or (h, w, 3) floats in 0..1 or uint8. Returns PNG bytes (RGBA or RGB)."""
    a = np.asarray(image)
    if a.dtype != np.uint8:
        a = np.clip(np.round(a * 255.0), 0, 255).astype(np.uint8)
    h, w, c = a.shape
    color_type = {3: 2, 4: 6}[c]
    raw = b"".join(b"\x00" + a[y].tobytes() for y in range(h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, color_type, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write(path, image):
    with open(path, "wb") as f:
        f.write(encode(image))
