#!/usr/bin/python3
"""Draws the game's interface art with cairo and packs it into sprite atlases.

Every sprite is drawn in code at its size in design pixels (the interface is laid out at a design
height of 1280), so changing a colour or a radius here and running the script again regenerates the
whole set. Output: assets/Resources/Atlases/<Name>.png + <Name>.atlas.json, and the full-screen
textures under assets/Resources/Prefabs/Interface/Textures/.

Run through scripts/make-ui-art.sh (needs Debian's python3-cairo and fonts-nanum).
"""

import json
import math
import os
import sys

import cairo

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
RESOURCES = os.path.join(ROOT, "assets", "Resources")

# The palette: warm and soft around the label brown and the tab bar's light grey.
BROWN = (81 / 255, 52 / 255, 44 / 255)
BROWN_SOFT = (0.55, 0.39, 0.31)
CREAM = (1.0, 0.965, 0.91)
CREAM_DEEP = (0.965, 0.89, 0.78)
PAPER = (1.0, 0.992, 0.973)
GREY = (220 / 255, 220 / 255, 220 / 255)
GREY_DARK = (0.62, 0.6, 0.58)
ORANGE = (0.96, 0.62, 0.36)
ORANGE_DEEP = (0.86, 0.47, 0.24)
PINK = (0.96, 0.58, 0.64)
PINK_DEEP = (0.86, 0.42, 0.5)
MINT = (0.52, 0.8, 0.66)
MINT_DEEP = (0.33, 0.64, 0.5)
SKY = (0.55, 0.78, 0.92)
SKY_DEEP = (0.34, 0.6, 0.8)
GOLD = (0.99, 0.8, 0.3)
GOLD_DEEP = (0.85, 0.6, 0.14)
PURPLE = (0.7, 0.56, 0.88)
PURPLE_DEEP = (0.5, 0.36, 0.72)
WHITE = (1.0, 1.0, 1.0)

TITLE_FONT = "NanumSquareRound"


def lighter(c, k=0.35):
    return tuple(v + (1 - v) * k for v in c)


def darker(c, k=0.2):
    return tuple(v * (1 - k) for v in c)


# --- path helpers -------------------------------------------------------------------------------


def rounded_rect(cr, x, y, w, h, r, top_only=False):
    r = min(r, w / 2, h / 2)
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    if top_only:
        cr.line_to(x + w, y + h)
        cr.line_to(x, y + h)
    else:
        cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
        cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()


def heart_path(cr, cx, cy, s):
    cr.new_sub_path()
    cr.move_to(cx, cy + s * 0.42)
    cr.curve_to(cx - s * 0.62, cy - s * 0.02, cx - s * 0.5, cy - s * 0.58, cx, cy - s * 0.26)
    cr.curve_to(cx + s * 0.5, cy - s * 0.58, cx + s * 0.62, cy - s * 0.02, cx, cy + s * 0.42)
    cr.close_path()


def paw_path(cr, cx, cy, s):
    cr.new_sub_path()
    cr.save()
    cr.translate(cx, cy + s * 0.16)
    cr.scale(s * 0.3, s * 0.25)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()
    for ang, dist, rad in ((-62, 0.36, 0.12), (-22, 0.4, 0.13), (22, 0.4, 0.13), (62, 0.36, 0.12)):
        a = math.radians(ang - 90)
        cr.new_sub_path()
        cr.arc(cx + math.cos(a) * s * dist, cy + s * 0.1 + math.sin(a) * s * dist, s * rad, 0, 2 * math.pi)


def fill_outline(cr, fill, line=BROWN, width=3.0):
    cr.set_source_rgb(*fill)
    cr.fill_preserve()
    cr.set_source_rgb(*line)
    cr.set_line_width(width)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.stroke()


def vertical_gradient(y0, y1, top, bottom):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgb(0, *top)
    g.add_color_stop_rgb(1, *bottom)
    return g


def text_centered(cr, text, cx, cy, size, color, font=TITLE_FONT, bold=True, outline=None, outline_width=0):
    cr.select_font_face(font, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    cr.set_font_size(size)
    ext = cr.text_extents(text)
    x = cx - ext.width / 2 - ext.x_bearing
    y = cy - ext.height / 2 - ext.y_bearing
    cr.move_to(x, y)
    cr.text_path(text)
    if outline:
        cr.set_source_rgb(*outline)
        cr.set_line_width(outline_width)
        cr.set_line_join(cairo.LINE_JOIN_ROUND)
        cr.stroke_preserve()
    cr.set_source_rgb(*color)
    cr.fill()


# --- sprites ------------------------------------------------------------------------------------
# Each drawer gets a cairo context whose origin is the sprite's top left and the sprite's size.


def panel(fill, border, border_width=4, radius=30, shadow=True, top_only=False, inner_light=True):
    def draw(cr, w, h):
        inset = border_width / 2 + 1
        bottom = h - (4 if shadow else 0)
        if shadow:
            rounded_rect(cr, inset, inset + 4, w - 2 * inset, bottom - 2 * inset, radius, top_only)
            cr.set_source_rgba(*BROWN, 0.18)
            cr.fill()
        rounded_rect(cr, inset, inset, w - 2 * inset, bottom - 2 * inset, radius, top_only)
        cr.set_source(vertical_gradient(0, bottom, lighter(fill, 0.25) if inner_light else fill, fill))
        cr.fill_preserve()
        if border_width > 0:
            cr.set_source_rgb(*border)
            cr.set_line_width(border_width)
            cr.stroke()

    return draw


def button(color, deep, pressed=False):
    def draw(cr, w, h):
        drop = 0 if pressed else 6
        top = 6 - drop
        # The darker base gives the button its thickness; pressed buttons sit lower and flatter.
        rounded_rect(cr, 2, 8, w - 4, h - 10, 28)
        cr.set_source_rgb(*darker(deep, 0.1))
        cr.fill()
        rounded_rect(cr, 2, 2 + top, w - 4, h - 10, 28)
        cr.set_source(vertical_gradient(top, h - 8, lighter(color, 0.3), color))
        cr.fill_preserve()
        cr.set_source_rgb(*deep)
        cr.set_line_width(3)
        cr.stroke()
        # Gloss along the top edge.
        rounded_rect(cr, 14, 8 + top, w - 28, 10, 5)
        cr.set_source_rgba(1, 1, 1, 0.45)
        cr.fill()

    return draw


def round_button(color, deep, glyph):
    def draw(cr, w, h):
        r = min(w, h) / 2 - 4
        cr.arc(w / 2, h / 2 + 3, r, 0, 2 * math.pi)
        cr.set_source_rgb(*deep)
        cr.fill()
        cr.arc(w / 2, h / 2, r, 0, 2 * math.pi)
        cr.set_source(vertical_gradient(0, h, lighter(color, 0.3), color))
        cr.fill_preserve()
        cr.set_source_rgb(*BROWN)
        cr.set_line_width(3)
        cr.stroke()
        glyph(cr, w / 2, h / 2, r)

    return draw


def glyph_x(cr, cx, cy, r):
    s = r * 0.42
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_width(r * 0.22)
    cr.set_source_rgb(*WHITE)
    cr.move_to(cx - s, cy - s)
    cr.line_to(cx + s, cy + s)
    cr.move_to(cx + s, cy - s)
    cr.line_to(cx - s, cy + s)
    cr.stroke()


def glyph_none(cr, cx, cy, r):
    pass


def tab(selected):
    def draw(cr, w, h):
        rounded_rect(cr, 2, 2, w - 4, h + 30, 24)
        if selected:
            cr.set_source(vertical_gradient(0, h, lighter(ORANGE, 0.4), CREAM))
        else:
            cr.set_source(vertical_gradient(0, h, lighter(GREY, 0.3), GREY))
        cr.fill_preserve()
        cr.set_source_rgb(*(ORANGE_DEEP if selected else GREY_DARK))
        cr.set_line_width(3)
        cr.stroke()

    return draw


def tab_highlight(cr, w, h):
    rounded_rect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2)
    cr.set_source_rgb(*ORANGE)
    cr.fill()


def grade_badge(letter, color, deep):
    def draw(cr, w, h):
        cx, cy, r = w / 2, h / 2, w / 2 - 4
        # A rounded shield.
        cr.new_sub_path()
        cr.move_to(cx, cy - r)
        cr.curve_to(cx + r * 0.6, cy - r * 0.75, cx + r, cy - r * 0.8, cx + r, cy - r * 0.55)
        cr.curve_to(cx + r, cy + r * 0.2, cx + r * 0.5, cy + r * 0.75, cx, cy + r)
        cr.curve_to(cx - r * 0.5, cy + r * 0.75, cx - r, cy + r * 0.2, cx - r, cy - r * 0.55)
        cr.curve_to(cx - r, cy - r * 0.8, cx - r * 0.6, cy - r * 0.75, cx, cy - r)
        cr.close_path()
        cr.set_source(vertical_gradient(0, h, lighter(color, 0.35), color))
        cr.fill_preserve()
        cr.set_source_rgb(*deep)
        cr.set_line_width(3.5)
        cr.stroke()
        text_centered(cr, letter, cx, cy + 1, h * 0.5, WHITE, outline=deep, outline_width=4)

    return draw


def attribute_mark(color, deep):
    def draw(cr, w, h):
        cx, cy, r = w / 2, h / 2, w / 2 - 3
        cr.new_sub_path()
        for i in range(6):
            a = math.radians(60 * i - 90)
            cr.line_to(cx + math.cos(a) * r, cy + math.sin(a) * r)
        cr.close_path()
        cr.set_source(vertical_gradient(0, h, lighter(color, 0.4), color))
        cr.fill_preserve()
        cr.set_source_rgb(*deep)
        cr.set_line_width(2.5)
        cr.stroke()
        cr.arc(cx - r * 0.25, cy - r * 0.3, r * 0.18, 0, 2 * math.pi)
        cr.set_source_rgba(1, 1, 1, 0.7)
        cr.fill()

    return draw


def icon_gem(cr, w, h):
    cx = w / 2
    top, mid, bottom = h * 0.2, h * 0.4, h * 0.88
    cr.new_sub_path()
    cr.move_to(cx - w * 0.22, top)
    cr.line_to(cx + w * 0.22, top)
    cr.line_to(cx + w * 0.42, mid)
    cr.line_to(cx, bottom)
    cr.line_to(cx - w * 0.42, mid)
    cr.close_path()
    cr.set_source(vertical_gradient(top, bottom, (0.62, 0.9, 1.0), (0.2, 0.58, 0.9)))
    cr.fill_preserve()
    cr.set_source_rgb(*BROWN)
    cr.set_line_width(3)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.stroke()
    cr.move_to(cx - w * 0.42, mid)
    cr.line_to(cx + w * 0.42, mid)
    cr.move_to(cx - w * 0.12, mid)
    cr.line_to(cx, bottom)
    cr.line_to(cx + w * 0.12, mid)
    cr.set_source_rgba(1, 1, 1, 0.7)
    cr.set_line_width(2)
    cr.stroke()


def icon_snack(cr, w, h):
    # A fish-shaped treat.
    cx, cy = w * 0.46, h / 2
    cr.save()
    cr.translate(cx, cy)
    cr.scale(w * 0.3, h * 0.2)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()
    cr.move_to(w * 0.7, cy)
    cr.line_to(w * 0.92, cy - h * 0.2)
    cr.line_to(w * 0.92, cy + h * 0.2)
    cr.close_path()
    fill_outline(cr, ORANGE)
    cr.arc(w * 0.3, cy - h * 0.03, w * 0.045, 0, 2 * math.pi)
    cr.set_source_rgb(*BROWN)
    cr.fill()
    cr.move_to(w * 0.46, cy - h * 0.12)
    cr.curve_to(w * 0.52, cy - h * 0.04, w * 0.52, cy + h * 0.04, w * 0.46, cy + h * 0.12)
    cr.set_line_width(2.5)
    cr.stroke()


def icon_box(cr, w, h, lid=ORANGE, body=CREAM_DEEP, ribbon=None):
    rounded_rect(cr, w * 0.14, h * 0.42, w * 0.72, h * 0.46, 6)
    fill_outline(cr, body)
    rounded_rect(cr, w * 0.08, h * 0.26, w * 0.84, h * 0.2, 6)
    fill_outline(cr, lid)
    if ribbon:
        cr.rectangle(w * 0.44, h * 0.26, w * 0.12, h * 0.62)
        fill_outline(cr, ribbon, width=2)
        for side in (-1, 1):
            cr.save()
            cr.translate(w / 2 + side * w * 0.12, h * 0.2)
            cr.scale(w * 0.14, h * 0.08)
            cr.arc(0, 0, 1, 0, 2 * math.pi)
            cr.restore()
            fill_outline(cr, ribbon, width=2.5)
    else:
        # Cat ears on the box lid: a cat box.
        for side in (-1, 1):
            x = w / 2 + side * w * 0.22
            cr.move_to(x - w * 0.1, h * 0.27)
            cr.line_to(x, h * 0.1)
            cr.line_to(x + w * 0.1, h * 0.27)
            cr.close_path()
            fill_outline(cr, lid)
        paw_path(cr, w / 2, h * 0.64, w * 0.3)
        cr.set_source_rgb(*BROWN_SOFT)
        cr.fill()


def icon_giftbox(cr, w, h):
    icon_box(cr, w, h, lid=PINK, body=lighter(PINK, 0.5), ribbon=GOLD)


def icon_mail(cr, w, h):
    rounded_rect(cr, w * 0.1, h * 0.24, w * 0.8, h * 0.54, 8)
    fill_outline(cr, PAPER)
    cr.move_to(w * 0.13, h * 0.28)
    cr.line_to(w / 2, h * 0.55)
    cr.line_to(w * 0.87, h * 0.28)
    cr.set_source_rgb(*BROWN)
    cr.set_line_width(3)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.stroke()
    heart_path(cr, w / 2, h * 0.62, w * 0.2)
    cr.set_source_rgb(*PINK_DEEP)
    cr.fill()


def icon_timer(cr, w, h):
    cx, cy, r = w / 2, h * 0.55, w * 0.36
    rounded_rect(cr, cx - w * 0.08, h * 0.06, w * 0.16, h * 0.12, 3)
    fill_outline(cr, ORANGE, width=2.5)
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    fill_outline(cr, PAPER)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.move_to(cx, cy)
    cr.line_to(cx, cy - r * 0.62)
    cr.move_to(cx, cy)
    cr.line_to(cx + r * 0.45, cy + r * 0.2)
    cr.set_source_rgb(*BROWN)
    cr.set_line_width(3.5)
    cr.stroke()


def icon_lock(cr, w, h):
    cr.arc(w / 2, h * 0.4, w * 0.2, math.pi, 0)
    cr.set_source_rgb(*BROWN)
    cr.set_line_width(w * 0.09)
    cr.stroke()
    rounded_rect(cr, w * 0.2, h * 0.4, w * 0.6, h * 0.46, 8)
    fill_outline(cr, GOLD)
    cr.arc(w / 2, h * 0.6, w * 0.06, 0, 2 * math.pi)
    cr.set_source_rgb(*BROWN)
    cr.fill()


def icon_setting(cr, w, h):
    cx, cy = w / 2, h / 2
    cr.new_sub_path()
    teeth = 8
    for i in range(teeth * 2):
        a = math.pi * i / teeth
        r = w * (0.42 if i % 2 == 0 else 0.33)
        for da in (-0.16, 0.16):
            cr.line_to(cx + math.cos(a + da) * r, cy + math.sin(a + da) * r)
    cr.close_path()
    fill_outline(cr, lighter(GREY_DARK, 0.35))
    cr.arc(cx, cy, w * 0.13, 0, 2 * math.pi)
    fill_outline(cr, PAPER)


def icon_profile(cr, w, h):
    cx = w / 2
    # A cat face.
    for side in (-1, 1):
        cr.move_to(cx + side * w * 0.36, h * 0.46)
        cr.line_to(cx + side * w * 0.3, h * 0.1)
        cr.line_to(cx + side * w * 0.06, h * 0.3)
        cr.close_path()
        fill_outline(cr, ORANGE)
    cr.save()
    cr.translate(cx, h * 0.55)
    cr.scale(w * 0.4, h * 0.34)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()
    fill_outline(cr, ORANGE)
    for side in (-1, 1):
        cr.arc(cx + side * w * 0.15, h * 0.52, w * 0.055, 0, 2 * math.pi)
        cr.set_source_rgb(*BROWN)
        cr.fill()
    cr.move_to(cx - w * 0.05, h * 0.63)
    cr.line_to(cx + w * 0.05, h * 0.63)
    cr.line_to(cx, h * 0.68)
    cr.close_path()
    cr.set_source_rgb(*PINK_DEEP)
    cr.fill()


def icon_paw(cr, w, h):
    paw_path(cr, w / 2, h / 2, w * 0.8)
    cr.set_source_rgb(*BROWN_SOFT)
    cr.fill()


def icon_heart(cr, w, h):
    heart_path(cr, w / 2, h * 0.52, w * 0.9)
    fill_outline(cr, PINK)
    cr.arc(w * 0.33, h * 0.36, w * 0.07, 0, 2 * math.pi)
    cr.set_source_rgba(1, 1, 1, 0.75)
    cr.fill()


def icon_plus(cr, w, h):
    cr.arc(w / 2, h / 2, w * 0.42, 0, 2 * math.pi)
    fill_outline(cr, MINT, MINT_DEEP)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_width(w * 0.12)
    cr.set_source_rgb(*WHITE)
    cr.move_to(w * 0.3, h / 2)
    cr.line_to(w * 0.7, h / 2)
    cr.move_to(w / 2, h * 0.3)
    cr.line_to(w / 2, h * 0.7)
    cr.stroke()


def icon_search(cr, w, h):
    cr.arc(w * 0.42, h * 0.42, w * 0.25, 0, 2 * math.pi)
    fill_outline(cr, PAPER, width=4)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.move_to(w * 0.6, h * 0.6)
    cr.line_to(w * 0.84, h * 0.84)
    cr.set_source_rgb(*BROWN)
    cr.set_line_width(w * 0.11)
    cr.stroke()


def icon_copy(cr, w, h):
    rounded_rect(cr, w * 0.32, h * 0.14, w * 0.5, h * 0.56, 6)
    fill_outline(cr, CREAM_DEEP)
    rounded_rect(cr, w * 0.18, h * 0.3, w * 0.5, h * 0.56, 6)
    fill_outline(cr, PAPER)


def icon_pedigree(cr, w, h):
    cr.set_source_rgb(*BROWN)
    cr.set_line_width(3)
    cr.move_to(w / 2, h * 0.3)
    cr.line_to(w / 2, h * 0.5)
    cr.move_to(w * 0.25, h * 0.5)
    cr.line_to(w * 0.75, h * 0.5)
    cr.move_to(w * 0.25, h * 0.5)
    cr.line_to(w * 0.25, h * 0.66)
    cr.move_to(w * 0.75, h * 0.5)
    cr.line_to(w * 0.75, h * 0.66)
    cr.stroke()
    for x, y, c in ((0.5, 0.2, ORANGE), (0.25, 0.78, MINT), (0.75, 0.78, SKY)):
        cr.arc(w * x, h * y, w * 0.13, 0, 2 * math.pi)
        fill_outline(cr, c)


def tab_icon_shop(cr, w, h):
    rounded_rect(cr, w * 0.16, h * 0.4, w * 0.68, h * 0.46, 6)
    fill_outline(cr, PAPER)
    rounded_rect(cr, w * 0.4, h * 0.58, w * 0.2, h * 0.28, 4)
    fill_outline(cr, SKY)
    # The striped awning.
    n = 4
    for i in range(n):
        x0 = w * 0.1 + i * w * 0.8 / n
        cr.new_sub_path()
        cr.move_to(x0, h * 0.24)
        cr.line_to(x0 + w * 0.8 / n, h * 0.24)
        cr.line_to(x0 + w * 0.8 / n, h * 0.38)
        cr.arc(x0 + w * 0.4 / n, h * 0.38, w * 0.4 / n, 0, math.pi)
        cr.close_path()
        fill_outline(cr, PINK if i % 2 == 0 else PAPER, width=2.5)


def tab_icon_main(cr, w, h):
    cr.new_sub_path()
    cr.move_to(w * 0.12, h * 0.48)
    cr.line_to(w / 2, h * 0.14)
    cr.line_to(w * 0.88, h * 0.48)
    cr.close_path()
    fill_outline(cr, ORANGE)
    rounded_rect(cr, w * 0.2, h * 0.46, w * 0.6, h * 0.4, 6)
    fill_outline(cr, PAPER)
    paw_path(cr, w / 2, h * 0.66, w * 0.3)
    cr.set_source_rgb(*ORANGE_DEEP)
    cr.fill()


def tab_icon_breed(cr, w, h):
    heart_path(cr, w * 0.38, h * 0.48, w * 0.56)
    fill_outline(cr, PINK)
    heart_path(cr, w * 0.64, h * 0.58, w * 0.5)
    fill_outline(cr, lighter(PINK, 0.4))


def tab_icon_mail(cr, w, h):
    icon_mail(cr, w, h)


def arrow(direction):
    def draw(cr, w, h):
        cr.save()
        cr.translate(w / 2, h / 2)
        cr.rotate({"up": 0, "right": math.pi / 2, "down": math.pi, "left": -math.pi / 2}[direction])
        s = w * 0.36
        cr.move_to(0, -s)
        cr.line_to(s, s * 0.6)
        cr.line_to(-s, s * 0.6)
        cr.close_path()
        cr.restore()
        cr.set_source_rgb(*BROWN)
        cr.set_line_join(cairo.LINE_JOIN_ROUND)
        cr.set_line_width(4)
        cr.fill_preserve()
        cr.stroke()

    return draw


def check_box(cr, w, h):
    rounded_rect(cr, 4, 4, w - 8, h - 8, 10)
    fill_outline(cr, PAPER)


def check_tick(cr, w, h):
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.move_to(w * 0.22, h * 0.52)
    cr.line_to(w * 0.42, h * 0.72)
    cr.line_to(w * 0.8, h * 0.26)
    cr.set_source_rgb(*ORANGE_DEEP)
    cr.set_line_width(w * 0.16)
    cr.stroke()


def toggle(on):
    def draw(cr, w, h):
        rounded_rect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2)
        fill_outline(cr, MINT if on else GREY, MINT_DEEP if on else GREY_DARK)
        kx = w - h / 2 if on else h / 2
        cr.arc(kx, h / 2 + 2, h / 2 - 9, 0, 2 * math.pi)
        cr.set_source_rgba(*BROWN, 0.2)
        cr.fill()
        cr.arc(kx, h / 2, h / 2 - 9, 0, 2 * math.pi)
        fill_outline(cr, WHITE, MINT_DEEP if on else GREY_DARK, 2.5)

    return draw


def spinner(cr, w, h):
    cx, cy = w / 2, h / 2
    n = 8
    for i in range(n):
        a = 2 * math.pi * i / n - math.pi / 2
        alpha = 0.25 + 0.75 * (i / (n - 1))
        cr.save()
        cr.translate(cx + math.cos(a) * w * 0.34, cy + math.sin(a) * w * 0.34)
        cr.rotate(a + math.pi / 2)
        paw_path(cr, 0, 0, w * 0.27)
        cr.restore()
        cr.set_source_rgba(*ORANGE_DEEP, alpha)
        cr.fill()


def drawer_handle(cr, w, h):
    rounded_rect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2)
    cr.set_source_rgb(*lighter(BROWN_SOFT, 0.3))
    cr.fill()


def expired_mask(cr, w, h):
    rounded_rect(cr, 2, 2, w - 4, h - 4, 20)
    cr.set_source_rgba(0.2, 0.16, 0.15, 0.62)
    cr.fill()


def bubble(cr, w, h):
    rounded_rect(cr, 3, 3, w - 6, h - 6, 34)
    cr.set_source_rgba(*BROWN, 0.88)
    cr.fill()


def dot(cr, w, h):
    cr.arc(w / 2, h / 2, w / 2 - 1, 0, 2 * math.pi)
    cr.set_source_rgb(*WHITE)
    cr.fill()


# (name, width, height, drawer, borders left/right/top/bottom for nine-slicing)
COMMON = [
    ("Panel_Window", 112, 112, panel(CREAM, BROWN_SOFT, 5, 36), (44, 44, 44, 48)),
    ("Panel_Popup", 112, 112, panel(PAPER, BROWN, 5, 36), (44, 44, 44, 48)),
    ("Panel_Card", 80, 80, panel(PAPER, CREAM_DEEP, 3, 22), (28, 28, 28, 32)),
    ("Panel_CardSelected", 80, 80, panel(lighter(ORANGE, 0.75), ORANGE, 5, 22), (28, 28, 28, 32)),
    ("Panel_Header", 96, 64, panel(BROWN, darker(BROWN), 0, 30, shadow=False), (32, 32, 30, 30)),
    ("Panel_Input", 64, 64, panel(WHITE, GREY, 3, 18, shadow=False, inner_light=False), (22, 22, 22, 22)),
    ("Panel_SelectBox", 64, 64, panel(PAPER, BROWN_SOFT, 3, 18, shadow=False), (22, 22, 22, 22)),
    ("Panel_Drawer", 112, 112, panel(CREAM, BROWN_SOFT, 4, 40, shadow=False, top_only=True), (44, 44, 44, 8)),
    ("Panel_TabBar", 48, 48, panel(GREY, GREY_DARK, 0, 0, shadow=False), (8, 8, 8, 8)),
    ("Panel_Bubble", 96, 96, bubble, (38, 38, 38, 38)),
    ("Mask_Expired", 80, 80, expired_mask, (26, 26, 26, 26)),
    ("Btn_Orange", 112, 88, button(ORANGE, ORANGE_DEEP), (40, 40, 36, 40)),
    ("Btn_Orange_Pressed", 112, 88, button(ORANGE, ORANGE_DEEP, True), (40, 40, 36, 40)),
    ("Btn_Green", 112, 88, button(MINT, MINT_DEEP), (40, 40, 36, 40)),
    ("Btn_Green_Pressed", 112, 88, button(MINT, MINT_DEEP, True), (40, 40, 36, 40)),
    ("Btn_Pink", 112, 88, button(PINK, PINK_DEEP), (40, 40, 36, 40)),
    ("Btn_Pink_Pressed", 112, 88, button(PINK, PINK_DEEP, True), (40, 40, 36, 40)),
    ("Btn_Cream", 112, 88, button(CREAM, BROWN_SOFT), (40, 40, 36, 40)),
    ("Btn_Cream_Pressed", 112, 88, button(CREAM, BROWN_SOFT, True), (40, 40, 36, 40)),
    ("Btn_Gray", 112, 88, button(GREY, GREY_DARK), (40, 40, 36, 40)),
    ("Btn_Close", 80, 80, round_button(PINK, PINK_DEEP, glyph_x), None),
    ("Btn_Circle", 80, 80, round_button(CREAM, BROWN_SOFT, glyph_none), None),
    ("Tab_Normal", 96, 96, tab(False), (36, 36, 36, 24)),
    ("Tab_Selected", 96, 96, tab(True), (36, 36, 36, 24)),
    ("Tab_Highlight", 96, 20, tab_highlight, (10, 10, 9, 9)),
    ("Icn_Tab_PetShop", 80, 80, tab_icon_shop, None),
    ("Icn_Tab_Main", 80, 80, tab_icon_main, None),
    ("Icn_Tab_CrossBreed", 80, 80, tab_icon_breed, None),
    ("Icn_Tab_Mail", 80, 80, tab_icon_mail, None),
    ("Icn_Class_D", 64, 64, grade_badge("D", (0.66, 0.7, 0.66), (0.42, 0.46, 0.42)), None),
    ("Icn_Class_C", 64, 64, grade_badge("C", MINT, MINT_DEEP), None),
    ("Icn_Class_B", 64, 64, grade_badge("B", SKY, SKY_DEEP), None),
    ("Icn_Class_A", 64, 64, grade_badge("A", PURPLE, PURPLE_DEEP), None),
    ("Icn_Class_S", 64, 64, grade_badge("S", GOLD, GOLD_DEEP), None),
    ("Icn_Class_Yellow", 40, 40, attribute_mark(GOLD, GOLD_DEEP), None),
    ("Icn_Class_Orange", 40, 40, attribute_mark(ORANGE, ORANGE_DEEP), None),
    ("Icn_Class_Purple", 40, 40, attribute_mark(PURPLE, PURPLE_DEEP), None),
    ("Icn_Class_Blue", 40, 40, attribute_mark(SKY, SKY_DEEP), None),
    ("Icn_Class_Gray", 40, 40, attribute_mark(GREY, GREY_DARK), None),
    ("Icn_Gem", 64, 64, icon_gem, None),
    ("Icn_Snack", 64, 64, icon_snack, None),
    ("Icn_Box", 64, 64, icon_box, None),
    ("Icn_GiftBox", 64, 64, icon_giftbox, None),
    ("Icn_Mail", 64, 64, icon_mail, None),
    ("Icn_Timer", 64, 64, icon_timer, None),
    ("Icn_Lock", 64, 64, icon_lock, None),
    ("Icn_Setting", 64, 64, icon_setting, None),
    ("Icn_Profile", 64, 64, icon_profile, None),
    ("Icn_Paw", 64, 64, icon_paw, None),
    ("Icn_Heart", 64, 64, icon_heart, None),
    ("Icn_Plus", 64, 64, icon_plus, None),
    ("Icn_Search", 64, 64, icon_search, None),
    ("Icn_Copy", 64, 64, icon_copy, None),
    ("Icn_Pedigree", 64, 64, icon_pedigree, None),
    ("Icn_Arrow_Up", 40, 40, arrow("up"), None),
    ("Icn_Arrow_Down", 40, 40, arrow("down"), None),
    ("Icn_Arrow_Left", 40, 40, arrow("left"), None),
    ("Icn_Arrow_Right", 40, 40, arrow("right"), None),
    ("Chk_Box", 56, 56, check_box, None),
    ("Chk_Tick", 56, 56, check_tick, None),
    ("Toggle_On", 112, 56, toggle(True), None),
    ("Toggle_Off", 112, 56, toggle(False), None),
    ("Spinner", 96, 96, spinner, None),
    ("Drawer_Handle", 96, 16, drawer_handle, (8, 8, 7, 7)),
    ("Dot", 16, 16, dot, None),
]

PADDING = 2


def pack(sprites, width):
    """Shelf packing, tallest first; returns {name: (x, y)} and the atlas height (a power of two)."""
    order = sorted(sprites, key=lambda s: (-s[2], -s[1], s[0]))
    x = y = shelf = 0
    places = {}
    for name, w, h, _, _ in order:
        if x + w + PADDING > width:
            x, y, shelf = 0, y + shelf, 0
        places[name] = (x + PADDING, y + PADDING)
        x += w + 2 * PADDING
        shelf = max(shelf, h + 2 * PADDING)
    height = 1
    while height < y + shelf:
        height *= 2
    return places, height


def extrude_edges(surface, rects):
    """Copies each sprite's outermost pixels into its padding, so that filtering at a stretched edge
    blends with the sprite's own colour rather than with the transparent gap."""
    import numpy as np

    surface.flush()
    h, stride = surface.get_height(), surface.get_stride()
    data = np.ndarray((h, stride // 4, 4), dtype=np.uint8, buffer=surface.get_data())
    for (x, y), w, hh in rects:
        for p in range(1, PADDING + 1):
            if y - p >= 0:
                data[y - p, x:x + w] = data[y, x:x + w]
            if y + hh - 1 + p < h:
                data[y + hh - 1 + p, x:x + w] = data[y + hh - 1, x:x + w]
        for p in range(1, PADDING + 1):
            if x - p >= 0:
                data[max(y - PADDING, 0):y + hh + PADDING, x - p] = data[max(y - PADDING, 0):y + hh + PADDING, x]
            if x + w - 1 + p < data.shape[1]:
                data[max(y - PADDING, 0):y + hh + PADDING, x + w - 1 + p] = \
                    data[max(y - PADDING, 0):y + hh + PADDING, x + w - 1]
    surface.mark_dirty()


def write_atlas(name, sprites, width=512):
    places, height = pack(sprites, width)
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    entries = []
    for sprite_name, w, h, draw, borders in sprites:
        px, py = places[sprite_name]
        cr = cairo.Context(surface)
        cr.translate(px, py)
        cr.rectangle(0, 0, w, h)
        cr.clip()
        draw(cr, w, h)
        entry = {"name": sprite_name, "x": px, "y": py, "width": w, "height": h}
        if borders:
            entry.update(
                {"borderLeft": borders[0], "borderRight": borders[1], "borderTop": borders[2], "borderBottom": borders[3]}
            )
        entries.append(entry)
    extrude_edges(surface, [(places[n], w, h) for n, w, h, _, _ in sprites])
    out_dir = os.path.join(RESOURCES, "Atlases")
    os.makedirs(out_dir, exist_ok=True)
    surface.write_to_png(os.path.join(out_dir, name + ".png"))
    with open(os.path.join(out_dir, name + ".atlas.json"), "w", encoding="utf-8") as f:
        json.dump({"texture": "Atlases/" + name, "sprites": entries}, f, indent=1)
        f.write("\n")
    print("atlas %s: %d sprites, %dx%d" % (name, len(entries), width, height))


# --- full-screen textures -----------------------------------------------------------------------


def title_background(path, w=720, h=1280):
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, w, h)
    cr = cairo.Context(surface)
    cr.set_source(vertical_gradient(0, h, (1.0, 0.93, 0.84), (0.99, 0.8, 0.7)))
    cr.paint()
    # Soft hills at the bottom.
    for i, (c, base) in enumerate((((0.98, 0.86, 0.74), 0.78), ((0.96, 0.78, 0.66), 0.86))):
        cr.move_to(0, h)
        cr.line_to(0, h * base)
        for k in range(5):
            x0 = w * k / 4
            cr.curve_to(x0 + w * 0.08, h * (base - 0.04), x0 + w * 0.17, h * (base - 0.04), x0 + w / 4, h * base)
        cr.line_to(w, h)
        cr.close_path()
        cr.set_source_rgb(*c)
        cr.fill()
    # Scattered paw prints, a regular pattern nudged by a fixed rule so it looks hand placed.
    for row in range(11):
        for col in range(5):
            x = (col + 0.5 + (0.5 if row % 2 else 0)) * w / 5 + math.sin(row * 3.1 + col) * 18
            y = (row + 0.5) * h / 11 + math.cos(row + col * 2.3) * 14
            cr.save()
            cr.translate(x, y)
            cr.rotate(math.sin(row * 1.7 + col * 0.9) * 0.6)
            paw_path(cr, 0, 0, 46)
            cr.restore()
            cr.set_source_rgba(1, 1, 1, 0.32)
            cr.fill()
    surface.write_to_png(path)


def title_logo(path, w=640, h=300):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    cr = cairo.Context(surface)
    # Ears over the word, as if a cat peeked from behind it.
    for side in (-1, 1):
        x = w / 2 + side * 150
        cr.move_to(x - 58, 120)
        cr.line_to(x + side * 10, 22)
        cr.line_to(x + 58, 120)
        cr.close_path()
        fill_outline(cr, ORANGE, BROWN, 8)
        cr.move_to(x - 30, 112)
        cr.line_to(x + side * 8, 52)
        cr.line_to(x + 30, 112)
        cr.close_path()
        cr.set_source_rgb(*PINK)
        cr.fill()
    rounded_rect(cr, 40, 92, w - 80, 150, 75)
    fill_outline(cr, CREAM, BROWN, 8)
    text_centered(cr, "Pawmark", w / 2, 168, 112, ORANGE, outline=BROWN, outline_width=10)
    cr.select_font_face(TITLE_FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    text_centered(cr, "포마크", w / 2, 272, 40, BROWN)
    paw_path(cr, w - 88, 222, 52)
    cr.set_source_rgb(*PINK_DEEP)
    cr.fill()
    surface.write_to_png(path)


def main():
    write_atlas("Common", COMMON)
    textures = os.path.join(RESOURCES, "Prefabs", "Interface", "Textures")
    os.makedirs(textures, exist_ok=True)
    title_background(os.path.join(textures, "TitleBackground.png"))
    title_logo(os.path.join(textures, "TitleLogo.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
