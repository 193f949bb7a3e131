#!/usr/bin/python3
"""Draws the frames and the chime of the splash clip (the studio mark shown at start-up).

A brown paw print pops in on cream, pad first and then its four toes one after another, the name
"Pawmark" rises in beneath it with a soft two-note chime, holds, and everything fades back to
cream. Writes <out>/frame-0000.png ... and <out>/chime.wav; make-splash.sh encodes them.

Usage: make_splash.py OUT_DIR
"""

import math
import os
import struct
import sys
import wave

import cairo

WIDTH, HEIGHT = 540, 960
FPS = 30
SECONDS = 2.6
FRAMES = int(FPS * SECONDS)

BROWN = (81 / 255, 52 / 255, 44 / 255)
CREAM = (1.0, 0.965, 0.91)
CREAM_DEEP = (0.975, 0.905, 0.8)
PINK = (0.93, 0.55, 0.6)
FONT = "NanumSquareRound"

SAMPLE_RATE = 44100


def clamp01(v):
    return max(0.0, min(1.0, v))


def ease_out_back(t, overshoot=1.9):
    t = clamp01(t) - 1.0
    return 1.0 + t * t * ((overshoot + 1.0) * t + overshoot)


def ease_out_cubic(t):
    t = clamp01(t) - 1.0
    return 1.0 + t * t * t


def phase(t, start, length):
    """0 before start, 1 after start + length, linear between."""
    return clamp01((t - start) / length)


def draw_background(cr):
    glow = cairo.RadialGradient(WIDTH / 2, HEIGHT * 0.45, 40, WIDTH / 2, HEIGHT * 0.45, HEIGHT * 0.7)
    glow.add_color_stop_rgb(0.0, *CREAM)
    glow.add_color_stop_rgb(1.0, *CREAM_DEEP)
    cr.set_source(glow)
    cr.paint()


def ellipse(cr, x, y, rx, ry, angle=0.0):
    cr.save()
    cr.translate(x, y)
    cr.rotate(angle)
    cr.scale(rx, ry)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()


def draw_pad(cr, cx, cy, s):
    """The main pad: a soft rounded triangle, wider at the bottom."""
    cr.save()
    cr.translate(cx, cy)
    cr.scale(s, s)
    cr.move_to(0, -62)
    cr.curve_to(38, -62, 92, 4, 86, 44)
    cr.curve_to(80, 82, 40, 74, 0, 70)
    cr.curve_to(-40, 74, -80, 82, -86, 44)
    cr.curve_to(-92, 4, -38, -62, 0, -62)
    cr.close_path()
    cr.restore()


def draw_paw(cr, t):
    cx, cy = WIDTH / 2, HEIGHT * 0.40
    cr.set_source_rgb(*BROWN)
    pad = ease_out_back(phase(t, 0.05, 0.45))
    if pad > 0:
        draw_pad(cr, cx, cy + 40, pad)
        cr.fill()
        # A pink bean inside the pad: the toon look of the game's cats.
        cr.set_source_rgb(*PINK)
        draw_pad(cr, cx, cy + 50, pad * 0.42)
        cr.fill()
        cr.set_source_rgb(*BROWN)
    toes = [(-92, -38, -0.45), (-36, -92, -0.15), (36, -92, 0.15), (92, -38, 0.45)]
    for i, (dx, dy, angle) in enumerate(toes):
        k = ease_out_back(phase(t, 0.3 + 0.09 * i, 0.35))
        if k <= 0:
            continue
        ellipse(cr, cx + dx, cy + dy, 30 * k, 40 * k, angle)
        cr.fill()


def draw_name(cr, t):
    k = ease_out_cubic(phase(t, 0.75, 0.55))
    if k <= 0:
        return
    cr.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    cr.set_font_size(92)
    ext = cr.text_extents("Pawmark")
    x = WIDTH / 2 - (ext.x_bearing + ext.width / 2)
    y = HEIGHT * 0.63 + 40 * (1 - k)
    cr.push_group()
    cr.move_to(x, y)
    cr.set_source_rgb(*BROWN)
    # Filled and traced with a round pen: heavier, softer letters than the font's own weight.
    cr.text_path("Pawmark")
    cr.fill_preserve()
    cr.set_line_width(5)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.stroke()
    # A small underline that draws itself from the middle out.
    line = ease_out_cubic(phase(t, 1.1, 0.45))
    if line > 0:
        half = 120 * line
        cr.set_line_width(7)
        cr.set_line_cap(cairo.LINE_CAP_ROUND)
        cr.move_to(WIDTH / 2 - half, y + 34)
        cr.line_to(WIDTH / 2 + half, y + 34)
        cr.stroke()
    cr.pop_group_to_source()
    cr.paint_with_alpha(k)


def draw_frame(t):
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, WIDTH, HEIGHT)
    cr = cairo.Context(surface)
    draw_background(cr)
    cr.push_group()
    draw_paw(cr, t)
    draw_name(cr, t)
    cr.pop_group_to_source()
    # The last 0.45 s fade back to the background, so the title scene follows softly.
    cr.paint_with_alpha(1.0 - phase(t, SECONDS - 0.45, 0.4))
    return surface


def chime_samples():
    """Two soft bell notes (E6 then B6) with a few inharmonic partials, decaying, in mono."""
    total = int(SAMPLE_RATE * SECONDS)
    out = [0.0] * total
    notes = [(0.78, 1318.5, 0.55), (0.98, 1975.5, 0.45)]
    partials = [(1.0, 1.0), (2.76, 0.28), (5.4, 0.12), (0.5, 0.18)]
    for start, freq, gain in notes:
        first = int(start * SAMPLE_RATE)
        for n in range(first, total):
            s = (n - first) / SAMPLE_RATE
            attack = min(1.0, s / 0.004)
            value = 0.0
            for ratio, amp in partials:
                value += amp * math.exp(-s * (2.2 + 1.4 * ratio)) * math.sin(2 * math.pi * freq * ratio * s)
            out[n] += gain * attack * value
    peak = max(abs(v) for v in out) or 1.0
    # The tail fades out with the picture.
    fade_from = int((SECONDS - 0.3) * SAMPLE_RATE)
    for n in range(fade_from, total):
        out[n] *= 1.0 - (n - fade_from) / (total - fade_from)
    return [v / peak * 0.5 for v in out]


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SAMPLE_RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in samples))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for i in range(FRAMES):
        draw_frame(i / FPS).write_to_png(os.path.join(out, "frame-%04d.png" % i))
    write_wav(os.path.join(out, "chime.wav"), chime_samples())


if __name__ == "__main__":
    main()
