#!/usr/bin/env python3
"""Tiles PNG screenshots into one contact sheet, each shrunk by a whole factor (standard library only).

    tile.py OUT.png COLUMNS FACTOR IN.png...
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    pos, chunks = 8, []
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        chunks.append((kind, data[pos + 8:pos + 8 + length]))
        pos += 12 + length
    ihdr = dict(chunks)[b'IHDR']
    w, h, depth, colour = struct.unpack('>IIBB', ihdr[:10])
    if depth != 8 or colour not in (2, 6):
        raise SystemExit(f'{path}: only 8-bit RGB or RGBA pictures')
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(b''.join(c for k, c in chunks if k == b'IDAT'))
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, bpp, rows


def main():
    out, cols, factor, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
    pics = []
    for f in files:
        w, h, bpp, rows = read_png(f)
        small = [bytes(b for x in range(0, w - factor + 1, factor) for b in row[x * bpp:x * bpp + 3])
                 for row in rows[::factor]]
        pics.append((w // factor, len(small), small))
    tw, th = max(p[0] for p in pics), max(p[1] for p in pics)
    lines = (len(pics) + cols - 1) // cols
    gap = 4
    W, H = cols * (tw + gap), lines * (th + gap)
    sheet = [bytearray(b'\x20' * (W * 3)) for _ in range(H)]
    for i, (w, h, rows) in enumerate(pics):
        ox, oy = (i % cols) * (tw + gap), (i // cols) * (th + gap)
        for y, row in enumerate(rows):
            sheet[oy + y][ox * 3:ox * 3 + len(row)] = row
    raw = b''.join(b'\x00' + bytes(r) for r in sheet)
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b'')
    open(out, 'wb').write(png)


main()
