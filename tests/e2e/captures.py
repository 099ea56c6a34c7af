"""Window captures (xwd files) of the scaled picture: read, checked and
written as PNGs for people to look at."""
import hashlib
import struct
import zlib


def read_xwd(path):
    """The capture's width, height and rows of 0xRRGGBB pixels."""
    with open(path, "rb") as f:
        data = f.read()
    header = struct.unpack(">25I", data[:100])
    header_size, width, height = header[0], header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    ncolors = header[19]
    if bits_per_pixel != 32:
        raise ValueError(f"{path}: {bits_per_pixel} bits a pixel, expected 32")
    start = header_size + 12 * ncolors
    order = "<" if byte_order == 0 else ">"
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + 4 * width]
        rows.append([v & 0xFFFFFF for v in struct.unpack(f"{order}{width}I", line)])
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\0" + b"".join(struct.pack(">I", v)[1:] for v in row) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw)))
        out.write(chunk(b"IEND", b""))


def check_picture(width, height, rows, scale):
    """Checks that the capture holds the 640 x 480 picture at SCALE, centred,
    each pixel a SCALE x SCALE block, black around it. Returns the first
    faults found (at most five, then whether it is all black) and a digest of
    the picture at scale 1."""
    left, top = (width - 640 * scale) // 2, (height - 480 * scale) // 2
    faults = []
    picture = []
    for y in range(height):
        inside_y = top <= y < top + 480 * scale
        for x in range(width):
            inside = inside_y and left <= x < left + 640 * scale
            v = rows[y][x]
            if not inside:
                if v != 0 and len(faults) < 5:
                    faults.append(f"border pixel {x},{y} is {v:06x}, not black")
                continue
            px, py = (x - left) // scale, (y - top) // scale
            first = rows[top + py * scale][left + px * scale]
            if v != first and len(faults) < 5:
                faults.append(f"pixel {x},{y} is {v:06x}, its block begins with {first:06x}")
    for py in range(480):
        picture.append(bytes(b for px in range(640)
                             for b in struct.pack(">I", rows[top + py * scale][left + px * scale])[1:]))
    if sum(1 for line in picture for b in line if b) == 0:
        faults.append("the picture is all black")
    return faults, hashlib.sha1(b"".join(picture)).hexdigest()
