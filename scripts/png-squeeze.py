#!/usr/bin/env python3
"""Rewrites PNG files with their image data deflated at the highest level (the program's own
encoder stores it uncompressed). Usage: png-squeeze.py FILE.png..."""
import struct
import sys
import zlib


def squeeze(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path
    chunks, idat, pos = [], b'', 8
    while pos < len(data):
        (length,) = struct.unpack('>I', data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IDAT':
            idat += body
        else:
            chunks.append((kind, body))
    packed = zlib.compress(zlib.decompress(idat), 9)
    out = bytearray(data[:8])
    for kind, body in chunks:
        if kind == b'IEND':
            out += struct.pack('>I', len(packed)) + b'IDAT' + packed
            out += struct.pack('>I', zlib.crc32(b'IDAT' + packed) & 0xffffffff)
        out += struct.pack('>I', len(body)) + kind + body
        out += struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    open(path, 'wb').write(out)


for name in sys.argv[1:]:
    squeeze(name)
