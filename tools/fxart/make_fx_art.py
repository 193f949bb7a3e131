#!/usr/bin/python3
"""Draws the particle textures of the game's effects with cairo.

Shapes are white (or softly shaded) so that a particle's colour tints them; the hungry mark and the
fish are drawn in colour because they are shown as they are. Output: assets/Resources/FX/Textures/.
Run through scripts/make-fx-art.sh.
"""

import math
import os
import sys

import cairo

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Resources", "FX", "Textures")
BROWN = (81 / 255, 52 / 255, 44 / 255)


def canvas(size):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    return surface, cairo.Context(surface)


def glow(cr, cx, cy, r, alpha=1.0):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    g.add_color_stop_rgba(0, 1, 1, 1, alpha)
    g.add_color_stop_rgba(0.4, 1, 1, 1, alpha * 0.45)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    cr.set_source(g)
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    cr.fill()


def heart(cr, cx, cy, s):
    cr.move_to(cx, cy + s * 0.42)
    cr.curve_to(cx - s * 0.62, cy - s * 0.02, cx - s * 0.5, cy - s * 0.58, cx, cy - s * 0.26)
    cr.curve_to(cx + s * 0.5, cy - s * 0.58, cx + s * 0.62, cy - s * 0.02, cx, cy + s * 0.42)
    cr.close_path()


def star(cr, cx, cy, outer, inner, points):
    for i in range(points * 2):
        a = math.pi * i / points - math.pi / 2
        r = outer if i % 2 == 0 else inner
        cr.line_to(cx + math.cos(a) * r, cy + math.sin(a) * r)
    cr.close_path()


def soft_dot(path):
    s, cr = canvas(64)
    glow(cr, 32, 32, 31)
    s.write_to_png(path)


def sparkle(path):
    s, cr = canvas(128)
    glow(cr, 64, 64, 40, 0.7)
    # A four-point twinkle: two thin diamonds crossed.
    for angle in (0, math.pi / 2):
        cr.save()
        cr.translate(64, 64)
        cr.rotate(angle)
        cr.move_to(0, -60)
        cr.curve_to(6, -10, 6, -10, 60, 0)
        cr.curve_to(6, 10, 6, 10, 0, 60)
        cr.curve_to(-6, 10, -6, 10, -60, 0)
        cr.curve_to(-6, -10, -6, -10, 0, -60)
        cr.close_path()
        cr.restore()
        cr.set_source_rgba(1, 1, 1, 1)
        cr.fill()
    s.write_to_png(path)


def heart_texture(path):
    s, cr = canvas(128)
    heart(cr, 64, 70, 118)
    g = cairo.RadialGradient(48, 44, 4, 64, 64, 70)
    g.add_color_stop_rgb(0, 1, 1, 1)
    g.add_color_stop_rgb(1, 0.86, 0.86, 0.86)
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_source_rgba(1, 1, 1, 1)
    cr.set_line_width(3)
    cr.stroke()
    cr.arc(44, 46, 9, 0, 2 * math.pi)
    cr.set_source_rgba(1, 1, 1, 1)
    cr.fill()
    s.write_to_png(path)


def star_texture(path):
    s, cr = canvas(128)
    glow(cr, 64, 64, 62, 0.45)
    star(cr, 64, 66, 48, 22, 5)
    cr.set_source_rgba(1, 1, 1, 1)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_line_width(10)
    cr.stroke_preserve()
    cr.fill()
    s.write_to_png(path)


def ring(path):
    s, cr = canvas(128)
    for width, alpha in ((14, 0.35), (7, 1.0)):
        cr.arc(64, 64, 52, 0, 2 * math.pi)
        cr.set_source_rgba(1, 1, 1, alpha)
        cr.set_line_width(width)
        cr.stroke()
    s.write_to_png(path)


def confetti(path):
    # A 2 x 2 sheet: ribbon, dot, star and square, each in its own pastel.
    s, cr = canvas(128)
    colours = [(0.96, 0.58, 0.64), (0.99, 0.8, 0.3), (0.55, 0.78, 0.92), (0.52, 0.8, 0.66)]
    for i, c in enumerate(colours):
        ox, oy = (i % 2) * 64, (i // 2) * 64
        cr.set_source_rgb(*c)
        if i == 0:
            cr.save()
            cr.translate(ox + 32, oy + 32)
            cr.rotate(0.5)
            cr.rectangle(-22, -8, 44, 16)
            cr.restore()
        elif i == 1:
            cr.arc(ox + 32, oy + 32, 16, 0, 2 * math.pi)
        elif i == 2:
            star(cr, ox + 32, oy + 33, 24, 11, 5)
        else:
            cr.save()
            cr.translate(ox + 32, oy + 32)
            cr.rotate(0.8)
            cr.rectangle(-14, -14, 28, 28)
            cr.restore()
        cr.fill()
    s.write_to_png(path)


def hungry_mark(path):
    # An empty bowl with a fish bone over it: the cat wants food.
    s, cr = canvas(128)
    cr.arc(64, 64, 60, 0, 2 * math.pi)
    cr.set_source_rgba(1, 1, 1, 0.92)
    cr.fill_preserve()
    cr.set_source_rgb(*BROWN)
    cr.set_line_width(4)
    cr.stroke()
    cr.move_to(24, 74)
    cr.curve_to(28, 104, 100, 104, 104, 74)
    cr.close_path()
    cr.set_source_rgb(0.96, 0.62, 0.36)
    cr.fill_preserve()
    cr.set_source_rgb(*BROWN)
    cr.set_line_width(4)
    cr.stroke()
    # The fish bone: a spine, ribs, a head and a tail.
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.move_to(36, 50)
    cr.line_to(88, 50)
    for x in (48, 58, 68, 78):
        cr.move_to(x, 40)
        cr.line_to(x, 60)
    cr.stroke()
    cr.arc(94, 50, 8, 0, 2 * math.pi)
    cr.stroke()
    cr.move_to(36, 50)
    cr.line_to(26, 40)
    cr.move_to(36, 50)
    cr.line_to(26, 60)
    cr.stroke()
    s.write_to_png(path)


def crumb(path):
    s, cr = canvas(32)
    cr.arc(16, 16, 11, 0, 2 * math.pi)
    cr.set_source_rgb(0.72, 0.5, 0.32)
    cr.fill()
    cr.arc(13, 13, 4, 0, 2 * math.pi)
    cr.set_source_rgba(1, 1, 1, 0.5)
    cr.fill()
    s.write_to_png(path)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in (
        ("SoftDot", soft_dot),
        ("Sparkle", sparkle),
        ("Heart", heart_texture),
        ("Star", star_texture),
        ("Ring", ring),
        ("Confetti", confetti),
        ("Hungry", hungry_mark),
        ("Crumb", crumb),
    ):
        draw(os.path.join(OUT, name + ".png"))
    print("fx textures written to", OUT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
