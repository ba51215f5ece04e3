#!/usr/bin/python3
"""Draws Quillmere's built-in pictures and its icon.

A developer tool, not run by the build: run it after changing a picture and
commit what it writes. Needs Debian's python3-pil (Pillow) and the faces of
fonts-liberation2 (or fonts-dejavu-core).

    /usr/bin/python3 res/make_pictures.py

Writes into the folder of this script:
  image1.jpg .. image5.jpg  backgrounds, 240x280, baseline JPEG (JFIF)
  about.jpg                 the About picture, 240x100, baseline JPEG
  image1_2x.jpg .. about_4x.jpg
                            the same pictures drawn two, three and four times
                            as large, for screens drawn at a device scale
                            above 1 (a picture of the screen's own scale is
                            decoded at its size, the fastest way); their JFIF
                            density, 96 dots per inch (the screen's) times
                            the factor, tells the decoder so
  icon-32.png, icon-16.png  the window icon's images
  icon-256.png              the desktop entry's icon
  quillmere.ico             icon group 128: the 128, 32 and 16 pixel images as PNG
  quillmere.svg             the icon's scalable form, for the desktop's theme

With --scalable-icon it writes quillmere.svg alone.

The backgrounds stay light and calm so that bold green, red and blue text
reads well on them. Every picture is drawn from a fixed random seed, so the
output is the same at each run. A picture four times as large draws the same
shapes from the same random numbers; its grain is the same noise, enlarged.
"""

import io
import math
import os
import random
import struct
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 240, 280
ABOUT_HEIGHT = 100
JPEG_QUALITY = 85
SCREEN_DPI = 96
K = 1  # the factor the pictures are drawn at: 1, or 4 for the large ones


def k(v):
    """A length of the 240-pixel-wide picture at the factor drawn."""
    return v * K

SERIF_FACES = [
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
]
SERIF_ITALIC_FACES = [
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
]


def face(candidates, size):
    for path in candidates:
        if os.path.exists(path):
            return ImageFont.truetype(path, size)
    raise SystemExit("no serif face found: install fonts-liberation2 or fonts-dejavu-core")


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def vertical_gradient(size, stops):
    """stops: [(position 0..1, (r, g, b)), ...] in ascending order."""
    w, h = size
    img = Image.new("RGB", size)
    px = img.load()
    for y in range(h):
        t = y / (h - 1)
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if p0 <= t <= p1:
                colour = mix(c0, c1, (t - p0) / (p1 - p0) if p1 > p0 else 0)
                break
        for x in range(w):
            px[x, y] = colour
    return img


def noise(size, rng, spread):
    """Soft grey noise around 128, +-spread: one value per pixel of the
    picture at factor 1, enlarged smoothly at a larger factor."""
    w, h = size[0] // K, size[1] // K
    data = bytes(128 + rng.randint(-spread, spread) for _ in range(w * h))
    img = Image.frombytes("L", (w, h), data)
    return img if K == 1 else img.resize(size, Image.BICUBIC)


def add_grain(img, rng, spread, blur, strength):
    """Lays a blurred noise over img, lightening and darkening it a little."""
    grain = noise(img.size, rng, spread).filter(ImageFilter.GaussianBlur(k(blur)))
    textured = ImageChops.soft_light(img, Image.merge("RGB", (grain, grain, grain)))
    return Image.blend(img, textured, strength)


def vignette(img, edge_colour, strength):
    """Darkens towards the corners, softly."""
    w, h = img.size
    mask = Image.new("L", img.size, 0)
    px = mask.load()
    for y in range(h):
        for x in range(w):
            dx = (x - w / 2) / (w / 2)
            dy = (y - h / 2) / (h / 2)
            d = min(1.0, math.sqrt(dx * dx + dy * dy) / 1.35)
            px[x, y] = round(255 * strength * d ** 2.2)
    return Image.composite(Image.new("RGB", img.size, edge_colour), img, mask)


def parchment(rng):
    img = Image.new("RGB", (k(WIDTH), k(HEIGHT)), (248, 240, 219))
    img = add_grain(img, rng, 40, 1.2, 0.35)
    # A few long, faint fibres.
    layer = Image.new("L", img.size, 0)
    d = ImageDraw.Draw(layer)
    for _ in range(40):
        x, y = k(rng.uniform(0, WIDTH)), k(rng.uniform(0, HEIGHT))
        a = rng.uniform(0, math.pi)
        n = k(rng.uniform(8, 30))
        d.line([(x, y), (x + n * math.cos(a), y + n * math.sin(a))], fill=rng.randint(20, 45), width=k(1))
    layer = layer.filter(ImageFilter.GaussianBlur(k(0.6)))
    img = Image.composite(Image.new("RGB", img.size, (214, 196, 160)), img, layer)
    return vignette(img, (226, 205, 165), 0.75)


def sky(rng):
    img = vertical_gradient((k(WIDTH), k(HEIGHT)), [(0, (205, 226, 246)), (0.55, (229, 240, 250)), (1, (246, 249, 252))])
    clouds = Image.new("L", img.size, 0)
    d = ImageDraw.Draw(clouds)
    for cx, cy, scale in [(60, 50, 1.0), (190, 95, 0.8), (95, 170, 0.9), (200, 225, 0.7), (30, 250, 0.6)]:
        for _ in range(9):
            rx = rng.uniform(14, 30) * scale
            ry = rx * rng.uniform(0.45, 0.65)
            x = cx + rng.uniform(-30, 30) * scale
            y = cy + rng.uniform(-7, 7) * scale
            d.ellipse([k(x - rx), k(y - ry), k(x + rx), k(y + ry)], fill=rng.randint(70, 120))
    clouds = clouds.filter(ImageFilter.GaussianBlur(k(9)))
    return Image.composite(Image.new("RGB", img.size, (255, 255, 255)), img, clouds)


def sage(rng):
    img = Image.new("RGB", (k(WIDTH), k(HEIGHT)), (229, 237, 222))
    img = add_grain(img, rng, 50, 0.8, 0.3)
    blotches = noise((k(WIDTH // 8), k(HEIGHT // 8)), rng, 60).resize(img.size, Image.BICUBIC)
    blotches = blotches.filter(ImageFilter.GaussianBlur(k(6)))
    img = Image.composite(Image.new("RGB", img.size, (214, 227, 207)), img, blotches.point(lambda v: max(0, v - 110)))
    img = vignette(img, (210, 222, 200), 0.55)
    return draw_sprig(img, (222, 282), 112, math.radians(-128), (200, 215, 190))


def draw_sprig(img, base, length, angle, colour):
    """A faint sprig of leaves: a curved stem with pointed ovals along it."""
    layer = Image.new("L", img.size, 0)
    d = ImageDraw.Draw(layer)
    points = []
    for i in range(31):
        t = i / 30
        a = angle + 0.5 * t
        points.append((k(base[0] + length * t * math.cos(a)), k(base[1] + length * t * math.sin(a))))
    d.line(points, fill=255, width=k(2))
    for i in range(4, 30, 4):
        x, y = points[i]
        for side in (-1, 1):
            a = angle + 0.5 * i / 30 + side * 0.9
            leaf_len = k(22 * (1 - i / 40))
            tip = (x + leaf_len * math.cos(a), y + leaf_len * math.sin(a))
            mid = ((x + tip[0]) / 2, (y + tip[1]) / 2)
            w = leaf_len * 0.28
            nx, ny = -math.sin(a) * w, math.cos(a) * w
            d.polygon([(x, y), (mid[0] + nx, mid[1] + ny), tip, (mid[0] - nx, mid[1] - ny)], fill=255)
    layer = layer.filter(ImageFilter.GaussianBlur(k(0.8)))
    return Image.composite(Image.new("RGB", img.size, colour), img, layer)


def dawn(rng):
    img = vertical_gradient(
        (k(WIDTH), k(HEIGHT)),
        [(0, (250, 226, 214)), (0.35, (252, 238, 222)), (0.7, (249, 244, 232)), (1, (236, 236, 248))],
    )
    # A low, hazy sun glow.
    glow = Image.new("L", img.size, 0)
    ImageDraw.Draw(glow).ellipse([k(120), k(150), k(320), k(320)], fill=110)
    glow = glow.filter(ImageFilter.GaussianBlur(k(30)))
    img = Image.composite(Image.new("RGB", img.size, (255, 246, 226)), img, glow)
    # Far hills along the bottom, only a shade darker than the sky.
    for depth, (height, colour) in enumerate([(34, (232, 228, 242)), (20, (224, 222, 238))]):
        hills = Image.new("L", img.size, 0)
        points = [(k(x), k(HEIGHT - height - 9 * math.sin(x / (37 + 15 * depth) + depth * 2)))
                  for x in range(0, WIDTH + 1, 4)]
        ImageDraw.Draw(hills).polygon(points + [(k(WIDTH), k(HEIGHT)), (0, k(HEIGHT))], fill=255)
        hills = hills.filter(ImageFilter.GaussianBlur(k(1.5)))
        img = Image.composite(Image.new("RGB", img.size, colour), img, hills)
    return add_grain(img, rng, 24, 0.7, 0.2)


def linen(rng):
    img = Image.new("RGB", (k(WIDTH), k(HEIGHT)), (243, 239, 230))
    threads = Image.new("L", img.size, 0)
    d = ImageDraw.Draw(threads)
    # A line one pixel wide at factor 1 covers the pixels from its place on.
    def thread(a, b, fill):
        if K == 1:
            d.line([a, b], fill=fill)
        else:
            d.rectangle([k(a[0]), k(a[1]), k(b[0]) + K - 1, k(b[1]) + K - 1], fill=fill)
    for y in range(0, HEIGHT, 3):
        thread((0, y), (WIDTH, y), rng.randint(10, 32))
    for x in range(0, WIDTH, 3):
        thread((x, 0), (x, HEIGHT), rng.randint(8, 26))
    # Slubs: short thicker runs in the weave.
    for _ in range(70):
        x, y = rng.randrange(WIDTH), rng.randrange(0, HEIGHT, 3)
        thread((x, y), (x + rng.randint(6, 20), y), rng.randint(30, 55))
    threads = threads.filter(ImageFilter.GaussianBlur(k(0.5)))
    img = Image.composite(Image.new("RGB", img.size, (196, 186, 166)), img, threads)
    return vignette(img, (228, 220, 204), 0.5)


def draw_quill(img, origin, length, angle, colour, vane_colour):
    """A feather quill from simple shapes: a curved vane, barbs and a nib."""
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    ox, oy = origin
    ca, sa = math.cos(angle), math.sin(angle)

    def at(u, v):  # u along the shaft from the nib, v across it
        return (k(ox + u * ca - v * sa), k(oy + u * sa + v * ca))

    # Vane: wider near the top, a gentle curve on each side.
    left, right = [], []
    for i in range(21):
        u = length * (0.28 + 0.72 * i / 20)
        t = i / 20
        width = length * 0.13 * math.sin(math.pi * min(1.0, t * 1.05)) ** 0.8
        left.append(at(u, -width * 1.1))
        right.append(at(u, width * 0.75))
    d.polygon(left + right[::-1], fill=vane_colour, outline=colour + (200,), width=k(1))
    # Barbs: fine lines across the vane.
    for i in range(2, 20):
        u = length * (0.28 + 0.72 * i / 20)
        t = i / 20
        width = length * 0.13 * math.sin(math.pi * min(1.0, t * 1.05)) ** 0.8
        d.line([at(u, 0), at(u + length * 0.05, -width * 1.05)], fill=colour + (90,), width=k(1))
        d.line([at(u, 0), at(u + length * 0.04, width * 0.7)], fill=colour + (70,), width=k(1))
    # Shaft and nib.
    d.line([at(0, 0), at(length, 0)], fill=colour + (255,), width=k(2))
    d.polygon([at(0, 0), at(length * 0.1, -2.2), at(length * 0.1, 2.2)], fill=colour + (255,))
    img.alpha_composite(layer)


def about():
    img = vertical_gradient((k(WIDTH), k(ABOUT_HEIGHT)), [(0, (238, 230, 208)), (1, (250, 245, 232))]).convert("RGBA")
    rng = random.Random(151)
    img = add_grain(img.convert("RGB"), rng, 30, 1.0, 0.25).convert("RGBA")
    d = ImageDraw.Draw(img)
    # A soft band behind the name, framed by two thin rules.
    ink = (52, 58, 96)
    # Rectangles and lines one pixel wide at factor 1 cover the pixels
    # from their place on; at a larger factor, K of them.
    d.rectangle([0, 0, k(WIDTH) - 1, k(ABOUT_HEIGHT) - 1], outline=(205, 188, 150), width=k(1))
    d.rectangle([k(14), k(78), k(WIDTH - 14) + K - 1, k(78) + K - 1], fill=(176, 154, 112))
    d.rectangle([k(14), k(81), k(WIDTH - 14) + K - 1, k(81) + K - 1], fill=(206, 190, 156))
    # Ink pot and quill at the left.
    d.ellipse([k(18), k(58), k(46) + K - 1, k(70) + K - 1], fill=(70, 70, 98))
    d.rounded_rectangle([k(20), k(48), k(44) + K - 1, k(66) + K - 1], radius=k(6), fill=(60, 64, 96))
    d.rectangle([k(26), k(42), k(38) + K - 1, k(49) + K - 1], fill=(84, 88, 120))
    d.ellipse([k(26), k(40), k(38) + K - 1, k(45) + K - 1], fill=(30, 30, 50))
    draw_quill(img, (31, 46), 56, -math.radians(52), (112, 84, 50), (241, 232, 208, 255))
    # The name, with a faint shadow; placed as at factor 1, scaled.
    font = face(SERIF_FACES, 38)
    name = "Quillmere"
    box = d.textbbox((0, 0), name, font=font)
    x = 62 + (WIDTH - 62 - (box[2] - box[0])) // 2 - box[0]
    y = 22 - box[1]
    small = face(SERIF_ITALIC_FACES, 12)
    tag = "a verse for every day"
    tbox = d.textbbox((0, 0), tag, font=small)
    tag_x = x + (box[2] - box[0] - (tbox[2] - tbox[0])) // 2
    if K > 1:
        font, small = face(SERIF_FACES, k(38)), face(SERIF_ITALIC_FACES, k(12))
    d.text((k(x + 1), k(y + 1)), name, font=font, fill=(190, 175, 140))
    d.text((k(x), k(y)), name, font=font, fill=ink)
    d.text((k(tag_x), k(62)), tag, font=small, fill=(110, 96, 70))
    return img.convert("RGB")


ICON_CANVAS = 512


def icon_shapes():
    """The icon's design, a cream open book on a rounded teal square, on a
    512-pixel canvas: shapes in painting order, each (kind, geometry, colour,
    extra). The bitmaps and the scalable icon are both drawn from it."""
    big = ICON_CANVAS
    teal, light_teal = (30, 104, 122), (38, 118, 138)
    shapes = [
        ("rounded", [16, 16, big - 16, big - 16], teal, 104),
        ("rounded", [16, 16, big - 16, big // 2], light_teal, 104),
        ("rect", [16, big // 2 - 110, big - 16, big // 2], light_teal, None),
    ]
    # Pages: two gently curved leaves meeting at the spine.
    def leaf(sign):
        outer = big // 2 + sign * 190
        top = [(big // 2 + sign * t * 190, 150 - 34 * math.sin(math.pi * t) + 20 * t) for t in [i / 16 for i in range(17)]]
        bottom = [(big // 2 + sign * t * 190, 402 - 30 * math.sin(math.pi * t) + 20 * t) for t in [i / 16 for i in range(17)]]
        return top + [(outer, 402 + 20)] + bottom[::-1]
    for sign in (-1, 1):
        shapes.append(("polygon", leaf(sign), (250, 243, 224), None))
    shapes.append(("line", [(big // 2, 150), (big // 2, 402)], (176, 150, 104), 10))
    # Lines of text on the pages.
    for sign in (-1, 1):
        for row in range(5):
            y = 200 + row * 38
            x0, x1 = big // 2 + sign * 40, big // 2 + sign * 150
            shapes.append(("line", [(x0, y), (x1, y + 10)], (150, 140, 120), 12))
    # A red ribbon marker.
    shapes.append(("polygon", [(300, 395), (330, 395), (330, 470), (315, 452), (300, 470)], (196, 52, 48), None))
    return shapes


def icon(size):
    """The icon's design drawn large and scaled down."""
    big = ICON_CANVAS
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for kind, geometry, colour, extra in icon_shapes():
        if kind == "rounded":
            d.rounded_rectangle(geometry, radius=extra, fill=colour)
        elif kind == "rect":
            d.rectangle(geometry, fill=colour)
        elif kind == "polygon":
            d.polygon(geometry, fill=colour)
        else:
            d.line(geometry, fill=colour, width=extra)
    small = img.resize((size, size), Image.LANCZOS)
    return small


def icon_svg():
    """The icon's design as SVG, for the theme's scalable size."""
    def colour(rgb):
        return "#%02x%02x%02x" % rgb
    def points(geometry):
        return " ".join(f"{x:.2f},{y:.2f}" for x, y in geometry)
    parts = []
    for kind, geometry, fill, extra in icon_shapes():
        if kind in ("rounded", "rect"):
            # Pillow's rectangles include their last row and column.
            x0, y0, x1, y1 = geometry
            radius = f' rx="{extra}"' if kind == "rounded" else ""
            parts.append(f'<rect x="{x0}" y="{y0}" width="{x1 - x0 + 1}" height="{y1 - y0 + 1}"{radius} fill="{colour(fill)}"/>')
        elif kind == "polygon":
            parts.append(f'<polygon points="{points(geometry)}" fill="{colour(fill)}"/>')
        else:
            (xa, ya), (xb, yb) = geometry
            parts.append(f'<line x1="{xa}" y1="{ya}" x2="{xb}" y2="{yb}" stroke="{colour(fill)}" stroke-width="{extra}"/>')
    size = ICON_CANVAS
    body = "\n  ".join(parts)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">\n'
            f'  {body}\n</svg>\n')


def write_scalable_icon():
    with open(os.path.join(HERE, "quillmere.svg"), "w") as f:
        f.write(icon_svg())


def save_jpeg(img, name):
    """At factor 1 as the pictures always were (density 1:1, no unit); at a
    larger factor, with the density that says how many times larger."""
    extra = {} if K == 1 else {"dpi": (SCREEN_DPI * K, SCREEN_DPI * K)}
    img.save(os.path.join(HERE, name), "JPEG", quality=JPEG_QUALITY, optimize=False, progressive=False, **extra)


def png_bytes(img):
    out = io.BytesIO()
    img.save(out, "PNG", optimize=True)
    return out.getvalue()


def write_ico(images, name):
    """An .ico file whose entries are PNG images, largest first."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, blobs = b"", b""
    for img in images:
        data = png_bytes(img)
        w, h = img.size
        entries += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(data), offset + len(blobs))
        blobs += data
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(header + entries + blobs)


def main():
    global K
    painters = [parchment, sky, sage, dawn, linen]
    for K, suffix in ((1, ""), (2, "_2x"), (3, "_3x"), (4, "_4x")):
        for number, paint in enumerate(painters, start=1):
            save_jpeg(paint(random.Random(146 + number)), f"image{number}{suffix}.jpg")
        save_jpeg(about(), f"about{suffix}.jpg")
    K = 1
    icons = {size: icon(size) for size in (256, 128, 32, 16)}
    icons[32].save(os.path.join(HERE, "icon-32.png"), optimize=True)
    icons[16].save(os.path.join(HERE, "icon-16.png"), optimize=True)
    icons[256].save(os.path.join(HERE, "icon-256.png"), optimize=True)
    # 128 pixels: the 32-pixel icon on a screen drawn at 4 times.
    write_ico([icons[128], icons[32], icons[16]], "quillmere.ico")
    write_scalable_icon()


if __name__ == "__main__":
    if sys.argv[1:] == ["--scalable-icon"]:
        write_scalable_icon()
    else:
        main()
