#!/usr/bin/python3
# Draws the window skin, the 16-colour icon and the cursor into src/app/res, once for every scale the
# program ships (100, 125, 150, 175, 200 and 250 %): skin.bmp (291x315) and skin-125.bmp ... skin-250.bmp,
# cursor.cur and cursor-125.cur ... cursor-250.cur, and icon.ico holding every size. Each scale is drawn
# anew at its own size: shapes supersampled, text set at the pixel size it is seen at.
#
# Edges of the hot zones and of the song list are layout units (96 DPI) turned into pixels by the one rule
# the program's Dpi::Scale also follows: every edge on its own, pixel = floor(unit * dpi / 96 + 1/2). So the
# painted buttons lie exactly under the zones, and zones that touch at 96 DPI touch at every scale.
#
# Deterministic: needs only python3-pil, fonts-dejavu-core and fonts-liberation. Usage:
#   /usr/bin/python3 tools/draw-skin.py [--preview build/art-preview.png] [--out folder]

import argparse
import math
import os
import re
import struct
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(ROOT, "src", "app", "res")

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
SANS_BOLD = os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf")
NARROW_BOLD = "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf"
SANS_LIB = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"

SKIN_W, SKIN_H = 291, 315
SS = 4  # supersampling factor for shapes; small text is drawn at 1x so the hinting keeps it crisp

# The scales drawn, in per cent, with the DPI each is drawn for and the suffix of its files.
SCALES = [100, 125, 150, 175, 200, 250]
DPI = 96  # the DPI being drawn; set by draw_all for each scale


def suffix(percent):
    return "" if percent == 100 else "-%d" % percent


def k():
    return DPI / 96


def edge(units):
    """A layout edge (whole units at 96 DPI) in pixels: floor(units * dpi / 96 + 1/2), as Dpi::Scale."""
    return (2 * units * DPI + 96) // 192


def skin_size():
    return edge(SKIN_W), edge(SKIN_H)

# The window colour shows wherever the skin does not reach, so the body of the skin is exactly that tone.
BASE = (57, 49, 57)
INK_DARK = (24, 19, 25)
LABEL = (238, 232, 240)
ACCENT = (232, 178, 98)  # warm amber, used sparingly


def read_layout(path):
    """The boxes and the hot zones of src/app/Layout.h (left, top, width, height): the program's own table is
    the one place they are written, so the painted buttons sit exactly under its zones."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    number = r"-?\d+"
    box = r"\{\s*(%s)\s*,\s*(%s)\s*,\s*(%s)\s*,\s*(%s)\s*\}" % ((number,) * 4)
    boxes = {m.group(1): tuple(int(v) for v in m.group(2, 3, 4, 5))
             for m in re.finditer(r"inline constexpr Box (\w+) = " + box + ";", text)}
    table = text[text.index("kHotZones[] = {"):]
    table = table[:table.index("};")]
    zones = {}
    for m in re.finditer(r"\{HotZone::(\w+),\s*(?:" + box + r"|(\w+))\s*\}", table):
        zones[m.group(1)] = boxes[m.group(6)] if m.group(6) else tuple(int(v) for v in m.group(2, 3, 4, 5))
    return boxes, zones


LAYOUT_BOXES, HOT_ZONES = read_layout(os.path.join(ROOT, "src", "app", "Layout.h"))
BUTTONS = [
    ("File...", HOT_ZONES["File"]),
    ("Add...", HOT_ZONES["Add"]),
    ("Delete", HOT_ZONES["Delete"]),
    ("Up", HOT_ZONES["Up"]),
    ("Down", HOT_ZONES["Down"]),
    ("Exit", HOT_ZONES["Exit"]),
]
TITLE_ZONE = HOT_ZONES["lTitlebar"]
LIST_RECT = LAYOUT_BOXES["kPlNames"]
ABOUT_ZONE = HOT_ZONES["About"]
DOCK_LABEL = LAYOUT_BOXES["kDock"]
# Skin-only lines with no zone of their own.
BAR_TOP = 290
PANEL_BOTTOM = 274


def s(v):
    """Layout units to supersampled pixels."""
    return int(round(v * k() * SS))


def sbox(x0, y0, x1, y1):
    return (s(x0), s(y0), s(x1) - 1, s(y1) - 1)


def zbox(x0, y0, x1, y1):
    """A box whose edges are whole layout units, on the pixel edges the program puts them at (supersampled)."""
    return (edge(x0) * SS, edge(y0) * SS, edge(x1) * SS - 1, edge(y1) * SS - 1)


def zcentre(x, y, w, h):
    """The centre of a zone in pixels of the finished picture."""
    return (edge(x) + edge(x + w)) / 2, (edge(y) + edge(y + h)) / 2


def font(path, size):
    """The font at the pixel size the text is seen at on this scale."""
    return ImageFont.truetype(path, int(round(size * k())))


def vgradient(size, stops):
    """Vertical gradient through (position 0..1, colour) stops."""
    w, h = size
    col = Image.new("RGB", (1, h))
    px = col.load()
    for y in range(h):
        t = y / max(1, h - 1)
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if p0 <= t <= p1:
                u = 0.0 if p1 == p0 else (t - p0) / (p1 - p0)
                px[0, y] = tuple(int(round(a + (b - a) * u)) for a, b in zip(c0, c1))
                break
    return col.resize((w, h), Image.NEAREST)


def rrect_mask(size, box, radius):
    m = Image.new("L", size, 0)
    ImageDraw.Draw(m).rounded_rectangle(box, radius=radius, fill=255)
    return m


def ellipse_mask(size, box):
    m = Image.new("L", size, 0)
    ImageDraw.Draw(m).ellipse(box, fill=255)
    return m


def fill_mask(canvas, mask, fill, opacity=1.0):
    """Paints a colour or a same-sized image through a mask."""
    src = fill if isinstance(fill, Image.Image) else Image.new("RGB", canvas.size, fill)
    if opacity < 1.0:
        mask = mask.point(lambda v: int(v * opacity))
    canvas.paste(src, (0, 0), mask)


def gradient_at(canvas_size, x0, y0, x1, y1, stops):
    """A full-canvas image holding a vertical gradient between rows y0 and y1 (1x units)."""
    img = Image.new("RGB", canvas_size, stops[0][1])
    g = vgradient((canvas_size[0], s(y1) - s(y0)), stops)
    img.paste(g, (0, s(y0)))
    img.paste(Image.new("RGB", (canvas_size[0], max(1, canvas_size[1] - s(y1))), stops[-1][1]), (0, s(y1)))
    return img


def ring(size, outer_box, radius, width):
    """Mask of a rounded outline of the given width (in supersampled pixels)."""
    outer = rrect_mask(size, outer_box, radius)
    x0, y0, x1, y1 = outer_box
    inner = rrect_mask(size, (x0 + width, y0 + width, x1 - width, y1 - width), max(0, radius - width))
    return ImageChops.subtract(outer, inner)


def shifted(mask, dx, dy):
    return ImageChops.offset(mask, dx, dy)


def draw_pill(canvas, x, y, w, h, tint=(0, 0, 0)):
    """A raised oval button filling the zone (layout units)."""
    size = canvas.size
    box = zbox(x, y, x + w, y + h)
    r = (box[3] + 1 - box[1]) / 2
    line = s(1)  # one layout pixel, supersampled
    # soft drop shadow below the button
    shadow = rrect_mask(size, (box[0], box[1] + line, box[2], box[3] + line), r).filter(ImageFilter.GaussianBlur(line))
    fill_mask(canvas, shadow, (20, 15, 21), 0.55)
    body = rrect_mask(size, box, r)
    top = tuple(min(255, c + t) for c, t in zip((112, 99, 114), tint))
    mid = tuple(min(255, c + t) for c, t in zip((86, 75, 88), tint))
    bot = tuple(min(255, c + t) for c, t in zip((68, 58, 70), tint))
    fill_mask(canvas, body, gradient_at(size, x, y, x + w, y + h, [(0, top), (0.5, mid), (1, bot)]))
    # a thin highlight along the upper inside edge
    inner = (box[0] + line, box[1] + line, box[2] - line, box[3] - line)
    hl = ImageChops.subtract(rrect_mask(size, inner, r - line), shifted(rrect_mask(size, inner, r - line), 0, line))
    fill_mask(canvas, hl, (176, 160, 180), 0.55)
    fill_mask(canvas, ring(size, box, r, line), INK_DARK)


def text_size(font, text):
    l, t, r, b = font.getbbox(text)
    return r - l, b - t, l, t


def draw_centered(draw, text, font, cx, cy, fill, shadow=None, spacing=0, shadow_offset=1):
    """Centres the ink of the text on (cx, cy) in whole pixels."""
    if spacing:
        widths = [font.getlength(ch) for ch in text]
        total = sum(widths) + spacing * (len(text) - 1)
        _, h, _, t = text_size(font, text)
        x = round(cx - total / 2)
        y = round(cy - h / 2 - t)
        for ch, cw in zip(text, widths):
            if shadow:
                draw.text((x, y + shadow_offset), ch, font=font, fill=shadow)
            draw.text((x, y), ch, font=font, fill=fill)
            x += cw + spacing
        return
    w, h, l, t = text_size(font, text)
    x = round(cx - w / 2 - l)
    # centre on the capital letters so labels with and without descenders line up
    _, ch, _, ct = text_size(font, "E")
    y = round(cy - ch / 2 - ct)
    if shadow:
        draw.text((x, y + shadow_offset), text, font=font, fill=shadow)
    draw.text((x, y), text, font=font, fill=fill)


def draw_skin():
    width, height = skin_size()
    size = (width * SS, height * SS)
    c = Image.new("RGB", size, BASE)
    line = s(1)  # one layout pixel, supersampled

    # --- title bar: a soft sheen across the top, fading into the window colour, kept inside the edges ---
    sheen = rrect_mask(size, sbox(4, -20, SKIN_W - 4, 41), s(10))
    fill_mask(c, sheen, gradient_at(size, 0, 0, 0, 41, [(0, (74, 64, 76)), (1, BASE)]))
    # grooves either side of the name plate: they mark the bar the window is dragged by
    for x0, x1 in ((14, TITLE_ZONE[0] - 8), (TITLE_ZONE[0] + TITLE_ZONE[2] + 8, SKIN_W - 14)):
        for gy in (15, 19):
            ImageDraw.Draw(c).rectangle(sbox(x0, gy, x1, gy + 1), fill=(36, 30, 37))
            ImageDraw.Draw(c).rectangle(sbox(x0, gy + 1, x1, gy + 2), fill=(88, 77, 90))

    # name plate hanging from the top edge: a recessed dark plate with a bright lower rim
    tx, ty, tw, th = TITLE_ZONE
    plate_box = sbox(tx + 2, -12, tx + tw - 2, th - 1)
    rim = rrect_mask(size, (plate_box[0], plate_box[1], plate_box[2], plate_box[3] + line), s(9))
    fill_mask(c, rim, (104, 92, 106))
    plate = rrect_mask(size, plate_box, s(9))
    fill_mask(c, plate, gradient_at(size, 0, 0, 0, th - 1, [(0, (22, 18, 23)), (1, (40, 34, 41))]))
    # inner shadow under the top edge of the plate
    fill_mask(c, ImageChops.subtract(plate, shifted(plate, 0, line)), (14, 11, 15), 0.6)

    # --- buttons ---
    for label, (x, y, w, h) in BUTTONS:
        tint = (18, -6, -2) if label == "Exit" else (0, 0, 0)
        draw_pill(c, x, y, w, h, tint)

    # --- the panel the song list sits in ---
    lx, ly, lw, lh = LIST_RECT
    # the panel has a deeper chin below the list, carrying a small grille
    px0, py0, px1, py1 = lx - 10, ly - 10, lx + lw + 10, PANEL_BOTTOM
    pr = s(8)
    fill_mask(c, rrect_mask(size, sbox(px0, py0 + 1, px1, py1 + 1), pr), (92, 81, 94))  # lower rim light
    panel = rrect_mask(size, sbox(px0, py0, px1, py1), pr)
    fill_mask(c, panel, (22, 18, 23))
    fill_mask(c, rrect_mask(size, sbox(px0 + 1, py0 + 1, px1 - 1, py1 - 1), pr - line),
              gradient_at(size, 0, py0, 0, py1, [(0, (36, 30, 37)), (1, (44, 38, 45))]))
    # the well the list is drawn into: black with a fine dark bezel and a faint light lip below it
    fill_mask(c, rrect_mask(size, sbox(lx - 2, ly - 2, lx + lw + 2, ly + lh + 2), s(3)), (66, 57, 68))
    fill_mask(c, rrect_mask(size, sbox(lx - 2, ly - 2, lx + lw + 2, ly + lh + 1), s(3)), (12, 9, 12))
    ImageDraw.Draw(c).rectangle(zbox(lx, ly, lx + lw, ly + lh), fill=(0, 0, 0))

    # --- the grille in the panel's chin ---
    gcx, gcy, pitch, hole = lx + lw / 2, (ly + lh + 2 + py1) / 2, 6.0, 1.6
    for row, dy in enumerate((-2.6, 2.6)):
        count = 9 - row
        for i in range(count):
            hx = gcx + (i - (count - 1) / 2) * pitch
            hy = gcy + dy
            lip = ellipse_mask(size, sbox(hx - hole, hy - hole + 0.6, hx + hole, hy + hole + 0.6))
            fill_mask(c, lip, (84, 74, 86))
            fill_mask(c, ellipse_mask(size, sbox(hx - hole, hy - hole, hx + hole, hy + hole)), (20, 16, 21))

    # --- bottom bar ---
    # a recessed strip kept inside the side edges, open at the bottom
    bar_box = sbox(4, BAR_TOP, SKIN_W - 4, SKIN_H + 10)
    fill_mask(c, rrect_mask(size, (bar_box[0], bar_box[1] - line, bar_box[2], bar_box[3]), s(7)), (30, 25, 31))
    fill_mask(c, rrect_mask(size, bar_box, s(7)),
              gradient_at(size, 0, BAR_TOP, 0, SKIN_H, [(0, (40, 34, 41)), (1, (46, 39, 47))]))

    # round help button under the About zone
    # centred on the zone's pixels, in layout units
    zx, zy = zcentre(*ABOUT_ZONE)
    cx, cy, rad = zx / k(), zy / k() - 0.5, 7.5
    sh = ellipse_mask(size, sbox(cx - rad, cy - rad + 1, cx + rad, cy + rad + 1)).filter(ImageFilter.GaussianBlur(line))
    fill_mask(c, sh, (16, 12, 17), 0.6)
    disc = ellipse_mask(size, sbox(cx - rad, cy - rad, cx + rad, cy + rad))
    fill_mask(c, disc, gradient_at(size, 0, cy - rad, 0, cy + rad, [(0, (112, 99, 114)), (1, (68, 58, 70))]))
    inner = ellipse_mask(size, sbox(cx - rad + 1, cy - rad + 1, cx + rad - 1, cy + rad - 1))
    fill_mask(c, ImageChops.subtract(inner, shifted(inner, 0, line)), (176, 160, 180), 0.55)
    fill_mask(c, ImageChops.subtract(disc, inner), INK_DARK)

    img = c.resize((width, height), Image.LANCZOS)

    # --- text, set at the size it is seen at (positions and sizes in pixels of this scale) ---
    K = k()
    px = max(1, int(round(K)))  # a one-pixel offset at 100 %
    d = ImageDraw.Draw(img)
    title_font = font(SANS_BOLD, 17)
    sub_font = font(SANS_LIB, 9)
    # the product name, letter-spaced, with a light-to-lavender gradient fill
    name_layer = Image.new("L", img.size, 0)
    draw_centered(ImageDraw.Draw(name_layer), "VELTRA", title_font, (tx + tw / 2) * K, 13 * K, 255, spacing=3 * K)
    shadow = shifted(name_layer, 0, px)
    img.paste(Image.new("RGB", img.size, (8, 6, 9)), (0, 0), shadow)
    grad = Image.new("RGB", img.size, (0, 0, 0))
    grad.paste(vgradient((width, int(round(14 * K))), [(0, (252, 248, 253)), (1, (200, 184, 210))]),
               (0, int(round(6 * K))))
    img.paste(grad, (0, 0), name_layer)
    # a short amber rule and the product line under the name
    sub = "Mp3 Playlist"
    sw, _, _, _ = text_size(sub_font, sub)
    rule_y = int(round(27 * K))
    for x0, x1 in ((tx + 28, tx + tw / 2 - sw / K / 2 - 5), (tx + tw / 2 + sw / K / 2 + 5, tx + tw - 29)):
        d.line((x0 * K, rule_y, x1 * K, rule_y), fill=(120, 90, 58), width=px)
    draw_centered(d, sub, sub_font, (tx + tw / 2) * K, 27 * K, ACCENT)

    label_font = font(NARROW_BOLD, 10)
    for label, zone in BUTTONS:
        bx, by = zcentre(*zone)
        draw_centered(d, label, label_font, bx, by - 0.5 * K, LABEL, shadow=(34, 28, 35), shadow_offset=px)

    q_font = font(SANS_BOLD, 11)
    draw_centered(d, "?", q_font, cx * K, (cy - 0.5) * K, LABEL, shadow=(34, 28, 35), shadow_offset=px)
    return img


# ---------------------------------------------------------------- icon and cursor files

def dib_4bit(img, palette, alpha):
    """BITMAPINFOHEADER + 16-entry palette + 4-bit XOR bitmap + 1-bit AND mask, rows bottom-up."""
    w, h = img.size
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    px = img.load()
    a = alpha.load()
    xor_rows, and_rows = [], []
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(0, w, 2):
            hi = px[x, y] if a[x, y] else 0
            lo = px[x + 1, y] if a[x + 1, y] else 0
            row.append((hi << 4) | lo)
        row += b"\0" * (-len(row) % 4)
        xor_rows.append(bytes(row))
        bits = bytearray((w + 7) // 8)
        for x in range(w):
            if not a[x, y]:
                bits[x // 8] |= 0x80 >> (x % 8)
        bits += b"\0" * (-len(bits) % 4)
        and_rows.append(bytes(bits))
    return header + pal + b"".join(xor_rows) + b"".join(and_rows)


def write_ico(path, images, kind=1, hotspot=(0, 0)):
    """images: list of (indexed image, palette, alpha). kind 1 = icon, 2 = cursor (hot spot in the entry)."""
    blobs = [dib_4bit(im, pal, al) for im, pal, al in images]
    out = struct.pack("<HHH", 0, kind, len(blobs))
    offset = 6 + 16 * len(blobs)
    for (im, _, _), blob in zip(images, blobs):
        w, h = im.size
        if kind == 1:
            planes, bits = 1, 4
        else:
            planes, bits = hotspot
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 16, 0, planes, bits, len(blob), offset)
        offset += len(blob)
    with open(path, "wb") as f:
        f.write(out + b"".join(blobs))


def to_indexed(rgba, palette):
    """Maps an RGBA picture onto a fixed palette (nearest colour, no dithering); alpha becomes on/off."""
    pal_img = Image.new("P", (1, 1))
    flat = [v for colour in palette for v in colour]
    pal_img.putpalette(flat + flat[:3] * (256 - len(palette)))
    rgb = rgba.convert("RGB")
    idx = rgb.quantize(palette=pal_img, dither=Image.Dither.NONE)
    alpha = rgba.getchannel("A").point(lambda v: 255 if v >= 128 else 0)
    return idx, alpha


ICON_PALETTE = [
    (0, 0, 0),        # 0: unused under the AND mask
    (24, 19, 25),     # outline
    (40, 34, 41),
    (57, 49, 57),     # window tone
    (72, 62, 74),
    (92, 80, 95),
    (120, 104, 124),
    (150, 134, 156),
    (186, 170, 192),
    (222, 212, 228),
    (250, 246, 252),
    (140, 100, 60),
    (196, 142, 78),
    (232, 178, 98),   # amber accent
    (250, 214, 150),
    (255, 255, 255),
]


def draw_icon(n):
    k = 16
    S = n * k
    im = Image.new("RGBA", (S, S), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    u = S / 32.0  # design units are 32ths of the icon
    # rounded tile with a gentle gradient and a dark rim
    tile = rrect_mask((S, S), (0, 0, S - 1, S - 1), int(7 * u))
    g = vgradient((S, S), [(0, (96, 84, 99)), (1, (52, 44, 53))])
    im.paste(g, (0, 0), tile)
    rimw = max(1, int(round(1.0 * u)))
    rim = ImageChops.subtract(tile, rrect_mask((S, S), (rimw, rimw, S - 1 - rimw, S - 1 - rimw), int(7 * u) - rimw))
    im.paste(Image.new("RGBA", (S, S), (24, 19, 25, 255)), (0, 0), rim)
    if n >= 32:
        # a one-pixel highlight just inside the upper rim
        inner = rrect_mask((S, S), (rimw, rimw, S - 1 - rimw, S - 1 - rimw), int(7 * u) - rimw)
        hl = ImageChops.subtract(inner, shifted(inner, 0, k))
        hl = ImageChops.multiply(hl, vgradient((S, S), [(0, (255,) * 3), (0.3, (0,) * 3), (1, (0,) * 3)]).convert("L"))
        im.paste(Image.new("RGBA", (S, S), (150, 134, 156, 255)), (0, 0), hl)
    if n >= 32:
        # playlist lines on the left
        for i, yy in enumerate((9, 15, 21)):
            d.rounded_rectangle((4.5 * u, yy * u, 12.5 * u, (yy + 2.2) * u), radius=1.1 * u, fill=(186, 170, 192, 255))
        # a beamed pair of notes on the right, in amber
        note = (232, 178, 98, 255)
        d.ellipse((14.5 * u, 20 * u, 20.5 * u, 25 * u), fill=note)
        d.ellipse((21.5 * u, 18 * u, 27.5 * u, 23 * u), fill=note)
        d.rectangle((18.6 * u, 7.5 * u, 20.4 * u, 22.5 * u), fill=note)
        d.rectangle((25.6 * u, 5.5 * u, 27.4 * u, 20.5 * u), fill=note)
        d.polygon([(18.6 * u, 7.5 * u), (27.4 * u, 5.5 * u), (27.4 * u, 9 * u), (18.6 * u, 11 * u)], fill=note)
    else:
        note = (232, 178, 98, 255)
        d.ellipse((6 * u, 19 * u, 16 * u, 27 * u), fill=note)
        d.ellipse((18 * u, 16 * u, 28 * u, 24 * u), fill=note)
        d.rectangle((13 * u, 6 * u, 16 * u, 23 * u), fill=note)
        d.rectangle((25 * u, 3 * u, 28 * u, 20 * u), fill=note)
        d.polygon([(13 * u, 6 * u), (28 * u, 3 * u), (28 * u, 9 * u), (13 * u, 12 * u)], fill=note)
    small = im.resize((n, n), Image.LANCZOS)
    return to_indexed(small, ICON_PALETTE)


CURSOR_PALETTE = [(0, 0, 0), (20, 15, 22), (250, 247, 252), (214, 204, 222)] + [(0, 0, 0)] * 12

# The arrow pixel by pixel, tip on (0, 0): '#' outline, 'o' body, '+' body shade, ' ' transparent.
CURSOR_ART = [
    "#",
    "##",
    "#o#",
    "#oo#",
    "#ooo#",
    "#oooo#",
    "#ooooo#",
    "#oooooo#",
    "#ooooooo#",
    "#oooooooo#",
    "#ooooo+###",
    "#oo#o+#",
    "#o# #o+#",
    "##  #o+#",
    "#    #o+#",
    "     #o+#",
    "      #o+#",
    "      #o+#",
    "       ##",
]


# The same arrow as an outline (pixel edges at 100 %), for the larger scales.
CURSOR_OUTLINE = [(0, 0), (1, 0), (10, 9), (10, 11), (7, 11), (10, 17), (10, 18), (9, 19), (7, 19), (4, 13),
                  (1, 15), (0, 15)]


def draw_cursor(percent=100):
    """A crisp arrow whose dark outline keeps it visible on light and dark backgrounds. At 100 % it is set
    pixel by pixel; larger scales draw the outline at their size, with an outline one scaled pixel wide."""
    n = 32 * percent // 100
    idx = Image.new("P", (n, n), 0)
    idx.putpalette([v for col in CURSOR_PALETTE for v in col])
    alpha = Image.new("L", (n, n), 0)
    if percent == 100:
        ipx, apx = idx.load(), alpha.load()
        codes = {"#": 1, "o": 2, "+": 3}
        for y, row in enumerate(CURSOR_ART):
            for x, ch in enumerate(row):
                if ch in codes:
                    ipx[x, y] = codes[ch]
                    apx[x, y] = 255
        return idx, alpha
    K = percent / 100
    big = n * SS
    outer = Image.new("L", (big, big), 0)
    ImageDraw.Draw(outer).polygon([(x * K * SS, y * K * SS) for x, y in CURSOR_OUTLINE], fill=255)
    width = int(round(K * SS))  # the outline: one pixel at 100 %
    body = outer.filter(ImageFilter.MinFilter(2 * width + 1))
    shade = ImageChops.subtract(body, shifted(body, width, 0))  # the right-hand rim of the body
    small = lambda m: m.resize((n, n), Image.LANCZOS).point(lambda v: 255 if v >= 128 else 0)
    outer, body, shade = small(outer), small(body), small(shade)
    idx.paste(1, (0, 0), outer)
    idx.paste(2, (0, 0), body)
    idx.paste(3, (0, 0), shade)
    alpha.paste(outer, (0, 0))
    alpha.putpixel((0, 0), 255)  # the tip is on the hot spot
    idx.putpixel((0, 0), 1)
    return idx, alpha


def read_ico(path):
    """Parses an .ico/.cur written above; returns (kind, [(entry fields, bit count, RGBA image)])."""
    data = open(path, "rb").read()
    _, kind, count = struct.unpack_from("<HHH", data, 0)
    out = []
    for i in range(count):
        w, h, colours, _, f1, f2, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        hdr = struct.unpack_from("<IiiHHIIiiII", data, offset)
        bits = hdr[4]
        w, h = w or 256, h or 256
        pal_at = offset + hdr[0]
        palette = [struct.unpack_from("<BBBB", data, pal_at + 4 * j)[2::-1] for j in range(1 << bits)]
        xor_at = pal_at + 4 * len(palette)
        xor_stride = ((w * bits + 31) // 32) * 4
        and_at = xor_at + xor_stride * h
        and_stride = ((w + 31) // 32) * 4
        assert and_at + and_stride * h == offset + size, "image size does not match its entry"
        img = Image.new("RGBA", (w, h))
        for y in range(h):
            row = data[xor_at + (h - 1 - y) * xor_stride:]
            mask = data[and_at + (h - 1 - y) * and_stride:]
            for x in range(w):
                v = (row[x * bits // 8] >> (8 - bits - (x * bits) % 8)) & ((1 << bits) - 1)
                clear = (mask[x // 8] >> (7 - x % 8)) & 1
                img.putpixel((x, y), (0, 0, 0, 0) if clear else tuple(palette[v]) + (255,))
        out.append(((w, h, colours, f1, f2), bits, img))
    return kind, out


def check(preview_dir):
    kind, icons = read_ico(os.path.join(RES, "icon.ico"))
    sizes = sorted(e[0] for e, _, _ in icons)
    assert kind == 1 and sizes == sorted(ICON_SIZES) and all(b == 4 for _, b, _ in icons), "icon sizes"
    for e, bits, _ in icons:
        print("icon.ico: %dx%d, %d colours, %d-bit" % (e[0], e[1], e[2], bits))
    for percent in SCALES:
        global DPI
        DPI = percent * 96 // 100
        name = "cursor%s.cur" % suffix(percent)
        kind, curs = read_ico(os.path.join(RES, name))
        assert kind == 2 and len(curs) == 1
        (w, h, _, hx, hy), _, cur = curs[0]
        n = 32 * percent // 100
        assert (w, h, hx, hy) == (n, n, 0, 0), "cursor must be %dx%d with its hot spot at 0,0" % (n, n)
        assert cur.getpixel((0, 0))[3] == 255, "the arrow's tip must be on the hot spot"
        print("%s: %dx%d, %d-bit, hot spot (%d, %d)" % (name, w, h, curs[0][1], hx, hy))
        name = "skin%s.bmp" % suffix(percent)
        skin = Image.open(os.path.join(RES, name))
        assert skin.format == "BMP" and skin.mode == "RGB" and skin.size == skin_size()
        print("%s: %dx%d, 24-bit" % ((name,) + skin.size))
    if preview_dir:
        sheet = Image.new("RGB", (32 * 6 * 4 + 50, 32 * 6 + 20), (235, 235, 235))
        x = 10
        _, curs = read_ico(os.path.join(RES, "cursor.cur"))
        cur = curs[0][2]
        shown = [(i[2], (235, 235, 235)) for i in icons if i[0][0] in (16, 32)] + [(cur, (235, 235, 235)), (cur, BASE)]
        for img, bg in shown:
            tile = Image.new("RGBA", img.size, bg + (255,))
            tile.alpha_composite(img)
            sheet.paste(tile.resize((img.width * 6, img.height * 6), Image.NEAREST), (x, 10))
            x += img.width * 6 + 10
        sheet.save(os.path.join(preview_dir, "art-icons.png"))


# Icon sizes: 16 and 32 pixels at every scale the program ships.
ICON_SIZES = sorted({n * p // 100 for n in (16, 32) for p in SCALES}, reverse=True)


def main():
    global RES, DPI
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--preview", help="also write the skin scaled 3x to this PNG (and art-icons.png beside it)")
    ap.add_argument("--out", help="write into this folder instead of src/app/res")
    args = ap.parse_args()
    if args.out:
        RES = os.path.abspath(args.out)
    os.makedirs(RES, exist_ok=True)

    for percent in SCALES:
        DPI = percent * 96 // 100
        skin = draw_skin()
        assert skin.size == skin_size()
        # Uncompressed: the program shows it without a decoder (loading an image codec costs more at
        # start-up than the pictures add to the program).
        skin.convert("RGB").save(os.path.join(RES, "skin%s.bmp" % suffix(percent)), "BMP")
        cidx, calpha = draw_cursor(percent)
        write_ico(os.path.join(RES, "cursor%s.cur" % suffix(percent)), [(cidx, CURSOR_PALETTE, calpha)], kind=2,
                  hotspot=(0, 0))

    icons = []
    for n in ICON_SIZES:
        idx, alpha = draw_icon(n)
        icons.append((idx, ICON_PALETTE, alpha))
    write_ico(os.path.join(RES, "icon.ico"), icons, kind=1)

    if args.preview:
        os.makedirs(os.path.dirname(os.path.abspath(args.preview)), exist_ok=True)
        shown = Image.open(os.path.join(RES, "skin.bmp")).convert("RGB")
        shown.resize((SKIN_W * 3, SKIN_H * 3), Image.NEAREST).save(args.preview)
    check(os.path.dirname(os.path.abspath(args.preview)) if args.preview else None)
    return 0


if __name__ == "__main__":
    sys.exit(main())
