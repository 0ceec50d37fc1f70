#!/usr/bin/python3
"""Draws the shell's bitmaps and icons in the classic 16-colour look and writes them beside Shell.rc.

Run it again after changing a picture: ./resources/art/make_art.py (the files it writes are kept in
the repository, so the build does not need it).
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)

BLACK = (0, 0, 0)
MAROON = (128, 0, 0)
GREEN = (0, 128, 0)
OLIVE = (128, 128, 0)
NAVY = (0, 0, 128)
PURPLE = (128, 0, 128)
TEAL = (0, 128, 128)
SILVER = (192, 192, 192)
GRAY = (128, 128, 128)
RED = (255, 0, 0)
LIME = (0, 255, 0)
YELLOW = (255, 255, 0)
BLUE = (0, 0, 255)
FUCHSIA = (255, 0, 255)
AQUA = (0, 255, 255)
WHITE = (255, 255, 255)


class Canvas:
    def __init__(self, width, height, fill):
        self.width = width
        self.height = height
        self.pixels = [[fill] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def get(self, x, y):
        return self.pixels[y][x]

    def fill(self, left, top, right, bottom, colour):
        """Fills [left, right) x [top, bottom)."""
        for y in range(top, bottom):
            for x in range(left, right):
                self.put(x, y, colour)

    def frame(self, left, top, right, bottom, colour):
        for x in range(left, right):
            self.put(x, top, colour)
            self.put(x, bottom - 1, colour)
        for y in range(top, bottom):
            self.put(left, y, colour)
            self.put(right - 1, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.put(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def polygon(self, points, colour):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            for x in range(int(min(xs)), int(max(xs)) + 1):
                if inside(points, x + 0.5, y + 0.5):
                    self.put(x, y, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, colour)

    def blit(self, other, left, top, transparent=None):
        for y in range(other.height):
            for x in range(other.width):
                c = other.get(x, y)
                if c != transparent:
                    self.put(left + x, top + y, c)


def inside(points, x, y):
    result = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


# Pictures are drawn on a 16-unit grid and scaled: s(v) maps grid units to pixels.
class Pen:
    def __init__(self, canvas, left, top, scale):
        self.c = canvas
        self.left = left
        self.top = top
        self.k = scale

    def p(self, x, y):
        return (round(self.left + x * self.k), round(self.top + y * self.k))

    def fill(self, l, t, r, b, colour):
        x0, y0 = self.p(l, t)
        x1, y1 = self.p(r, b)
        self.c.fill(x0, y0, x1, y1, colour)

    def frame(self, l, t, r, b, colour):
        x0, y0 = self.p(l, t)
        x1, y1 = self.p(r, b)
        self.c.frame(x0, y0, x1, y1, colour)

    def box(self, l, t, r, b, face, edge=BLACK):
        self.fill(l, t, r, b, face)
        self.frame(l, t, r, b, edge)

    def line(self, x0, y0, x1, y1, colour):
        a = self.p(x0, y0)
        b = self.p(x1, y1)
        self.c.line(a[0], a[1], b[0], b[1], colour)

    def poly(self, points, colour):
        self.c.polygon([(self.left + x * self.k, self.top + y * self.k) for x, y in points], colour)

    def disc(self, cx, cy, r, colour):
        self.c.disc(self.left + cx * self.k, self.top + cy * self.k, r * self.k, colour)


def page(pen, l=3, t=1, r=12, b=15):
    pen.box(l, t, r, b, WHITE)
    pen.poly([(r - 3, t), (r, t), (r, t + 3)], GRAY)
    for y in range(t + 4, b - 2, 2):
        pen.line(l + 2, y, r - 3, y, GRAY)


def folder(pen, colour=YELLOW, l=1, t=4, r=15, b=14):
    pen.box(l, t + 1, l + 5, t + 3, colour)
    pen.box(l, t + 2, r, b, colour)
    pen.line(l + 1, t + 3, r - 2, t + 3, WHITE)


def draw_new_task(pen):
    page(pen)
    pen.poly([(11, 0), (12.5, 3.5), (16, 4), (13, 6), (14, 10), (11, 7.5), (8, 10), (9, 6), (6, 4), (9.5, 3.5)], YELLOW)
    pen.line(11, 1, 11, 8, OLIVE)


def draw_new_group(pen):
    folder(pen)
    pen.fill(10, 7, 16, 9, GREEN)
    pen.fill(12, 5, 14, 11, GREEN)


def draw_start(pen):
    pen.poly([(4, 2), (13, 8), (4, 14)], GREEN)
    pen.line(4, 2, 4, 14, BLACK)
    pen.line(4, 14, 13, 8, BLACK)
    pen.line(5, 4, 5, 12, LIME)


def draw_start_all(pen):
    pen.poly([(1, 3), (8, 8), (1, 13)], GREEN)
    pen.poly([(7, 3), (14, 8), (7, 13)], GREEN)
    pen.line(7, 13, 14, 8, BLACK)
    pen.line(1, 13, 8, 8, BLACK)
    pen.line(2, 5, 2, 11, LIME)
    pen.line(8, 5, 8, 11, LIME)


def draw_stop(pen):
    pen.box(3, 3, 13, 13, MAROON)
    pen.frame(4, 4, 12, 12, FUCHSIA)


def draw_restore(pen):
    page(pen, 5, 1, 15, 15)
    pen.poly([(1, 8), (5, 4), (5, 6.5), (10, 6.5), (10, 9.5), (5, 9.5), (5, 12)], BLUE)
    pen.line(1, 8, 5, 12, NAVY)


def draw_estimate(pen):
    pen.line(1, 14, 15, 14, BLACK)
    pen.line(1, 1, 1, 14, BLACK)
    pen.box(3, 8, 6, 14, BLUE)
    pen.box(7, 4, 10, 14, GREEN)
    pen.box(11, 10, 14, 14, TEAL)


def draw_modify(pen):
    page(pen, 1, 1, 11, 15)
    pen.poly([(7, 14), (8, 11), (14, 4), (16, 6), (10, 13)], YELLOW)
    pen.line(8, 11, 14, 4, OLIVE)
    pen.poly([(14, 4), (15, 3), (17, 5), (16, 6)], MAROON)
    pen.line(7, 14, 8, 13, BLACK)


def draw_delete(pen):
    for d in (0, 1):
        pen.line(3 + d, 3, 12 + d, 13, MAROON)
        pen.line(12 + d, 3, 3 + d, 13, MAROON)
    pen.line(3, 4, 11, 13, BLACK)


def draw_log_window(pen):
    pen.box(1, 2, 15, 14, WHITE)
    pen.fill(1, 2, 15, 5, NAVY)
    pen.frame(1, 2, 15, 14, BLACK)
    for i, colour in enumerate((BLACK, GREEN, MAROON, BLACK)):
        pen.line(3, 6 + 2 * i, 12 - i, 6 + 2 * i, colour)


def draw_sound(pen):
    pen.box(2, 6, 6, 10, GRAY)
    pen.poly([(5, 6), (10, 2), (10, 14), (5, 10)], SILVER)
    pen.line(10, 2, 10, 14, BLACK)
    pen.line(5, 6, 10, 2, BLACK)
    pen.line(5, 10, 10, 14, BLACK)
    pen.line(12, 6, 12, 10, NAVY)
    pen.line(14, 4, 14, 12, NAVY)


def draw_smtp(pen):
    pen.box(1, 4, 15, 13, WHITE)
    pen.line(1, 4, 8, 9, GRAY)
    pen.line(15, 4, 8, 9, GRAY)
    pen.frame(1, 4, 15, 13, BLACK)


def draw_default_folder(pen):
    folder(pen)
    pen.disc(12, 11, 3, GREEN)
    pen.line(10.5, 11, 12, 12.5, WHITE)
    pen.line(12, 12.5, 14, 9.5, WHITE)


def draw_exit(pen):
    pen.box(3, 1, 12, 15, OLIVE)
    pen.poly([(3, 1), (9, 3), (9, 16), (3, 15)], MAROON)
    pen.disc(7.5, 9, 0.8, YELLOW)


def draw_clear(pen):
    pen.poly([(1, 11), (8, 4), (14, 10), (10, 14), (4, 14)], SILVER)
    pen.poly([(1, 11), (4, 8), (9, 13), (8, 14), (4, 14)], FUCHSIA)
    pen.line(8, 4, 14, 10, BLACK)
    pen.line(1, 11, 4, 14, BLACK)
    pen.line(1, 15, 15, 15, GRAY)


def draw_copy(pen):
    page(pen, 1, 1, 9, 11)
    page(pen, 6, 5, 15, 15)


def draw_show(pen):
    pen.box(1, 2, 15, 14, SILVER)
    pen.fill(2, 3, 14, 5, NAVY)
    pen.box(3, 7, 13, 12, WHITE)


def draw_explore(pen):
    folder(pen)
    pen.disc(10, 9, 3, AQUA)
    pen.frame(7, 6, 13, 12, BLACK)
    pen.line(12, 11, 15, 14, BLACK)
    pen.line(13, 11, 15, 13, BLACK)


def draw_about(pen):
    pen.disc(8, 8, 7, BLUE)
    pen.fill(7, 3, 9, 5, WHITE)
    pen.fill(7, 6, 9, 13, WHITE)


# Command ids, in the order of the main toolbar's buttons (128) and of the menu images (139).
MAIN_TOOLBAR = [
    (57600, draw_new_task), (32778, draw_new_group), None,
    (32774, draw_start), (32776, draw_start_all), (32775, draw_stop), None,
    (32777, draw_restore), (32787, draw_estimate), None,
    (32780, draw_modify), (32771, draw_delete), None,
    (32796, draw_log_window),
]
MENU_TOOLBAR = MAIN_TOOLBAR + [
    None, (32791, draw_sound), (32802, draw_smtp), (32795, draw_default_folder), None,
    (32793, draw_clear), (32794, draw_copy), (32784, draw_show), (32800, draw_explore), (57665, draw_exit),
    (57664, draw_about),
]


def strip(buttons, size, background, scale, shade=None):
    drawn = [b for b in buttons if b]
    canvas = Canvas(size[0] * len(drawn), size[1], background)
    for i, (_, draw) in enumerate(drawn):
        # Each picture on its own cell, so nothing spills into its neighbour.
        cell = Canvas(size[0], size[1], background)
        draw(Pen(cell, (size[0] - 16 * scale) / 2, (size[1] - 16 * scale) / 2, scale))
        canvas.blit(cell, i * size[0], 0)
    if shade:
        for y in range(canvas.height):
            for x in range(canvas.width):
                c = canvas.get(x, y)
                if c != background:
                    canvas.put(x, y, shade(c))
    return canvas


# The toolbar's normal images are the hot ones in muted colours, as flat bars show them.
MUTED = {LIME: GREEN, YELLOW: OLIVE, BLUE: NAVY, AQUA: TEAL, FUCHSIA: MAROON, WHITE: SILVER, SILVER: GRAY}


def write_bmp(canvas, name):
    stride = (canvas.width * 3 + 3) & ~3
    rows = []
    for y in range(canvas.height - 1, -1, -1):
        row = bytearray()
        for x in range(canvas.width):
            r, g, b = canvas.get(x, y)
            row += bytes((b, g, r))
        row += bytes(stride - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(data), 0, 0, 14 + len(header)))
        f.write(header)
        f.write(data)


def icon_image(canvas, transparent):
    w, h = canvas.width, canvas.height
    xor = bytearray()
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        bits = bytearray(mask_stride)
        for x in range(w):
            c = canvas.get(x, y)
            if c == transparent:
                xor += bytes((0, 0, 0, 0))
                bits[x // 8] |= 0x80 >> (x % 8)
            else:
                xor += bytes((c[2], c[1], c[0], 255))
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + bytes(xor) + bytes(mask)


def write_ico(canvases, name, transparent):
    images = [icon_image(c, transparent) for c in canvases]
    offset = 6 + 16 * len(images)
    directory = b""
    for c, image in zip(canvases, images):
        directory += struct.pack("<BBBBHHII", c.width % 256, c.height % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, len(images)) + directory + b"".join(images))


def draw_drive(pen, filled):
    """The program's picture: a drive with a green arrow going into it; `filled` of 11 lamps lit."""
    pen.box(1, 8, 15, 15, SILVER)
    pen.line(2, 9, 14, 9, WHITE)
    pen.line(2, 14, 14, 14, GRAY)
    pen.fill(3, 11, 13, 13, BLACK)
    if filled is not None:
        lit = round(10 * (filled + 1) / 11)
        pen.fill(3, 11, 3 + lit, 13, LIME)
    pen.poly([(5, 0), (11, 0), (11, 3), (14, 3), (8, 8), (2, 3), (5, 3)], GREEN)
    pen.line(5, 0, 11, 0, BLACK)
    pen.line(2, 3, 8, 8, BLACK)
    pen.line(14, 3, 8, 8, BLACK)
    pen.line(6, 1, 6, 4, LIME)


GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "D": ["11100", "10010", "10001", "10001", "10001", "10010", "11100"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    " ": ["00000"] * 7,
}


def text(canvas, x, y, words, scale, colour, shadow=None):
    for ch in words:
        glyph = GLYPHS[ch]
        for gy, row in enumerate(glyph):
            for gx, bit in enumerate(row):
                if bit == "1":
                    if shadow:
                        canvas.fill(x + gx * scale + 1, y + gy * scale + 1, x + (gx + 1) * scale + 1,
                                    y + (gy + 1) * scale + 1, shadow)
                    canvas.fill(x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, colour)
        x += 6 * scale
    return x


def text_width(words, scale):
    return len(words) * 6 * scale - scale


def splash():
    width, height = 380, 220
    c = Canvas(width, height, TEAL)
    # A raised classic panel with a navy title band.
    c.fill(0, 0, width, 64, NAVY)
    c.frame(0, 0, width, height, BLACK)
    c.line(1, 1, width - 2, 1, WHITE)
    c.line(1, 1, 1, height - 2, WHITE)
    c.line(1, height - 2, width - 2, height - 2, GRAY)
    c.line(width - 2, 1, width - 2, height - 2, GRAY)
    c.fill(1, 64, width - 1, 66, SILVER)
    name = "BRIMVALE"
    text(c, (width - text_width(name, 5)) // 2, 12, name, 5, WHITE, shadow=BLACK)
    sub = "BACKUP PRO"
    text(c, 150, 96, sub, 3, YELLOW, shadow=BLACK)
    draw_drive(Pen(c, 40, 84, 5), 10)
    line = "VERSION 1.0"
    text(c, 150, 136, line, 2, WHITE)
    line = "LOADING TASKS"
    text(c, 150, 160, line, 2, SILVER)
    for i in range(11):
        c.fill(150 + i * 18, 184, 150 + i * 18 + 14, 194, LIME if i < 7 else GREEN)
        c.frame(150 + i * 18, 184, 150 + i * 18 + 14, 194, BLACK)
    return c


def sync_actions():
    """The synchronisation review's action images, 12 x 12 each on white (the mask colour):
    copy to the first folder, copy to the second, erase from the second, erase from the first,
    and nothing to do."""
    c = Canvas(60, 12, WHITE)

    def arrow(left, pointing_right, colour):
        c.fill(left + 2, 5, left + 10, 7, colour)
        for i in range(5):
            tip = left + 10 - i if pointing_right else left + 1 + i
            c.fill(tip, 6 - i - 1 if i else 5, tip + 1, 6 + i + 1 if i else 7, colour)

    def cross(left, colour):
        for i in range(7):
            c.fill(left + i, 2 + i, left + 2 + i, 3 + i, colour)
            c.fill(left + 6 - i, 2 + i, left + 8 - i, 3 + i, colour)

    arrow(0, False, GREEN)
    arrow(12, True, GREEN)
    cross(24 + 1, RED)
    c.fill(24 + 10, 1, 24 + 11, 11, NAVY)  # the second (right) side
    cross(36 + 3, RED)
    c.fill(36 + 1, 1, 36 + 2, 11, NAVY)  # the first (left) side
    c.fill(48 + 3, 4, 48 + 9, 5, GRAY)
    c.fill(48 + 3, 7, 48 + 9, 8, GRAY)
    return c


def main():
    write_bmp(strip(MAIN_TOOLBAR, (24, 24), RED, 1.5, shade=lambda c: MUTED.get(c, c)), "toolbar.bmp")
    write_bmp(strip(MAIN_TOOLBAR, (24, 24), RED, 1.5), "toolbar-hot.bmp")
    write_bmp(strip(MENU_TOOLBAR, (16, 15), SILVER, 15 / 16), "menu-images.bmp")
    write_bmp(splash(), "splash.bmp")
    write_bmp(sync_actions(), "SyncActions.bmp")
    big = Canvas(32, 32, FUCHSIA)
    draw_drive(Pen(big, 0, 0, 2), None)
    small = Canvas(16, 16, FUCHSIA)
    draw_drive(Pen(small, 0, 0, 1), None)
    write_ico([big, small], "program.ico", FUCHSIA)
    for i in range(11):
        frame = Canvas(16, 16, FUCHSIA)
        draw_drive(Pen(frame, 0, 0, 1), i)
        write_ico([frame], "busy%02d.ico" % i, FUCHSIA)


if __name__ == "__main__":
    main()
