#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws Tavik's own icons as PNG files (standard library only).

Run from anywhere: python3 resources/icons/make_icons.py
It rewrites resources/icons/tree/0..9.png (the entity tree images),
resources/icons/toolbar/*.png (command images, also the fallbacks for the
desktop theme), resources/icons/tavik-N.png (the program, 16 to 256 pixels)
and resources/icons/tavik.svg (the program, scalable).
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# Palette (R, G, B, A).
T = (0, 0, 0, 0)
BLACK = (0, 0, 0, 255)
DARK = (52, 52, 60, 255)
GREY = (128, 128, 136, 255)
LIGHT = (196, 196, 204, 255)
WHITE = (255, 255, 255, 255)
PAPER = (250, 250, 244, 255)
FOLD = (210, 210, 200, 255)
RED = (200, 36, 36, 255)
DKRED = (128, 16, 16, 255)
GREEN = (40, 150, 50, 255)
DKGREEN = (20, 96, 28, 255)
BLUE = (40, 90, 200, 255)
DKBLUE = (20, 50, 130, 255)
SKY = (120, 170, 240, 255)
YELLOW = (240, 200, 60, 255)
DKYELLOW = (170, 130, 20, 255)
ORANGE = (230, 130, 40, 255)
BROWN = (130, 80, 40, 255)
LTBROWN = (190, 130, 70, 255)
TAN = (222, 184, 135, 255)
PURPLE = (120, 60, 160, 255)
TEAL = (30, 130, 130, 255)
COMMENT = (60, 130, 60, 255)

# A 3 x 5 font for badges; '#' is ink.
FONT3 = {
    'A': ["###", "#.#", "###", "#.#", "#.#"],
    'B': ["##.", "#.#", "##.", "#.#", "##."],
    'F': ["###", "#..", "##.", "#..", "#.."],
    'H': ["#.#", "#.#", "###", "#.#", "#.#"],
    'Q': ["###", "#.#", "#.#", "###", "..#"],
    'T': ["###", ".#.", ".#.", ".#.", ".#."],
    '2': ["##.", "..#", ".#.", "#..", "###"],
    'b': ["#..", "#..", "##.", "#.#", "##."],
    'n': ["...", "...", "##.", "#.#", "#.#"],
    '?': ["##.", "..#", ".#.", "...", ".#."],
    '/': ["..#", "..#", ".#.", "#..", "#.."],
    '.': ["...", "...", "...", "...", ".#."],
}

# A 5 x 7 font for single large letters.
FONT5 = {
    'Q': [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    'H': ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    '?': [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."],
    'i': ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    'T': ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.p = [[T] * w for _ in range(h)]

    def px(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.p[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.px(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.px(x, y0, c)
            self.px(x, y1, c)
        for y in range(y0, y1 + 1):
            self.px(x0, y, c)
            self.px(x1, y, c)

    def box(self, x0, y0, x1, y1, fill, edge):
        self.rect(x0, y0, x1, y1, fill)
        self.frame(x0, y0, x1, y1, edge)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.px(x0, y0, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.px(x, y, c)

    def ring(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if r - 0.5 <= d < r + 0.5:
                    self.px(x, y, c)

    def text(self, x, y, s, c, font=FONT3):
        for ch in s:
            glyph = font[ch]
            for gy, row in enumerate(glyph):
                for gx, cell in enumerate(row):
                    if cell == '#':
                        self.px(x + gx, y + gy, c)
            x += len(glyph[0]) + 1

    def paste(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                if other.p[y][x][3]:
                    self.px(ox + x, oy + y, other.p[y][x])

    def grey(self):
        for y in range(self.h):
            for x in range(self.w):
                r, g, b, a = self.p[y][x]
                if a:
                    v = (r * 30 + g * 59 + b * 11) // 100
                    v = 150 + v // 3
                    self.p[y][x] = (v, v, v, a)

    def scaled(self, k):
        out = Canvas(self.w * k, self.h * k)
        for y in range(out.h):
            for x in range(out.w):
                out.p[y][x] = self.p[y // k][x // k]
        return out

    def save_svg(self, path):
        """The pixels as squares of a 16-unit view box: the scalable icon is
        the same drawing, sharp at every size."""
        rects = []
        for y, row in enumerate(self.p):
            x = 0
            while x < self.w:
                c = row[x]
                run = 1
                while x + run < self.w and row[x + run] == c:
                    run += 1
                if c[3]:
                    fill = '#%02x%02x%02x' % c[:3]
                    alpha = '' if c[3] == 255 else ' fill-opacity="%.3f"' % (c[3] / 255)
                    rects.append('<rect x="%d" y="%d" width="%d" height="1" fill="%s"%s/>'
                                 % (x, y, run, fill, alpha))
                x += run
        svg = ('<?xml version="1.0" encoding="UTF-8"?>\n'
               '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"'
               ' shape-rendering="crispEdges">\n' % (self.w, self.h, self.w, self.h)
               + ''.join('  %s\n' % r for r in rects) + '</svg>\n')
        with open(path, 'w') as f:
            f.write(svg)

    def save(self, path):
        raw = b''.join(b'\x00' + b''.join(bytes(c) for c in row) for row in self.p)

        def chunk(tag, data):
            body = tag + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

        png = b'\x89PNG\r\n\x1a\n'
        png += chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b'IDAT', zlib.compress(raw, 9))
        png += chunk(b'IEND', b'')
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(png)


def icon():
    return Canvas(16, 16)


# ---- shared pieces ---------------------------------------------------------

def page(c, x0=2, y0=1, x1=12, y1=14, lines=False):
    """A sheet of paper with a folded top-right corner."""
    c.box(x0, y0, x1, y1, PAPER, DARK)
    for i in range(4):
        for j in range(4 - i):
            c.px(x1 - j, y0 + i, T)
    c.line(x1 - 3, y0, x1, y0 + 3, DARK)
    c.line(x1 - 3, y0, x1 - 3, y0 + 3, DARK)
    c.line(x1 - 3, y0 + 3, x1, y0 + 3, DARK)
    c.px(x1 - 2, y0 + 2, FOLD)
    c.px(x1 - 2, y0 + 1, FOLD)
    c.px(x1 - 1, y0 + 2, FOLD)
    if lines:
        for y in range(y0 + 5, y1 - 1, 2):
            c.line(x0 + 2, y, x1 - 2, y, LIGHT)


def cube(c, ox=3, oy=3, face=ORANGE, top=YELLOW, side=BROWN, edge=DARK):
    """A small brush: a cube seen from above and to the right."""
    # front face
    c.box(ox, oy + 3, ox + 7, oy + 10, face, edge)
    # top face
    for i in range(3):
        c.line(ox + 1 + i, oy + 2 - i, ox + 7 + i, oy + 2 - i, top)
    c.line(ox, oy + 3, ox + 3, oy, edge)
    c.line(ox + 3, oy, ox + 10, oy, edge)
    c.line(ox + 7, oy + 3, ox + 10, oy, edge)
    # side face
    for i in range(1, 3):
        c.line(ox + 7 + i, oy + 3 - i + 1, ox + 7 + i, oy + 10 - i, side)
    c.line(ox + 10, oy, ox + 10, oy + 7, edge)
    c.line(ox + 7, oy + 10, ox + 10, oy + 7, edge)


def point(c, cx=7, cy=8):
    """A point entity: a diamond with a light centre."""
    for dy in range(-5, 6):
        w = 5 - abs(dy)
        c.line(cx - w, cy + dy, cx + w, cy + dy, SKY)
    for dy in range(-5, 6):
        w = 5 - abs(dy)
        c.px(cx - w, cy + dy, DKBLUE)
        c.px(cx + w, cy + dy, DKBLUE)
    c.rect(cx - 1, cy - 1, cx + 1, cy + 1, WHITE)
    c.px(cx, cy, BLUE)


def comment_mark(c, x=9, y=9):
    """The two slashes that mark a commented-out entity."""
    c.rect(x, y, x + 6, y + 6, WHITE)
    for dx in (0, 3):
        c.line(x + dx + 1, y + 5, x + dx + 3, y + 1, COMMENT)
        c.line(x + dx + 2, y + 5, x + dx + 4, y + 1, DKGREEN)


def badge(c, fill, edge, label, ink=WHITE, big=False):
    """A group icon: a rounded tag carrying the game's letters."""
    c.rect(1, 2, 14, 13, fill)
    c.frame(1, 2, 14, 13, edge)
    for x, y in ((1, 2), (14, 2), (1, 13), (14, 13)):
        c.px(x, y, T)
    c.px(2, 3, edge)
    c.px(13, 3, edge)
    c.px(2, 12, edge)
    c.px(13, 12, edge)
    c.line(2, 3, 13, 3, tuple(min(255, v + 40) for v in fill[:3]) + (255,))
    if big:
        c.text(8 - 3, 4, label, ink, FONT5)
    else:
        width = 4 * len(label) - 1
        c.text(8 - (width + 1) // 2, 6, label, ink)


def arrow_left(c, y, x0, x1, col, edge):
    c.line(x0 + 3, y, x1, y, col)
    c.line(x0 + 3, y - 1, x1, y - 1, col)
    for i in range(4):
        c.line(x0 + i, y - i, x0 + i, y + i - 1, col)
    c.px(x0, y, edge)


def curved_arrow(c, mirror=False, col=BLUE, edge=DKBLUE):
    """An arrow curling back to the left (Undo); mirrored for Redo."""
    a = Canvas(16, 16)
    a.ring(8, 9, 5, col)
    a.ring(8, 9, 4, col)
    # cut away the lower-left quarter so the curve opens
    for y in range(9, 16):
        for x in range(0, 8):
            a.px(x, y, T)
    # arrow head at the left end, pointing down
    a.line(0, 8, 6, 8, col)
    a.line(1, 9, 5, 9, col)
    a.line(2, 10, 4, 10, col)
    a.px(3, 11, edge)
    a.px(0, 8, edge)
    a.px(6, 8, edge)
    if mirror:
        m = Canvas(16, 16)
        for y in range(16):
            for x in range(16):
                m.p[y][15 - x] = a.p[y][x]
        a = m
    c.paste(a, 0, 0)


def red_x(c, x0=3, y0=3, size=10):
    for i in range(size):
        for d in (0, 1):
            c.px(x0 + i + d, y0 + i, RED)
            c.px(x0 + size - 1 - i + d, y0 + i, RED)
    for i in range(size):
        c.px(x0 + i, y0 + i, DKRED)
        c.px(x0 + size - i, y0 + i, DKRED)


def question(c, x=10, y=8):
    c.rect(x - 1, y - 1, x + 5, y + 7, YELLOW)
    c.frame(x - 1, y - 1, x + 5, y + 7, DKYELLOW)
    c.text(x + 1, y + 1, '?', BLACK)


def plus(c, cx=11, cy=11, col=GREEN, edge=DKGREEN):
    c.rect(cx - 3, cy - 1, cx + 3, cy + 1, edge)
    c.rect(cx - 1, cy - 3, cx + 1, cy + 3, edge)
    c.line(cx - 2, cy, cx + 2, cy, col)
    c.line(cx, cy - 2, cx, cy + 2, col)


def right_arrow(c, y=10, x0=7, x1=15, col=BLUE, edge=DKBLUE):
    c.rect(x0, y - 1, x1 - 4, y + 1, col)
    for i in range(4):
        c.line(x1 - 4 + i, y - 3 + i, x1 - 4 + i, y + 3 - i, col)
    c.frame(x0, y - 1, x0, y + 1, edge)


# ---- toolbar and menu images -------------------------------------------------

def tb_new():
    c = icon()
    page(c)
    return c


def tb_open():
    c = icon()
    c.box(1, 4, 12, 13, DKYELLOW, BROWN)
    c.rect(1, 3, 5, 4, DKYELLOW)
    c.frame(1, 3, 5, 4, BROWN)
    # open flap
    for i in range(6):
        c.line(3 - i // 3 + i // 2, 7 + i, 15 - i // 2, 7 + i, YELLOW)
    c.line(3, 7, 15, 7, BROWN)
    c.line(15, 7, 12, 13, BROWN)
    c.line(1, 13, 12, 13, BROWN)
    return c


def tb_save():
    c = icon()
    c.box(1, 1, 14, 14, BLUE, DKBLUE)
    c.box(4, 1, 11, 6, WHITE, DKBLUE)
    c.rect(9, 2, 10, 5, GREY)
    c.box(3, 9, 12, 14, LIGHT, DKBLUE)
    c.line(5, 11, 10, 11, GREY)
    return c


def tb_revert():
    c = icon()
    page(c, 1, 1, 11, 14, lines=True)
    curved_arrow(c, col=GREEN, edge=DKGREEN)
    return c


def tb_append():
    c = icon()
    page(c, 1, 1, 11, 14, lines=True)
    plus(c, 11, 11)
    return c


def tb_replace():
    c = icon()
    page(c, 1, 1, 10, 13, lines=True)
    # two arrows chasing each other
    c.line(7, 9, 14, 9, ORANGE)
    c.line(12, 7, 14, 9, ORANGE)
    c.line(12, 11, 14, 9, ORANGE)
    c.line(7, 13, 14, 13, ORANGE)
    c.line(7, 13, 9, 11, ORANGE)
    c.line(7, 13, 9, 15, ORANGE)
    return c


def tb_export():
    c = icon()
    page(c, 1, 1, 10, 14, lines=True)
    right_arrow(c, 10, 6, 15)
    return c


def tb_mail():
    c = icon()
    c.box(1, 3, 14, 12, PAPER, DARK)
    c.line(1, 3, 7, 8, DARK)
    c.line(14, 3, 8, 8, DARK)
    c.line(1, 12, 6, 7, GREY)
    c.line(14, 12, 9, 7, GREY)
    return c


def tb_about():
    c = icon()
    c.disc(7.5, 7.5, 7, BLUE)
    c.ring(7.5, 7.5, 7, DKBLUE)
    c.text(5, 4, 'i', WHITE, FONT5)
    return c


def tb_context_help():
    c = icon()
    # mouse pointer
    for i in range(10):
        c.line(1, 1 + i, 1 + i * 6 // 10, 1 + i, WHITE)
    c.line(1, 1, 1, 11, BLACK)
    c.line(1, 1, 7, 7, BLACK)
    c.line(1, 11, 4, 8, BLACK)
    c.line(4, 8, 7, 7, BLACK)
    question(c, 9, 7)
    return c


def tb_undo():
    c = icon()
    curved_arrow(c)
    return c


def tb_redo():
    c = icon()
    curved_arrow(c, mirror=True)
    return c


def tb_cut():
    c = icon()
    c.line(5, 1, 9, 9, GREY)
    c.line(10, 1, 6, 9, GREY)
    c.line(5, 2, 8, 9, DARK)
    c.line(10, 2, 7, 9, DARK)
    c.ring(4.5, 12, 2.5, RED)
    c.ring(10.5, 12, 2.5, RED)
    return c


def tb_copy():
    c = icon()
    page(c, 1, 1, 9, 11, lines=True)
    page(c, 5, 4, 14, 15, lines=True)
    return c


def tb_paste():
    c = icon()
    c.box(1, 2, 11, 15, LTBROWN, BROWN)
    c.box(4, 1, 8, 3, LIGHT, DARK)
    page(c, 6, 6, 14, 15, lines=True)
    return c


def tb_new_entity():
    c = icon()
    point(c, 6, 7)
    plus(c, 11, 11)
    return c


def tb_properties():
    c = icon()
    c.box(1, 1, 14, 14, PAPER, DARK)
    c.rect(2, 2, 13, 3, BLUE)
    for y in (6, 9, 12):
        c.rect(3, y, 5, y, GREY)
        c.box(7, y - 1, 12, y + 1, WHITE, GREY)
    return c


def tb_toggle_comment():
    c = icon()
    cube(c, 1, 1)
    comment_mark(c, 9, 9)
    return c


def tb_delete():
    c = icon()
    red_x(c)
    return c


def tb_use_abbreviations():
    c = icon()
    c.box(0, 3, 15, 12, PAPER, DARK)
    c.text(2, 5, 'A', DKBLUE)
    c.text(6, 5, 'b', DKBLUE)
    c.text(10, 5, '.', DKBLUE)
    c.line(2, 11, 12, 11, ORANGE)
    return c


def tb_use_comments():
    c = icon()
    # a speech bubble holding a netname
    c.box(1, 2, 14, 10, PAPER, DARK)
    c.line(4, 11, 4, 13, DARK)
    c.line(4, 13, 7, 10, DARK)
    c.px(5, 11, PAPER)
    c.text(3, 4, '/', COMMENT)
    c.text(6, 4, '/', COMMENT)
    c.text(10, 4, 'n', DKBLUE)
    return c


def tb_confirm_delete():
    c = icon()
    red_x(c, 1, 1, 9)
    question(c)
    return c


def tb_confirm_brush_delete():
    c = icon()
    cube(c, 0, 1)
    question(c)
    return c


def tb_confirm_revert():
    c = icon()
    curved_arrow(c, col=GREEN, edge=DKGREEN)
    question(c)
    return c


def tb_map(fill, edge, label, big=False):
    def draw():
        c = icon()
        badge(c, fill, edge, label, big=big)
        return c
    return draw


TOOLBAR = {
    'new': tb_new,
    'open': tb_open,
    'save': tb_save,
    'revert': tb_revert,
    'append': tb_append,
    'replace': tb_replace,
    'export': tb_export,
    'mail': tb_mail,
    'about': tb_about,
    'context-help': tb_context_help,
    'undo': tb_undo,
    'redo': tb_redo,
    'cut': tb_cut,
    'copy': tb_copy,
    'paste': tb_paste,
    'new-entity': tb_new_entity,
    'properties': tb_properties,
    'toggle-comment': tb_toggle_comment,
    'delete': tb_delete,
    'use-abbreviations': tb_use_abbreviations,
    'use-comments': tb_use_comments,
    'confirm-delete': tb_confirm_delete,
    'confirm-brush-delete': tb_confirm_brush_delete,
    'confirm-revert': tb_confirm_revert,
    'map-quake': tb_map(BROWN, DARK, 'Q', big=True),
    'map-teamfortress': tb_map(DKRED, DARK, 'TF'),
    'map-quake2': tb_map(DKGREEN, DARK, 'Q2'),
    'map-teamfortress2': tb_map(PURPLE, DARK, 'TF2'),
}


# ---- the ten tree images -----------------------------------------------------

def tree_point():
    c = icon()
    point(c)
    return c


def tree_brush():
    c = icon()
    cube(c, 2, 2)
    return c


def commented(draw):
    def inner():
        c = draw()
        c.grey()
        comment_mark(c)
        return c
    return inner


TREE = [
    tb_map(BROWN, DARK, 'Q', big=True),         # 0 Quake group
    tb_map(DKRED, DARK, 'TF'),                  # 1 TeamFortress group
    tree_point,                                 # 2 point entity
    tree_brush,                                 # 3 entity tied to brushes
    tb_map(TEAL, DARK, 'H', big=True),          # 4 Hexen II group (never shown)
    tb_map(GREY, DARK, '?', big=True),          # 5 unknown group
    tb_map(DKGREEN, DARK, 'Q2'),                # 6 Quake II group
    tb_map(PURPLE, DARK, 'TF2'),                # 7 TeamFortress II group
    commented(tree_point),                      # 8 commented-out point entity
    commented(tree_brush),                      # 9 commented-out brush entity
]


def program_icon():
    c = Canvas(16, 16)
    c.rect(0, 0, 15, 15, T)
    c.box(0, 0, 15, 15, BROWN, DARK)
    c.rect(1, 1, 14, 1, LTBROWN)
    c.text(1, 2, 'T', YELLOW, FONT5)
    cube(c, 6, 5, face=ORANGE, top=YELLOW, side=LTBROWN)
    return c


PROGRAM_SIZES = (16, 32, 48, 64, 128, 256)


def main():
    for name, draw in TOOLBAR.items():
        draw().save(os.path.join(HERE, 'toolbar', name + '.png'))
    for index, draw in enumerate(TREE):
        draw().save(os.path.join(HERE, 'tree', '%d.png' % index))
    # The program in every size the desktop's icon theme asks for, and
    # scalable.
    small = program_icon()
    for size in PROGRAM_SIZES:
        small.scaled(size // 16).save(os.path.join(HERE, 'tavik-%d.png' % size))
    small.save_svg(os.path.join(HERE, 'tavik.svg'))


if __name__ == '__main__':
    main()
