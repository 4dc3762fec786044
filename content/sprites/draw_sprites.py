#!/usr/bin/env python3
"""Draws the choice and speech-bubble sprites (ui/ and icons/ next to this file) from shapes.

Flat stickers: every shape is a signed distance field, filled with anti-aliased edges, and the
icons get one dark outline around their whole silhouette. Only the standard library is used, so
the art can be redrawn anywhere:  python3 content/sprites/draw_sprites.py
"""
import math
import os
import struct
import zlib

INK = (47, 49, 66)
WHITE = (255, 255, 255)
CREAM = (255, 249, 238)
BLUE = (86, 164, 222)
LIGHT_BLUE = (170, 218, 247)
GREEN = (104, 180, 96)
DARK_GREEN = (66, 138, 76)
ORANGE = (244, 162, 60)
PINK = (238, 120, 150)
YELLOW = (250, 212, 88)
BROWN = (176, 120, 78)
PURPLE = (160, 112, 204)
SKIN = (246, 202, 164)
GREY = (150, 156, 172)

OUTLINE = 7.0  # icon outline, pixels


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def paint(self, shape, color, alpha=1.0, grow=0.0):
        """Paints `shape` (grown by `grow` pixels) over what is there."""
        x0, y0, x1, y1 = shape.bounds(grow + 1.5)
        for y in range(max(0, int(y0)), min(self.height, int(y1) + 1)):
            for x in range(max(0, int(x0)), min(self.width, int(x1) + 1)):
                coverage = min(1.0, max(0.0, 0.5 - (shape.distance(x + 0.5, y + 0.5) - grow)))
                if coverage > 0:
                    self.blend(x, y, color, coverage * alpha)

    def blend(self, x, y, color, a):
        pixel = self.pixels[y * self.width + x]
        out = a + pixel[3] * (1 - a)
        if out <= 0:
            return
        for i in range(3):
            pixel[i] = (color[i] / 255 * a + pixel[i] * pixel[3] * (1 - a)) / out
        pixel[3] = out

    def sticker(self, parts):
        """Parts as (shape, colour): one outline around them all, then the fills in order."""
        for shape, _ in parts:
            self.paint(shape, INK, grow=OUTLINE)
        for shape, color in parts:
            self.paint(shape, color)

    def save(self, path):
        rows = b"".join(
            b"\x00" + bytes(round(min(1.0, max(0.0, c)) * 255) for p in self.pixels[y * self.width:(y + 1) * self.width] for c in p)
            for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        with open(path, "wb") as file:
            file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


class Shape:
    def __init__(self, distance, bounds):
        self.distance, self._bounds = distance, bounds

    def bounds(self, margin):
        x0, y0, x1, y1 = self._bounds
        return x0 - margin, y0 - margin, x1 + margin, y1 + margin

    def __or__(self, other):
        a, b = self._bounds, other._bounds
        return Shape(lambda x, y: min(self.distance(x, y), other.distance(x, y)),
                     (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3])))

    def __sub__(self, other):
        return Shape(lambda x, y: max(self.distance(x, y), -other.distance(x, y)), self._bounds)

    def __and__(self, other):
        return Shape(lambda x, y: max(self.distance(x, y), other.distance(x, y)), self._bounds)


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry, angle=0.0):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def distance(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * c + dy * s, -dx * s + dy * c
        k = math.hypot(u / rx, v / ry)
        # The implicit function over its gradient: close to the true distance near the edge.
        gradient = math.hypot(u / (rx * rx), v / (ry * ry))
        return (k - 1) * k / gradient if gradient > 0 else -min(rx, ry)

    r = max(rx, ry)
    return Shape(distance, (cx - r, cy - r, cx + r, cy + r))


def box(cx, cy, w, h, radius=0.0, angle=0.0):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def distance(x, y):
        dx, dy = x - cx, y - cy
        u, v = abs(dx * c + dy * s) - (w / 2 - radius), abs(-dx * s + dy * c) - (h / 2 - radius)
        return math.hypot(max(u, 0), max(v, 0)) + min(max(u, v), 0) - radius

    r = math.hypot(w, h) / 2
    return Shape(distance, (cx - r, cy - r, cx + r, cy + r))


def capsule(ax, ay, bx, by, r):
    def distance(x, y):
        px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - dx * t, py - dy * t) - r

    return Shape(distance, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))


def polygon(points):
    def distance(x, y):
        d, inside = float("inf"), False
        for i, (ax, ay) in enumerate(points):
            bx, by = points[i - 1]
            ex, ey, wx, wy = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -d if inside else d

    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return Shape(distance, (min(xs), min(ys), max(xs), max(ys)))


def arc(cx, cy, r, width, start, end):
    """A stroke along a circle from `start` to `end` degrees (0 = right, clockwise on screen)."""
    a0, a1 = math.radians(start), math.radians(end)

    def distance(x, y):
        angle = math.atan2(y - cy, x - cx)
        while angle < a0:
            angle += 2 * math.pi
        if angle <= a1:
            return abs(math.hypot(x - cx, y - cy) - r) - width / 2
        ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (a0, a1)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width / 2

    rr = r + width
    return Shape(distance, (cx - rr, cy - rr, cx + rr, cy + rr))


SIZE = 192


def icon(name, parts):
    canvas = Canvas(SIZE, SIZE)
    canvas.sticker(parts)
    return name, canvas


def watering_can_parts():
    return [
        (capsule(118, 104, 156, 64, 9), GREEN),
        (box(158, 60, 30, 16, 6, -45), DARK_GREEN),
        (arc(62, 92, 30, 13, 180, 360), DARK_GREEN),
        (box(78, 120, 92, 78, 16), GREEN),
        (box(78, 84, 50, 12, 6), DARK_GREEN),
        (circle(164, 92, 6) | circle(174, 112, 6) | circle(156, 120, 6), LIGHT_BLUE),
    ]


def watering_can():
    return icon("watering-can", watering_can_parts())


def pond():
    return icon("pond", [
        (ellipse(96, 110, 80, 46), BLUE),
        (arc(76, 104, 26, 6, 200, 320), LIGHT_BLUE),
        (circle(128, 118, 24) - polygon([(128, 118), (160, 100), (160, 118)]), GREEN),
        (circle(124, 110, 8), PINK),
    ])


def peek():
    bush = circle(62, 128, 38) | circle(130, 128, 38) | circle(96, 104, 44) | box(96, 146, 132, 40, 18)
    return icon("peek", [
        (bush, GREEN),
        (circle(78, 108, 16) | circle(114, 108, 16), WHITE),
        (circle(82, 112, 7) | circle(118, 112, 7), INK),
        (arc(96, 156, 40, 5, 200, 250) | arc(96, 150, 52, 5, 300, 340), DARK_GREEN),
    ])


def shout():
    return icon("shout", [
        (polygon([(40, 84), (104, 52), (104, 140), (40, 108)]), ORANGE),
        (box(36, 96, 22, 34, 6), YELLOW),
        (capsule(62, 116, 70, 144, 8), ORANGE),
        (arc(110, 96, 26, 9, -50, 50), INK),
        (arc(110, 96, 50, 9, -45, 45), INK),
    ])


def paw():
    return icon("paw", [
        (ellipse(96, 124, 40, 32), BROWN),
        (ellipse(52, 84, 15, 19, -20) | ellipse(80, 58, 16, 20, -8) | ellipse(112, 58, 16, 20, 8)
         | ellipse(140, 84, 15, 19, 20), BROWN),
    ])


def hand():
    return icon("hand", [
        (box(102, 126, 96, 76, 26), SKIN),
        (capsule(60, 128, 38, 96, 10), SKIN),
        (capsule(68, 96, 68, 46, 10), SKIN),
        (capsule(92, 94, 92, 34, 10), SKIN),
        (capsule(116, 94, 116, 38, 10), SKIN),
        (capsule(140, 100, 140, 56, 10), SKIN),
    ])


def paper():
    return icon("paper", [
        (polygon([(40, 44), (114, 36), (128, 150), (54, 158)]), WHITE),
        (capsule(60, 72, 104, 67, 3) | capsule(63, 96, 108, 91, 3) | capsule(66, 120, 100, 116, 3), GREY),
        (box(144, 126, 40, 56, 10), YELLOW),
        (polygon([(132, 100), (156, 100), (148, 76), (140, 76)]), ORANGE),
    ])


def yarn():
    return icon("yarn", [
        (capsule(128, 146, 170, 150, 5) | capsule(170, 150, 176, 128, 5), PINK),
        (circle(92, 96, 58), PINK),
        (arc(70, 130, 56, 7, 230, 320) | arc(120, 70, 60, 7, 100, 180) | arc(48, 60, 70, 7, 10, 70), PURPLE),
    ])


def slow():
    return icon("slow", [
        (capsule(36, 136, 160, 136, 16) | capsule(150, 134, 168, 96, 11), YELLOW),
        (capsule(162, 92, 158, 66, 3) | capsule(172, 94, 178, 70, 3), INK),
        (circle(92, 104, 44), ORANGE),
        (arc(92, 104, 24, 8, 0, 300) | arc(94, 104, 10, 7, 150, 420), BROWN),
    ])


def run():
    shoe = polygon([(54, 74), (96, 78), (118, 108), (162, 118), (170, 142), (50, 142)])
    return icon("run", [
        (capsule(18, 88, 44, 88, 5) | capsule(10, 112, 40, 112, 5) | capsule(20, 136, 40, 136, 5), LIGHT_BLUE),
        (shoe, PINK),
        (box(110, 148, 124, 16, 8), WHITE),
        (capsule(80, 98, 96, 92, 3) | capsule(88, 110, 104, 104, 3), WHITE),
    ])


def blow():
    return icon("blow", [
        (capsule(30, 70, 130, 70, 8) | arc(130, 52, 18, 16, -90, 90), LIGHT_BLUE),
        (capsule(20, 104, 150, 104, 8) | arc(150, 124, 20, 16, -90, 90), WHITE),
        (capsule(44, 138, 110, 138, 8) | arc(110, 154, 16, 16, -90, 90), LIGHT_BLUE),
    ])


def lily_pad():
    pad = circle(96, 104, 66) - polygon([(96, 104), (170, 76), (170, 104)])
    petals = circle(96, 76, 14) | circle(120, 92, 14) | circle(112, 118, 14) | circle(80, 118, 14) | circle(72, 92, 14)
    return icon("lily-pad", [
        (pad, GREEN),
        (arc(96, 104, 40, 5, 120, 200), DARK_GREEN),
        (petals, PINK),
        (circle(96, 100, 10), YELLOW),
    ])


def placeholder():
    canvas = Canvas(SIZE, SIZE)
    canvas.paint(circle(96, 96, 56), GREY, alpha=0.35)
    return "placeholder", canvas


def circle_piece():
    """The corner of a rounded box, tinted by its image."""
    canvas = Canvas(96, 96)
    canvas.paint(circle(48, 48, 48), WHITE)
    return canvas


def option_button():
    canvas = Canvas(256, 256)
    canvas.paint(box(128, 132, 244, 244, 56), INK)
    canvas.paint(box(128, 122, 232, 226, 50), (255, 228, 186))
    canvas.paint(box(128, 118, 232, 218, 50), CREAM)
    return canvas


def bubble_tail():
    """Points down and to the right; its top overlaps the box it hangs from."""
    canvas = Canvas(96, 80)
    tail = polygon([(8, -40), (66, -40), (84, 74)])
    canvas.paint(tail, INK, grow=6)
    canvas.paint(tail, WHITE)
    return canvas


def shade():
    """Darkens upwards from the bottom, behind the options."""
    canvas = Canvas(4, 256)
    for y in range(256):
        for x in range(4):
            canvas.blend(x, y, WHITE, (y / 255) ** 1.6)
    return canvas


def dialog_panel(h):
    """The card of a pop-up: a blue header band over cream, on a soft shadow."""
    w, r = 860, 56
    canvas = Canvas(w, h)
    canvas.paint(box(w / 2, h / 2 + 10, w - 28, h - 30, r), INK, alpha=0.3)
    canvas.paint(box(w / 2, h / 2 - 4, w - 28, h - 36, r), INK)
    card = box(w / 2, h / 2 - 4, w - 44, h - 52, r - 8)
    canvas.paint(card, CREAM)
    canvas.paint(card & box(w / 2, 84, w, 160), BLUE)
    canvas.paint(card & box(w / 2, 166, w, 8), (62, 128, 186))
    return canvas


def dialog_toast():
    """The pill of a notice that floats up."""
    w, h = 760, 150
    canvas = Canvas(w, h)
    canvas.paint(box(w / 2, h / 2 + 6, w - 20, h - 24, (h - 24) / 2), INK, alpha=0.3)
    canvas.paint(box(w / 2, h / 2 - 2, w - 20, h - 28, (h - 28) / 2), INK)
    canvas.paint(box(w / 2, h / 2 - 2, w - 32, h - 40, (h - 40) / 2), (72, 76, 104))
    return canvas


def dialog_button(face, lip):
    w, h = 340, 130
    canvas = Canvas(w, h)
    canvas.paint(box(w / 2, h / 2 + 2, w - 12, h - 12, 40), INK)
    canvas.paint(box(w / 2, h / 2 - 2, w - 24, h - 28, 34), lip)
    canvas.paint(box(w / 2, h / 2 - 7, w - 24, h - 38, 34), face)
    return canvas


def star_shape(cx, cy, outer, inner):
    points = []
    for i in range(10):
        radius = outer if i % 2 == 0 else inner
        angle = math.radians(-90 + 36 * i)
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return polygon(points)


def star(lit):
    """An empty star slot, or the lit star drawn over it."""
    canvas = Canvas(128, 128)
    shape = star_shape(64, 68, 54, 24)
    if lit:
        canvas.paint(shape, YELLOW, grow=-1)
        canvas.paint(star_shape(58, 60, 22, 10), WHITE, alpha=0.45)
    else:
        canvas.paint(shape, INK, grow=6)
        canvas.paint(shape, (226, 218, 204))
    return canvas


def input_field():
    w, h = 700, 120
    canvas = Canvas(w, h)
    canvas.paint(box(w / 2, h / 2, w - 8, h - 8, 30), INK)
    canvas.paint(box(w / 2, h / 2 + 3, w - 20, h - 26, 24), WHITE)
    return canvas


def draw_dialog_sprites(ui):
    dialog_panel(680).save(os.path.join(ui, "dialog-panel.png"))
    dialog_panel(840).save(os.path.join(ui, "dialog-panel-tall.png"))
    dialog_toast().save(os.path.join(ui, "dialog-toast.png"))
    dialog_button(GREEN, DARK_GREEN).save(os.path.join(ui, "button-green.png"))
    dialog_button(CREAM, (226, 206, 172)).save(os.path.join(ui, "button-cream.png"))
    panel().save(os.path.join(ui, "panel.png"))
    pill_button().save(os.path.join(ui, "pill-button.png"))
    star(False).save(os.path.join(ui, "star.png"))
    star(True).save(os.path.join(ui, "star-lit.png"))
    input_field().save(os.path.join(ui, "input-field.png"))


def panel():
    """The card behind an end-of-level view."""
    canvas = Canvas(760, 860)
    canvas.paint(box(380, 438, 740, 836, 72), INK)
    canvas.paint(box(380, 424, 724, 816, 64), (255, 228, 186))
    canvas.paint(box(380, 418, 724, 804, 64), CREAM)
    return canvas


def pill_button():
    """A wide button, white so that its image tints it; the outline stays dark."""
    canvas = Canvas(460, 160)
    canvas.paint(box(230, 84, 448, 148, 70), INK)
    canvas.paint(box(230, 76, 436, 134, 64), (214, 214, 214))
    canvas.paint(box(230, 72, 436, 126, 62), WHITE)
    return canvas


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ui = os.path.join(here, "ui")
    icons = os.path.join(here, "icons")
    os.makedirs(ui, exist_ok=True)
    os.makedirs(icons, exist_ok=True)
    circle_piece().save(os.path.join(ui, "circle.png"))
    option_button().save(os.path.join(ui, "option-button.png"))
    bubble_tail().save(os.path.join(ui, "bubble-tail.png"))
    shade().save(os.path.join(ui, "shade.png"))
    draw_dialog_sprites(ui)
    for draw in (watering_can, pond, peek, shout, paw, hand, paper, yarn, slow, run, blow, lily_pad, placeholder):
        name, canvas = draw()
        canvas.save(os.path.join(icons, name + ".png"))


if __name__ == "__main__":
    main()
