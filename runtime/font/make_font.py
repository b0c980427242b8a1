#!/usr/bin/env python3
"""Turns the drawn glyphs (glyphs_symbols.txt: codes 0..31 and 127, glyphs_ascii.txt: 32..126)
into ../font.asm: 256 one-bit 8x8 glyphs, one dc.b line each. Codes 128..255 are the inverse
of codes 0..127, for highlighted text. Run it after changing a drawing."""
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent


def read_glyphs(path):
    glyphs = {}
    code = None
    rows = []
    for number, line in enumerate(path.read_text().splitlines(), 1):
        line = line.strip()
        if not line or line.startswith('# '):
            continue
        if line.startswith('='):
            code = int(line[1:])
            rows = []
            continue
        if code is None or len(line) != 8 or set(line) - {'.', '#'}:
            sys.exit(f'{path.name}:{number}: expected a row of 8 "." or "#"')
        rows.append(int(line.replace('#', '1').replace('.', '0'), 2))
        if len(rows) == 8:
            if code in glyphs:
                sys.exit(f'{path.name}:{number}: glyph {code} drawn twice')
            glyphs[code] = rows
            code = None
    return glyphs


def main():
    glyphs = read_glyphs(HERE / 'glyphs_symbols.txt')
    glyphs.update(read_glyphs(HERE / 'glyphs_ascii.txt'))
    missing = [code for code in range(128) if code not in glyphs]
    if missing:
        sys.exit(f'glyphs not drawn: {missing}')
    for code in range(128):
        glyphs[code + 128] = [row ^ 0xFF for row in glyphs[code]]
    lines = [
        '; ---------------------------------------------------------------------------------------------',
        '; The 256-glyph 8x8 font, one bit per pixel (most significant bit leftmost), one glyph a line.',
        '; Drawn for this project (runtime/font/*.txt, converted by runtime/font/make_font.py);',
        '; codes 128..255 are codes 0..127 inverted. Glyph 0 is blank.',
        '; ---------------------------------------------------------------------------------------------',
        'font_glyphs:',
    ]
    for code in range(256):
        text = chr(code) if 33 <= code <= 126 and chr(code) != "'" else ''
        comment = f'\t; {code}' + (f' {text}' if text else '')
        lines.append('\tdc.b\t' + ','.join(f'${row:02X}' for row in glyphs[code]) + comment)
    (HERE.parent / 'font.asm').write_bytes(('\r\n'.join(lines) + '\r\n').encode('ascii'))


if __name__ == '__main__':
    main()
