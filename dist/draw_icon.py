#!/usr/bin/env python3
"""Draws the game's icon (dist/icons/<N>x<N>/quill.png, the hicolor sizes) from the demo's own art:
the watering can of content/sprites/draw_sprites.py on a round meadow badge. Shapes are distance
fields, so every size is drawn, not scaled:  python3 dist/draw_icon.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "content", "sprites"))
import draw_sprites as art  # noqa: E402

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)


class Scaled:
    """A shape drawn in the sprites' SIZE-pixel space, seen on a canvas `scale` times as large."""

    def __init__(self, shape, scale):
        self.shape, self.scale = shape, scale

    def distance(self, x, y):
        return self.shape.distance(x / self.scale, y / self.scale) * self.scale

    def bounds(self, margin):
        x0, y0, x1, y1 = self.shape.bounds(margin / self.scale)
        return x0 * self.scale, y0 * self.scale, x1 * self.scale, y1 * self.scale


def parts():
    badge = art.circle(art.SIZE / 2, art.SIZE / 2, art.SIZE / 2 - art.OUTLINE - 2)
    meadow = badge & art.box(art.SIZE / 2, art.SIZE * 0.82, art.SIZE, art.SIZE * 0.4)
    return [(badge, art.CREAM), (meadow, art.YELLOW)], art.watering_can_parts()


def draw(size):
    scale = size / art.SIZE
    canvas = art.Canvas(size, size)
    background, can = parts()
    for shape, color in background:
        canvas.paint(Scaled(shape, scale), art.INK, grow=max(1.0, art.OUTLINE * scale * 0.6))
        canvas.paint(Scaled(shape, scale), color)
    # The can's own outline is thinner at small sizes, so its shape still reads at 16 pixels.
    outline = max(1.0, art.OUTLINE * scale)
    for shape, _ in can:
        canvas.paint(Scaled(shape, scale), art.INK, grow=outline)
    for shape, color in can:
        canvas.paint(Scaled(shape, scale), color)
    return canvas


def main():
    for size in SIZES:
        folder = os.path.join(HERE, "icons", f"{size}x{size}")
        os.makedirs(folder, exist_ok=True)
        draw(size).save(os.path.join(folder, "quill.png"))


if __name__ == "__main__":
    main()
