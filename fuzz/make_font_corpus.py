#!/usr/bin/env python3
"""Writes the font fuzz target's seed corpus: tiny TrueType fonts that FreeType reads, each reaching a
different part of the loader (plain outlines, curves and kerning, composite glyphs, lines of no height or of giant height).

Usage: fuzz/make_font_corpus.py fuzz/corpus/ttf_load_fuzz
"""
import struct
import sys
from pathlib import Path

UNITS = 1000
FIRST, LAST = 0x20, 0x7E  # printable ASCII, mapped to glyphs 1 onwards
EXTRA = [0xE9, 0x20AC]    # é and €, one glyph each after the ASCII ones


def simple_glyph(contours):
    """A glyph of closed contours; each point is (x, y, on_curve)."""
    points = [p for contour in contours for p in contour]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    out = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for contour in contours:
        end += len(contour)
        out += struct.pack(">H", end)
    out += struct.pack(">H", 0)  # no instructions
    out += bytes(1 if p[2] else 0 for p in points)
    previous = 0
    for x in xs:
        out += struct.pack(">h", x - previous)
        previous = x
    previous = 0
    for y in ys:
        out += struct.pack(">h", y - previous)
        previous = y
    return out


def composite_glyph(parts):
    """A glyph made of other glyphs, each (glyph index, dx, dy)."""
    out = struct.pack(">hhhhh", -1, 0, 0, 900, 900)
    for i, (index, dx, dy) in enumerate(parts):
        flags = 0x0001 | 0x0002 | (0x0020 if i + 1 < len(parts) else 0)  # word args, xy values, more
        out += struct.pack(">HHhh", flags, index, dx, dy)
    return out


SQUARE = [[(100, 0, True), (100, 700, True), (500, 700, True), (500, 0, True)]]
TRIANGLE = [[(50, 0, True), (300, 700, True), (550, 0, True)]]
RING = [[(50, 350, True), (300, 700, False), (550, 350, True), (300, 0, False)],
        [(200, 350, True), (300, 200, False), (400, 350, True), (300, 500, False)]]


def pad4(data):
    return data + b"\0" * (-len(data) % 4)


def cmap_table(codes):
    """Format 4: each code a segment of its own onto glyphs 1, 2, ... in order."""
    segments = [(c, c, (i + 1 - c) & 0xFFFF) for i, c in enumerate(codes)] + [(0xFFFF, 0xFFFF, 1)]
    n = len(segments)
    search = 2 ** (n.bit_length() - 1)
    sub = struct.pack(">HHHHHHH", 4, 0, 0, 2 * n, 2 * search, search.bit_length() - 1, 2 * n - 2 * search)
    sub += b"".join(struct.pack(">H", s[1]) for s in segments) + b"\0\0"
    sub += b"".join(struct.pack(">H", s[0]) for s in segments)
    sub += b"".join(struct.pack(">H", s[2]) for s in segments)
    sub += b"\0\0" * n
    sub = sub[:2] + struct.pack(">H", len(sub)) + sub[4:]
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def kern_table(pairs):
    n = len(pairs)
    search = 2 ** (n.bit_length() - 1)
    body = struct.pack(">HHHH", n, 6 * search, search.bit_length() - 1, 6 * (n - search))
    body += b"".join(struct.pack(">HHh", *p) for p in pairs)
    return struct.pack(">HH", 0, 1) + struct.pack(">HHH", 0, 6 + len(body), 0x0001) + body


def font(glyphs, kerning=None, ascender=800, descender=-200, line_gap=100, units=UNITS):
    codes = list(range(FIRST, LAST + 1)) + EXTRA
    glyf, loca = b"", [0]
    for g in glyphs:
        glyf += pad4(g)
        loca.append(len(glyf))
    advance = 600
    tables = {
        b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, units, 0, 0,
                             0, -200, 900, 900, 0, 8, 2, 1, 0),
        b"hhea": struct.pack(">Ihhh" + "H" + "hhh" + "hhh" + "hhhh" + "hH", 0x00010000, ascender, descender, line_gap,
                             advance, 0, 0, 900, 1, 0, 0, 0, 0, 0, 0, 0, len(glyphs)),
        b"maxp": struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, len(glyphs), 16, 2, 16, 4, 2, 0, 0, 0, 0, 0, 0, 2, 1),
        b"hmtx": b"".join(struct.pack(">Hh", advance, 50) for _ in glyphs),
        b"cmap": cmap_table(codes),
        b"loca": b"".join(struct.pack(">I", o) for o in loca),
        b"glyf": glyf,
        b"name": struct.pack(">HHH", 0, 0, 6),
        b"post": struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0),
    }
    if kerning:
        tables[b"kern"] = kern_table(kerning)
    n = len(tables)
    search = 2 ** (n.bit_length() - 1)
    header = struct.pack(">IHHHH", 0x00010000, n, 16 * search, search.bit_length() - 1, 16 * (n - search))
    offset = len(header) + 16 * n
    records, data = b"", b""
    for tag in sorted(tables):
        body = tables[tag]
        padded = pad4(body)
        checksum = sum(struct.unpack(">%dI" % (len(padded) // 4), padded)) & 0xFFFFFFFF
        records += struct.pack(">4sIII", tag, checksum, offset + len(data), len(body))
        data += padded
    return header + records + data


def main(folder):
    out = Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    count = LAST - FIRST + 1 + len(EXTRA)
    shapes = [SQUARE, TRIANGLE, RING]
    blank = [b""]  # .notdef, no outline
    plain = blank + [simple_glyph(shapes[i % 2]) for i in range(count)]
    curved = blank + [simple_glyph(shapes[i % 3]) for i in range(count)]
    # In the composite font every other glyph is built from two of the simple ones.
    composite = blank + [composite_glyph([(1, 0, 0), (3, 300, 200)]) if i % 2 else simple_glyph(RING)
                         for i in range(count)]
    (out / "squares.ttf").write_bytes(font(plain))
    (out / "curves_kerned.ttf").write_bytes(font(curved, kerning=[(1 + ord("L") - FIRST, 1 + ord("e") - FIRST, -80),
                                                                  (1 + ord("x") - FIRST, 1 + ord("t") - FIRST, 40)]))
    (out / "composite.ttf").write_bytes(font(composite))
    # Lines of no height: glyphs that advance, on a line with neither ascender nor descender.
    (out / "flat_lines.ttf").write_bytes(font(plain, ascender=0, descender=0, line_gap=0))
    # Lines hundreds of thousands of pixels tall: the smallest em with the deepest descender.
    (out / "giant_lines.ttf").write_bytes(font(plain, descender=-32000, units=16))


if __name__ == "__main__":
    main(sys.argv[1])
