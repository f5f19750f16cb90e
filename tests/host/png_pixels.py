# The colours of pixels of an 8-bit RGB PNG, as the demo host writes it:
#   png_pixels.py FILE X,Y... prints X,Y=rrggbb for each point, one a line.
import sys, zlib, struct
def load(path):
    data = open(path, 'rb').read()
    pos, idat, w, h = 8, b'', 0, 0
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h = struct.unpack('>II', body[:8])
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    raw, rows, prev, at = zlib.decompress(idat), [], bytes(w * 3), 0
    for _ in range(h):
        f, line = raw[at], bytearray(raw[at + 1:at + 1 + w * 3])
        at += 1 + w * 3
        for i in range(len(line)):
            a = line[i - 3] if i >= 3 else 0
            b = prev[i]
            c = prev[i - 3] if i >= 3 else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, rows
w, rows = load(sys.argv[1])
for arg in sys.argv[2:]:
    x, y = map(int, arg.split(','))
    print('%d,%d=%02x%02x%02x' % ((x, y) + tuple(rows[y][x * 3:x * 3 + 3])))
