#!/usr/bin/env python3
"""Turns the level sources (text pictures, tools/levelsrc/maps/<key>.map) into level documents.

A source is a header of `key: value` lines, a blank line, then the board drawn one character per cell,
top row first. Header keys: `name` (the document's name; defaults to the key), `links` (teleporter links
as digit pairs, `0-1 2-1`; without it consecutive digits pair up: 0-1, 2-3, ...). Lines starting with
`;` are comments.

Legend:
  #  wall           .  floor          x  nothing (doNotDraw)   S  spawn     *  goal      r  touch return
  k  key            D  key door       T  touch door            ^ > v <  push up/right/down/left
  o  touch (any colour)   b g p u  touch blue/green/pink/purple
  B G P U  drop blue/green/pink/purple
  O  double (any)   W K E L  double purple/pink/green/blue (both halves)
  a blue|green  c blue|purple  e green|purple  f pink|green  h pink|blue  i purple|pink   (left|right)
  0-9  teleporters

Usage: maps2json.py [MAP...] [--out DIR]   (default: every map, written to assets/levels)
"""
import json
import pathlib
import sys

LEGEND = {
    '0': None, '#': 2, '.': 1, 'x': 33, 'S': 0, '*': 5, 'r': 21, 'k': 3, 'D': 4, 'T': 12,
    'v': 7, '<': 8, '>': 9, '^': 10,
    'o': 11, 'b': 13, 'g': 14, 'p': 15, 'u': 16,
    'B': 17, 'G': 18, 'P': 19, 'U': 20,
    'O': 22, 'W': 23, 'K': 24, 'E': 25, 'L': 26, 'a': 27, 'c': 28, 'e': 29, 'f': 30, 'h': 31, 'i': 32,
}
TELEPORTER = 6


def convert(path: pathlib.Path) -> dict:
    header, rows, in_board = {}, [], False
    for raw in path.read_text(encoding='utf-8').splitlines():
        line = raw.rstrip()
        if line.startswith(';'):
            continue
        if not in_board:
            if not line:
                in_board = bool(header) or in_board
                continue
            if ':' in line and not set(line) <= set(LEGEND) | set('0123456789'):
                k, v = line.split(':', 1)
                header[k.strip()] = v.strip()
                continue
            in_board = True
        if line:
            rows.append(line)
    if not rows:
        raise ValueError(f'{path}: no board')
    width = len(rows[0])
    if any(len(r) != width for r in rows):
        raise ValueError(f'{path}: rows differ in length')
    height = len(rows)
    cells, digits = [], {}
    for y, row in enumerate(reversed(rows)):  # the document stores the bottom row first
        for x, ch in enumerate(row):
            index = x + y * width
            if ch.isdigit():
                if ch in digits:
                    raise ValueError(f'{path}: teleporter {ch} drawn twice')
                digits[ch] = index
                cells.append(TELEPORTER)
            elif ch in LEGEND and LEGEND[ch] is not None:
                cells.append(LEGEND[ch])
            else:
                raise ValueError(f'{path}: unknown cell {ch!r} at column {x}, row {height - 1 - y} from the top')
    links = []
    if 'links' in header and header['links']:
        for pair in header['links'].split():
            a, b = pair.split('-')
            links.append((digits[a], digits[b]))
    else:
        ordered = sorted(digits)
        for i in range(0, len(ordered) - 1, 2):
            links.append((digits[ordered[i]], digits[ordered[i + 1]]))
    return {
        'levelDataBuffer': cells,
        'teleporterConnections': [{'x': float(a), 'y': float(b)} for a, b in links],
        'name': header.get('name', path.stem),
        'levelWidth': width,
        'levelHeight': height,
    }


def dump(doc: dict) -> str:
    # Same compact form as the game's writer: whole floats keep their ".0".
    links = ','.join('{"x":%.1f,"y":%.1f}' % (l['x'], l['y']) for l in doc['teleporterConnections'])
    return ('{"levelDataBuffer":' + json.dumps(doc['levelDataBuffer'], separators=(',', ':')) +
            ',"teleporterConnections":[' + links + '],"name":' + json.dumps(doc['name']) +
            ',"levelWidth":%d,"levelHeight":%d}' % (doc['levelWidth'], doc['levelHeight']))


def main(argv):
    here = pathlib.Path(__file__).resolve().parent
    out = here.parent.parent / 'assets' / 'levels'
    maps = []
    it = iter(argv)
    for arg in it:
        if arg == '--out':
            out = pathlib.Path(next(it))
        else:
            maps.append(pathlib.Path(arg))
    if not maps:
        maps = sorted((here / 'maps').glob('*.map'))
    out.mkdir(parents=True, exist_ok=True)
    failed = 0
    for m in maps:
        try:
            doc = convert(m)
        except (ValueError, KeyError) as e:
            print(f'error: {e}', file=sys.stderr)
            failed += 1
            continue
        (out / (m.stem + '.txt')).write_text(dump(doc), encoding='utf-8')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
