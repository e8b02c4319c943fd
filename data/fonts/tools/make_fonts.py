#!/usr/bin/env python3
"""Writes the eight built-in character-font texts of data/fonts.

Letters, digits, signs and pictures are the project's own drawings (glyphs_*.py); the kana
rows are read from misaki gothic of the Debian package fonts-misaki, whose licence allows
use, copying and distribution with or without changes (see ../README.md). Only this script
needs that package; the committed texts are the record and the build reads nothing else.

    apt-get install fonts-misaki python3-fonttools
    /usr/bin/python3 data/fonts/tools/make_fonts.py          # rewrites data/fonts/*.txt
    /usr/bin/python3 data/fonts/tools/make_fonts.py --check  # compares instead of writing

Before writing, the script checks the relations the program and its tests rely on.
"""
import os
import sys

from glyphs_ascii import ASCII, ASCII_14, ASCII_TOVRIK
from glyphs_graphic import (BOX, PICTURES, ROUND_CORNERS, STRAWBERRY_TOVRIK, blocks,
                            spaced_blocks)
from glyphs_letters import (MONGOLIAN, VI_BASE, VI_CAPITALS, VI_D_SMALL, VI_DOT_BELOW,
                            VI_HAT, VI_TONE, VI_TONE_HIGH)

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)
MISAKI = '/usr/share/fonts/truetype/misaki/'

# file name, family, line separator
FONTS = [
    ('orvane-1.4.txt', 'Orvane-for-Display 1.4', '\n'),
    ('orvane-1.2.txt', 'Orvane-for-Display 1.2', '\n'),
    ('orvane-mn-1.2.txt', 'Orvane-for-Display-MN 1.2', '\r'),
    ('orvane-vi-1.2.txt', 'Orvane-for-Display-VI 1.2', '\r'),
    ('orvane.txt', 'Orvane-for-Display', '\n'),
    ('orvane-mn.txt', 'Orvane-for-Display-MN', '\n'),
    ('fennick.txt', 'Fennick-for-Display', '\n'),
    ('tovrik.txt', 'Tovrik-for-Display', '\n'),
]

KATAKANA = '。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜'
HIRAGANA = '。「」、・をぁぃぅぇぉゃゅょっーあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわん゛゜'


# ---- drawings --------------------------------------------------------------------------------

def rows_of(spec):
    """The text rows of a drawing, eight strings (blank rows empty)."""
    start = 0
    spec = spec.strip()
    if spec[:2].rstrip(':').isdigit() and ':' in spec[:3]:
        head, spec = spec.split(':', 1)
        start = int(head)
    rows = [''] * 8
    for i, text in enumerate(spec.split()):
        rows[start + i] = text
    return rows


def bits(rows, x0):
    """Row values of text rows placed with their first column at x0."""
    out = []
    for text in rows:
        v = 0
        for i, ch in enumerate(text):
            if ch == '#':
                assert 0 <= x0 + i < 8, (rows, x0)
                v |= 128 >> (x0 + i)
        out.append(v)
    return out


def draw(spec, x0):
    return bits(rows_of(spec), x0)


def lower_one_row(rows):
    """The compact form of a shape for the Fennick cell: a shape that reaches the top row loses
    its most redundant row among rows 0-6 and moves down by one, so capitals are six rows high
    under a free top row."""
    if not rows[0]:
        return rows
    def cost(r):
        a, b = rows[r].ljust(5, '.'), rows[r + 1].ljust(5, '.')
        return (sum(x != y for x, y in zip(a, b)), abs(r + 0.5 - 3))
    drop = min(range(6), key=cost)
    kept = rows[:drop] + rows[drop + 1:7]
    return [''] + kept + [rows[7]]


# ---- kana from misaki gothic ----------------------------------------------------------------

_misaki = {}


def misaki(ch, face='misaki_gothic'):
    """The 8x8 dots of a full-width character of a misaki face (outlines are squares of 256
    units on a 2048-unit em, top row at 1536)."""
    from fontTools.pens.recordingPen import RecordingPen
    from fontTools.ttLib import TTFont
    if face not in _misaki:
        f = TTFont(MISAKI + face + '.ttf')
        _misaki[face] = (f.getBestCmap(), f.getGlyphSet())
    cmap, glyphs = _misaki[face]
    pen = RecordingPen()
    glyphs[cmap[ord(ch)]].draw(pen)
    contours, cur = [], []
    for op, args in pen.value:
        if op == 'moveTo':
            cur = [args[0]]
        elif op == 'lineTo':
            cur.append(args[0])
        elif op in ('closePath', 'endPath'):
            contours.append(cur)
            cur = []
    def inside(x, y):
        winding = 0
        for c in contours:
            for i in range(len(c)):
                (x0, y0), (x1, y1) = c[i], c[(i + 1) % len(c)]
                if (y0 <= y < y1) or (y1 <= y < y0):
                    if x0 + (y - y0) * (x1 - x0) / (y1 - y0) > x:
                        winding += 1 if y1 > y0 else -1
        return winding != 0
    return [sum(128 >> c for c in range(8) if inside(c * 256 + 128, 1536 - r * 256 - 128))
            for r in range(8)]


def down(glyph):
    assert glyph[7] == 0, glyph
    return [0] + glyph[:7]


# ---- the fonts --------------------------------------------------------------------------------

def common_pictures(font):
    for code, spec in PICTURES.items():
        font[code] = draw(spec, 0)
    font.update(BOX)
    for p in range(16):
        font[128 + p] = blocks(p)


def orvane_12(x0=1):
    font = {0: [0] * 8, 1: [255] * 8}
    common_pictures(font)
    for ch, spec in ASCII.items():
        font[ord(ch) if ch != '\u00a5' else 160] = draw(spec, x0)
    for i, ch in enumerate(KATAKANA):
        font[161 + i] = misaki(ch)
    return font


def with_letters(font, entries, x0):
    font = dict(font)
    for i, (_, spec) in enumerate(entries):
        wide = max(len(r) for r in rows_of(spec)) > 5
        font[160 + i] = draw(spec, 0 if wide else x0)
    return font


def vietnamese():
    def join_rows(*specs):
        out = [''] * 8
        for spec in specs:
            for r, text in enumerate(rows_of(spec)):
                if text:
                    out[r] = ''.join('#' if '#' in (a, b) else '.'
                                     for a, b in zip(out[r].ljust(len(text), '.'), text))
        return ' '.join(r or '.' for r in out)
    entries = list(VI_CAPITALS)
    hat = {'ă': ('a', 'breve'), 'â': ('a', 'circumflex'), 'ê': ('e', 'circumflex'),
           'ô': ('o', 'circumflex')}
    def small(letter):
        if letter in hat:
            base, mark = hat[letter]
            return join_rows(VI_BASE[base], VI_HAT[mark])
        if letter == 'đ':
            return VI_D_SMALL[1]
        return VI_BASE[letter]
    for letter in 'ăâđêôơư':
        entries.append((letter, small(letter)))
    for vowel in 'aeiou':
        for tone in ('grave', 'acute', 'hook', 'tilde'):
            entries.append((vowel + tone, join_rows(VI_BASE[vowel], VI_TONE[tone])))
        entries.append((vowel + 'dot', join_rows(VI_BASE[vowel], VI_DOT_BELOW)))
    for tone in ('grave', 'acute', 'hook', 'tilde'):
        entries.append(('y' + tone, join_rows(VI_BASE['y'], VI_TONE[tone])))
    for letter in 'ăâêôơư':
        for tone in ('acute', 'grave'):
            if letter in hat:
                entries.append((letter + tone, join_rows(small(letter), VI_TONE_HIGH[tone])))
            else:
                entries.append((letter + tone, join_rows(small(letter), VI_TONE[tone])))
    for letter in 'ăâêôơư':
        entries.append((letter + 'dot', join_rows(small(letter), VI_DOT_BELOW)))
    entries.append(('ôtilde', join_rows(small('ô'), VI_TONE_HIGH['tilde'])))
    entries.append(('ơhook', join_rows(small('ơ'), VI_TONE['hook'])))
    entries.append(('ưtilde', join_rows(small('ư'), VI_TONE['tilde'])))
    assert len(entries) == 64, len(entries)
    return entries


def fennick():
    font = {0: [0] * 8, 1: [170, 85] * 4}
    common_pictures(font)
    for ch, spec in ASCII.items():
        font[ord(ch) if ch != '\u00a5' else 160] = bits(lower_one_row(rows_of(spec)), 2)
    for i, ch in enumerate(HIRAGANA):
        font[161 + i] = misaki(ch)
    return font


def tovrik(fen):
    font = dict(fen)
    for ch, spec in ASCII_TOVRIK.items():
        font[ord(ch)] = bits(lower_one_row(rows_of(spec)), 2)
    for p in range(14):
        font[128 + p] = spaced_blocks(p)
    for code, spec in ROUND_CORNERS.items():
        font[code] = draw(spec, 0)
    for code, ch in ((178, 'い'), (180, 'え'), (215, 'ら')):
        font[code] = down(misaki(ch, 'misaki_gothic_2nd'))
    font[255] = draw(STRAWBERRY_TOVRIK, 0)
    return font


def build():
    j12 = orvane_12()
    j14 = dict(j12)
    for ch, spec in ASCII_14.items():
        j14[ord(ch)] = draw(spec, 1)
    j14[202] = down(misaki('ハ', 'misaki_gothic_2nd'))
    plain = orvane_12(0)
    for i in range(63):
        plain[161 + i] = down(plain[161 + i])
    fen = fennick()
    fonts = {
        'Orvane-for-Display 1.4': j14,
        'Orvane-for-Display 1.2': j12,
        'Orvane-for-Display-MN 1.2': with_letters(j12, MONGOLIAN, 1),
        'Orvane-for-Display-VI 1.2': with_letters(j12, vietnamese(), 1),
        'Orvane-for-Display': plain,
        'Orvane-for-Display-MN': with_letters(plain, MONGOLIAN, 0),
        'Fennick-for-Display': fen,
        'Tovrik-for-Display': tovrik(fen),
    }
    out = {}
    for name, font in fonts.items():
        assert sorted(font) == list(range(256)), (name, set(range(256)) - set(font))
        out[name] = [font[c] for c in range(256)]
    return out


# ---- checks ------------------------------------------------------------------------------------

def differing(a, b):
    return [c for c in range(256) if a[c] != b[c]]


def check(fonts):
    for name, g in fonts.items():
        assert g[0] == [0] * 8, name
        shown = list(range(33, 127)) + list(range(161, 224))
        for c in shown:
            assert any(g[c]), (name, c, 'blank')
        seen = {}
        for c in shown:
            key = tuple(g[c])
            assert key not in seen, (name, 'codes', seen.get(key), c, 'look the same')
            seen[key] = c
    f = fonts
    six = [n for n in f if n.startswith('Orvane')]
    for n in six:
        assert f[n][1] == [255] * 8
        for p in range(16):
            top = 240 * (p & 1) + 15 * ((p >> 1) & 1)
            bottom = 240 * ((p >> 2) & 1) + 15 * ((p >> 3) & 1)
            assert f[n][128 + p] == [top] * 4 + [bottom] * 4, (n, p)
    for n in ('Fennick-for-Display', 'Tovrik-for-Display'):
        assert f[n][1] == [170, 85] * 4
        assert f[n][65] == [0, 28, 34, 34, 62, 34, 34, 0]
    for n in ('Orvane-for-Display 1.4', 'Orvane-for-Display 1.2', 'Orvane-for-Display-MN 1.2',
              'Orvane-for-Display-VI 1.2'):
        assert f[n][65] == [56, 68, 68, 68, 124, 68, 68, 0], n
    for n in ('Orvane-for-Display', 'Orvane-for-Display-MN'):
        assert f[n][65] == [112, 136, 136, 136, 248, 136, 136, 0], n
    assert differing(f['Orvane-for-Display 1.4'], f['Orvane-for-Display 1.2']) == \
        [40, 41, 60, 62, 99, 123, 125, 202]
    for a, b in (('Orvane-for-Display-MN 1.2', 'Orvane-for-Display 1.2'),
                 ('Orvane-for-Display-VI 1.2', 'Orvane-for-Display 1.2'),
                 ('Orvane-for-Display-MN', 'Orvane-for-Display')):
        d = differing(f[a], f[b])
        assert d and all(160 <= c <= 223 for c in d), (a, d)
    assert len(differing(f['Orvane-for-Display'], f['Orvane-for-Display 1.2'])) > 128
    assert differing(f['Fennick-for-Display'], f['Tovrik-for-Display']) == \
        [39, 96, 98, 100] + list(range(128, 142)) + [152, 153, 154, 155, 178, 180, 215, 255]


def text_of(glyphs, sep):
    return sep.join(str(v) for g in glyphs for v in g)


def main():
    fonts = build()
    check(fonts)
    status = 0
    for file, family, sep in FONTS:
        text = text_of(fonts[family], sep)
        path = os.path.join(OUT, file)
        if '--check' in sys.argv:
            with open(path, 'rb') as fh:
                if fh.read() != text.encode('ascii'):
                    print('differs:', file)
                    status = 1
        else:
            with open(path, 'wb') as fh:
                fh.write(text.encode('ascii'))
    return status


if __name__ == '__main__':
    sys.exit(main())
