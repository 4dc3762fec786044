#!/usr/bin/env python3
"""Draws the shop's item icons (shop/items/) and its frame pieces (shop/ui/) with the shapes and
sticker style of draw_sprites.py:  python3 content/sprites/draw_shop_sprites.py
"""
import os

from draw_sprites import (BLUE, BROWN, CREAM, DARK_GREEN, GREEN, GREY, INK, LIGHT_BLUE, ORANGE, OUTLINE, PINK,
                          PURPLE, WHITE, YELLOW, Canvas, arc, box, capsule, circle, ellipse, icon, polygon)

RED = (226, 88, 80)
TEAL = (72, 186, 176)
NIGHT = (58, 64, 112)
SAND = (240, 214, 160)


def ball(name, base, accent, pattern):
    parts = [(circle(96, 96, 64), base)]
    if pattern == "stripe":
        parts.append((box(96, 96, 132, 30, 0) & circle(96, 96, 64), accent))
    elif pattern == "dots":
        parts.append((circle(70, 78, 12) | circle(118, 70, 10) | circle(112, 118, 14) | circle(70, 124, 9), accent))
    elif pattern == "star":
        star = polygon([(96, 52), (108, 84), (142, 86), (115, 106), (125, 140), (96, 120), (67, 140), (77, 106),
                        (50, 86), (84, 84)])
        parts.append((star, accent))
    elif pattern == "swirl":
        parts.append((arc(96, 96, 40, 10, 0, 250) | arc(96, 96, 18, 8, 90, 400), accent))
    parts.append((ellipse(72, 66, 16, 9, -35), WHITE))
    return icon(name, parts)


def tube(name, glass, liquid, cap):
    body = capsule(96, 46, 96, 146, 30)
    return icon(name, [
        (body, glass),
        (capsule(96, 104, 96, 146, 24), liquid),
        (box(96, 40, 82, 22, 8), cap),
        (capsule(80, 64, 80, 128, 4), WHITE),
    ])


def background(name, sky, ground, extra):
    frame = box(96, 96, 156, 156, 22)
    parts = [(frame, sky), (frame & box(96, 150, 156, 60), ground)]
    parts += extra
    return icon(name, parts)


def items():
    yield ball("ball-cherry", RED, WHITE, "stripe")
    yield ball("ball-ocean", BLUE, LIGHT_BLUE, "dots")
    yield ball("ball-sunny", YELLOW, ORANGE, "star")
    yield ball("ball-berry", PURPLE, PINK, "swirl")
    yield tube("tube-glass", LIGHT_BLUE, BLUE, GREY)
    yield tube("tube-mint", (196, 236, 214), TEAL, DARK_GREEN)
    yield tube("tube-honey", CREAM, YELLOW, BROWN)
    yield tube("tube-rose", (250, 214, 224), PINK, RED)
    yield background("bg-meadow", LIGHT_BLUE, GREEN, [(circle(140, 60, 16), YELLOW)])
    yield background("bg-night", NIGHT, DARK_GREEN, [(circle(130, 58, 18) - circle(140, 52, 16), CREAM),
                                                   (circle(60, 50, 4) | circle(84, 76, 3) | circle(50, 92, 3), WHITE)])
    yield background("bg-beach", (150, 214, 240), SAND, [(box(96, 116, 156, 16), BLUE), (circle(56, 60, 14), YELLOW)])
    yield background("bg-autumn", (250, 222, 190), BROWN, [(circle(70, 96, 26) | circle(128, 90, 30), ORANGE),
                                                         (box(70, 128, 8, 30) | box(128, 126, 8, 36), BROWN)])


def card(fill, edge):
    canvas = Canvas(256, 256)
    canvas.paint(box(128, 132, 244, 244, 40), INK)
    canvas.paint(box(128, 124, 236, 232, 36), edge)
    canvas.paint(box(128, 120, 236, 220, 36), fill)
    return canvas


def badge(parts, size=128):
    canvas = Canvas(size, size)
    for shape, _ in parts:
        canvas.paint(shape, INK, grow=OUTLINE * size / 192)
    for shape, color in parts:
        canvas.paint(shape, color)
    return canvas


def pieces():
    yield "card", card(CREAM, (255, 228, 186))
    yield "card-selected", card((255, 240, 200), ORANGE)
    yield "lock", badge([(arc(64, 56, 22, 10, 180, 360) | box(42, 56, 10, 14) | box(86, 56, 10, 14), GREY),
                         (box(64, 84, 72, 54, 12), YELLOW), (circle(64, 80, 8) | box(64, 92, 6, 16), INK)])
    yield "check", badge([(circle(64, 64, 48), GREEN),
                          (capsule(42, 66, 58, 82, 7) | capsule(58, 82, 88, 48, 7), WHITE)])
    yield "tab-on", card(ORANGE, (214, 130, 40))
    yield "tab-off", card((250, 232, 204), (226, 204, 170))
    yield "close", badge([(circle(64, 64, 48), RED),
                          (capsule(46, 46, 82, 82, 7) | capsule(82, 46, 46, 82, 7), WHITE)])
    yield "coin", badge([(circle(64, 64, 46), YELLOW), (circle(64, 64, 30), ORANGE),
                         (box(64, 64, 10, 34, 4), YELLOW)])
    yield "ads", badge([(box(64, 64, 96, 70, 16), BLUE), (polygon([(54, 46), (86, 64), (54, 82)]), WHITE)])
    yield "panel", card(WHITE, (236, 226, 210))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for folder, drawings in (("items", (item for item in items())), ("ui", pieces())):
        path = os.path.join(here, "shop", folder)
        os.makedirs(path, exist_ok=True)
        for name, canvas in drawings:
            canvas.save(os.path.join(path, name + ".png"))


if __name__ == "__main__":
    main()
