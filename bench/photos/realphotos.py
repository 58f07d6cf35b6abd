#!/usr/bin/env python3
"""Draws a folder of camera- and wallpaper-like JPEGs for the benchmarks, once, into a cache.

  bench/photos/realphotos.py [--build DIR] [--count N]        prints the folder

The pictures look like what users keep: a sky graded to the horizon with soft clouds, a sun,
hills textured with fractal detail, a row of sharp-edged buildings with windows and the grain
of a sensor, in twelve drawn scenes. Each file is one scene written as one of the kinds that real
folders mix: 2560 x 1600 to 6000 x 4000; a quarter progressive (ImageMagick's -interlace JPEG);
chroma 4:2:0 as cameras write it, 4:4:4 as editors often do; every fifth stored sideways with
EXIF orientation 6 or 8 (a portrait); every third with an sRGB ICC profile of ours. Files are
named photo_NNN.jpg and differ in their bytes, so each has a cache name of its own.

Other benchmarks import this file: photos(build, count) returns the sorted paths, making them
first when the cache lacks them; kind(index) says how picture N was written.
"""
import argparse
import concurrent.futures
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MAGICK = "/usr/bin/convert"   # the real ImageMagick, not a wrapper in front of it
SIZES = [(2560, 1600), (3840, 2160), (2560, 1600), (5120, 2880), (4000, 3000), (2560, 1440), (6000, 4000),
         (3000, 2000)]
SCENES = 12
VERSION = "3"   # bump when the drawing changes, so that old caches are made again
# Made at least this many at once, so that benchmarks asking for fewer share one cache.
DEFAULT_COUNT = 100


def kind(index):
    """How picture index is written: size, progressive, 4:4:4, orientation, ICC profile."""
    width, height = SIZES[index % len(SIZES)]
    return {
        "size": (width, height),
        "progressive": index % 4 == 1,
        "full_chroma": index % 3 == 2,
        "orientation": (6 if index % 10 == 4 else 8) if index % 5 == 4 else 1,
        "icc": index % 3 == 0,
    }


def icc_profile():
    """A small ICC v2 display profile: sRGB primaries adapted to D50, a gamma 2.2 curve."""
    def xyz(x, y, z):
        return b"XYZ " + b"\0" * 4 + struct.pack(">3i", *(round(v * 65536) for v in (x, y, z)))

    def curve(gamma):
        return b"curv" + b"\0" * 4 + struct.pack(">IH", 1, round(gamma * 256)) + b"\0\0"

    def text(kind_, words):
        if kind_ == "desc":
            data = words.encode() + b"\0"
            return b"desc" + b"\0" * 4 + struct.pack(">I", len(data)) + data + b"\0" * (12 + 67)
        return b"text" + b"\0" * 4 + words.encode() + b"\0"

    tags = [(b"desc", text("desc", "Lumivo bench sRGB")), (b"cprt", text("text", "No copyright, use freely")),
            (b"wtpt", xyz(0.9642, 1.0, 0.8249)),
            (b"rXYZ", xyz(0.4361, 0.2225, 0.0139)), (b"gXYZ", xyz(0.3851, 0.7169, 0.0971)),
            (b"bXYZ", xyz(0.1431, 0.0606, 0.7141)),
            (b"rTRC", curve(2.2)), (b"gTRC", curve(2.2)), (b"bTRC", curve(2.2))]
    offset = 128 + 4 + 12 * len(tags)
    table, body = b"", b""
    for signature, data in tags:
        while (offset + len(body)) % 4:
            body += b"\0"
        table += signature + struct.pack(">II", offset + len(body), len(data))
        body += data
    size = offset + len(body)
    header = struct.pack(">I4sI4s4s4s", size, b"lcms", 0x02100000, b"mntr", b"RGB ", b"XYZ ") + b"\0" * 12 + \
        b"acsp" + b"\0" * 28 + struct.pack(">3i", 63190, 65536, 54061) + b"\0" * 48
    return header + struct.pack(">I", len(tags)) + table + body


def exif_orientation(orientation):
    """An APP1 EXIF segment holding only the orientation tag (little-endian TIFF)."""
    tiff = b"II*\x00" + struct.pack("<I", 8) + struct.pack("<H", 1) + \
        struct.pack("<HHIHH", 0x0112, 3, 1, orientation, 0) + struct.pack("<I", 0)
    body = b"Exif\x00\x00" + tiff
    return b"\xff\xe1" + struct.pack(">H", len(body) + 2) + body


def with_orientation(data, orientation):
    """The JPEG with an EXIF orientation put after its JFIF segment (or after SOI)."""
    at = 2
    if data[2:4] == b"\xff\xe0":
        at = 4 + struct.unpack(">H", data[4:6])[0]
    return data[:at] + exif_orientation(orientation) + data[at:]


def draw_scene(scene, width, height, path):
    """One landscape: sky, clouds, sun, hills, buildings, grain, written losslessly as PNG."""
    w, h = width, height
    horizon = h * (45 + 3 * (scene % 5)) // 100
    sky = ["#2f6db5-#cfe3f2", "#f3a65a-#fbe3b8", "#5c8fd6-#eaf2fa", "#33507a-#e9b48a"][scene % 4]
    ground = ["#3d6b2a-#a7a35a", "#6b5a2e-#c9b27a", "#2e5a3b-#8fb06a"][scene % 3]
    small = (max(64, w // 8), max(64, h // 8))
    with tempfile.TemporaryDirectory() as work:
        clouds, texture, hills = (os.path.join(work, n) for n in ("clouds.png", "texture.png", "hills.png"))
        # Clouds: a soft fractal drawn small and enlarged, white where it is bright.
        subprocess.run([MAGICK, "-seed", str(100 + scene), "-size", f"{small[0]}x{small[1]}", "plasma:fractal",
                        "-colorspace", "Gray", "-blur", "0x3", "-level", "45%,85%", "-resize", f"{w}x{h}!",
                        clouds], check=True)
        # Ground texture: fractal detail in the ground's two colours.
        dark, light = ground.split("-")
        subprocess.run([MAGICK, "-seed", str(200 + scene), "-size", f"{w // 2}x{h // 2}", "plasma:fractal",
                        "-colorspace", "Gray", "-auto-level", "-resize", f"{w}x{h}!", "+level-colors", f"{dark},{light}",
                        texture], check=True)
        # The hills' outline: a few sine waves over the horizon.
        points = [f"0,{h}"]
        for i in range(0, 65):
            x = w * i // 64
            y = horizon + int(h * 0.04 * math.sin(i / (3.0 + scene % 4)) + h * 0.03 * math.sin(i / 11.0 + scene))
            points.append(f"{x},{y}")
        points.append(f"{w},{h}")
        subprocess.run([MAGICK, "-size", f"{w}x{h}", "xc:black", "-fill", "white", "-draw",
                        "polygon " + " ".join(points), "-blur", "0x2", hills], check=True)
        # Buildings: sharp edges and lit windows, as in a town at the horizon.
        draw = []
        x = w // 10
        rng = scene * 7919 + 17
        while x < w * 9 // 10:
            rng = (rng * 1103515245 + 12345) % (1 << 31)
            bw, bh = w // 40 + rng % (w // 30), h // 12 + (rng >> 8) % (h // 6)
            shade = 60 + (rng >> 4) % 120
            draw += ["-fill", f"rgb({shade},{shade - 10},{shade - 20})",
                     "-draw", f"rectangle {x},{horizon - bh} {x + bw},{horizon + h // 20}"]
            for wy in range(horizon - bh + h // 80, horizon, max(8, h // 50)):
                for wx in range(x + bw // 8, x + bw - bw // 8, max(6, bw // 5)):
                    if (wx * 31 + wy * 17 + rng) % 5 < 2:
                        draw += ["-fill", "#ffe9a8", "-draw",
                                 f"rectangle {wx},{wy} {wx + max(2, bw // 12)},{wy + max(3, h // 160)}"]
            x += bw + w // 60 + (rng >> 12) % (w // 20)
        sun = (w * (20 + 11 * scene % 60) // 100, horizon * (30 + 7 * scene % 40) // 100, max(20, h // 25))
        subprocess.run([MAGICK, "-size", f"{w}x{h}", f"gradient:{sky}",
                        "-fill", "#fff6d8", "-draw", f"circle {sun[0]},{sun[1]} {sun[0] + sun[2]},{sun[1]}",
                        "(", "-size", f"{w}x{h}", "xc:white", clouds, "-alpha", "off", "-compose", "CopyOpacity",
                        "-composite", ")", "-compose", "Over", "-composite", *draw,
                        "(", texture, hills, "-alpha", "off", "-compose", "CopyOpacity", "-composite", ")",
                        "-compose", "Over", "-composite",
                        "-attenuate", "0.25", "+noise", "Gaussian", "-depth", "8", path], check=True)


def write_photo(scene_png, index, path, profile):
    k = kind(index)
    width, height = k["size"]
    # A portrait is stored as a camera stores it: turned, for the viewer to turn upright.
    upright = (width, height) if k["orientation"] == 1 else (height, width)
    turn = {1: [], 6: ["-rotate", "-90"], 8: ["-rotate", "90"]}[k["orientation"]]
    command = [MAGICK, scene_png, "-resize", f"{upright[0]}x{upright[1]}^", "-gravity", "center", "-extent",
               f"{upright[0]}x{upright[1]}", *turn, "-strip", "-quality", str(86 + index % 8),
               "-sampling-factor", "1x1" if k["full_chroma"] else "2x2"]
    if k["progressive"]:
        command += ["-interlace", "JPEG"]
    if k["icc"]:
        command += ["-profile", profile]
    subprocess.run(command + [path], check=True)
    data = open(path, "rb").read()
    if k["orientation"] != 1:
        data = with_orientation(data, k["orientation"])
    with open(path, "wb") as f:
        # Bytes after the end-of-picture marker change the file, not the picture.
        f.write(data + b"LUMIVO" + struct.pack("<I", index))


def photos(build, count):
    folder = os.path.join(build, "bench-data", "real-photos")
    marker = os.path.join(folder, ".complete")
    made = open(marker).read().split() if os.path.exists(marker) else []
    if made[:1] != [VERSION] or int(made[1]) < count:
        made_count = max(count, DEFAULT_COUNT)
        shutil.rmtree(folder, True)
        os.makedirs(folder)
        with tempfile.TemporaryDirectory(dir=os.path.join(build, "bench-data")) as work:
            profile = os.path.join(work, "srgb.icc")
            open(profile, "wb").write(icc_profile())
            scenes = [os.path.join(work, f"scene{scene}.png") for scene in range(min(SCENES, count))]
            print(f"realphotos: drawing {len(scenes)} scenes and {made_count} photos into {folder}", file=sys.stderr)
            # ImageMagick runs one picture at a time each; four at once keep the machine shared.
            with concurrent.futures.ThreadPoolExecutor(4) as pool:
                list(pool.map(lambda s: draw_scene(s, 4000, 2500, scenes[s]), range(len(scenes))))
                list(pool.map(lambda i: write_photo(scenes[i % len(scenes)], i,
                                                    os.path.join(folder, f"photo_{i:03d}.jpg"), profile), range(made_count)))
        open(marker, "w").write(f"{VERSION} {made_count}\n")
    return [os.path.join(folder, f"photo_{i:03d}.jpg") for i in range(count)]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(TOP, "build"))
    parser.add_argument("--count", type=int, default=DEFAULT_COUNT)
    args = parser.parse_args()
    paths = photos(args.build, args.count)
    print(os.path.dirname(paths[0]))


if __name__ == "__main__":
    main()
