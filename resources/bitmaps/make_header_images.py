"""Writes the images of the list header's context menu: sort ascending, sort descending, align
left, centre and right; 16 x 15 each, black on the standard light grey (the face colour the
toolbar loader maps to the user's)."""
import struct
import sys

GREY = (192, 192, 192)
BLACK = (0, 0, 0)
W, H = 16, 15


def lines(spans):
    """Horizontal strokes two pixels apart: (x0, x1) per line, from the top."""
    pts = []
    for n, (x0, x1) in enumerate(spans):
        y = 3 + 2 * n
        pts += [(x, y) for x in range(x0, x1)]
    return pts


def arrow(up):
    """An arrow at the right: a shaft and a head pointing up or down."""
    pts = [(12, y) for y in range(3, 12)]
    tip, step = (3, 1) if up else (11, -1)
    for i in range(1, 4):
        pts += [(12 - i, tip + i * step), (12 + i, tip + i * step)]
    return pts


def sort(up):
    widths = [2, 4, 6, 8] if up else [8, 6, 4, 2]
    return lines([(1, 1 + w) for w in widths] + [(0, 0)]) + arrow(up)


def align(where):
    widths = [10, 6, 10, 6, 10]
    spans = []
    for w in widths:
        x0 = {"left": 2, "centre": 2 + (12 - w) // 2, "right": 14 - w}[where]
        spans.append((x0, x0 + w))
    return lines(spans)


def write_bmp(path, images):
    width = W * len(images)
    pixels = [[GREY] * width for _ in range(H)]
    for n, pts in enumerate(images):
        for x, y in pts:
            if 0 <= x < W and 0 <= y < H:
                pixels[y][W * n + x] = BLACK
    row_bytes = (width * 3 + 3) & ~3
    data = b""
    for row in reversed(pixels):
        line = b"".join(struct.pack("BBB", b, g, r) for r, g, b in row)
        data += line + b"\0" * (row_bytes - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    write_bmp(folder + "/tk_header_images.bmp",
              [sort(True), sort(False), align("left"), align("centre"), align("right")])
