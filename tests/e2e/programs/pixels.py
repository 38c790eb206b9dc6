#!/usr/bin/env python3
"""Reads a screenshot of a game window as the game's own 320x200 picture.

The window shows the picture in the largest centred 4:3 rectangle, so game
pixel (x, y) is sampled at the centre of its cell in that rectangle.

  pixels.py at SHOT X Y...            colour (#RRGGBB) of each game pixel
  pixels.py count SHOT X0 Y0 X1 Y1 C  pixels of colour C in the inclusive box
  pixels.py colours SHOT X0 Y0 X1 Y1  distinct colours in the box, most frequent first
  pixels.py diffbox A B X0 Y0 X1 Y1   box of the pixels that differ inside the box, or "none"
  pixels.py window W H X Y            window point of game pixel (X, Y) in a W x H window
  pixels.py faded SHOT PICTURE X0 Y0 X1 Y1 C
                                      pixels of colour C in the box of PICTURE (the program's own
                                      picture, as Print Screen writes it) that the window shows
                                      nowhere in full (no window pixel of their cell has colour C),
                                      then all the pixels of colour C in the box
"""
import re
import subprocess
import sys

GAME_W, GAME_H = 320, 200


def display_rect(w, h):
    # Largest 4:3 rectangle in the window, centred.
    if w * 3 >= h * 4:
        rh = h
        rw = h * 4 // 3
    else:
        rw = w
        rh = w * 3 // 4
    return (w - rw) // 2, (h - rh) // 2, rw, rh


def window_point(w, h, x, y):
    rx, ry, rw, rh = display_rect(w, h)
    return rx + ((2 * x + 1) * rw) // (2 * GAME_W), ry + ((2 * y + 1) * rh) // (2 * GAME_H)


def raw(path):
    ppm = subprocess.run(['convert', path, '-depth', '8', 'ppm:-'], check=True, capture_output=True).stdout
    head = re.match(rb'P6\s+(\d+)\s+(\d+)\s+(\d+)\s', ppm)
    return int(head[1]), int(head[2]), ppm[head.end():]


def colour_at(w, data, x, y):
    i = 3 * (y * w + x)
    return '#%02X%02X%02X' % (data[i], data[i + 1], data[i + 2])


def faded(shot, picture, area, colour):
    w, h, data = raw(shot)
    pw, ph, pdata = raw(picture)
    rx, ry, rw, rh = display_rect(w, h)
    count = total = 0
    for x, y in box(area):
        if colour_at(pw, pdata, x, y) != colour:
            continue
        total += 1
        xs = range(rx + x * rw // pw, rx + max(x * rw // pw + 1, ((x + 1) * rw + pw - 1) // pw))
        ys = range(ry + y * rh // ph, ry + max(y * rh // ph + 1, ((y + 1) * rh + ph - 1) // ph))
        if not any(colour_at(w, data, wx, wy) == colour for wy in ys for wx in xs):
            count += 1
    return count, total


def load(path):
    w, h, data = raw(path)
    game = {}
    for y in range(GAME_H):
        for x in range(GAME_W):
            wx, wy = window_point(w, h, x, y)
            i = 3 * (wy * w + wx)
            game[(x, y)] = '#%02X%02X%02X' % (data[i], data[i + 1], data[i + 2])
    return game


def box(args):
    x0, y0, x1, y1 = (int(a) for a in args)
    return [(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)]


def main(argv):
    cmd = argv[1]
    if cmd == 'window':
        w, h, x, y = (int(a) for a in argv[2:6])
        print(*window_point(w, h, x, y))
    elif cmd == 'faded':
        print(*faded(argv[2], argv[3], argv[4:8], argv[8].upper()))
    elif cmd == 'at':
        game = load(argv[2])
        coords = [int(a) for a in argv[3:]]
        print(' '.join(game[(coords[i], coords[i + 1])] for i in range(0, len(coords), 2)))
    elif cmd == 'count':
        game = load(argv[2])
        colour = argv[7].upper()
        print(sum(1 for p in box(argv[3:7]) if game[p] == colour))
    elif cmd == 'colours':
        game = load(argv[2])
        counts = {}
        for p in box(argv[3:7]):
            counts[game[p]] = counts.get(game[p], 0) + 1
        print(' '.join(c for c, _ in sorted(counts.items(), key=lambda kv: -kv[1])))
    elif cmd == 'diffbox':
        a, b = load(argv[2]), load(argv[3])
        diff = [p for p in box(argv[4:8]) if a[p] != b[p]]
        if not diff:
            print('none')
        else:
            xs = [p[0] for p in diff]
            ys = [p[1] for p in diff]
            print(min(xs), min(ys), max(xs), max(ys), len(diff))
    else:
        sys.exit('pixels.py: unknown command ' + cmd)


if __name__ == '__main__':
    main(sys.argv)
