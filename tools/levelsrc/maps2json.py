#!/usr/bin/env python3
"""Turns the level sources (text pictures, tools/levelsrc/maps/<key>.map) into level documents.

A source is a header of `key: value` lines, a blank line, then the board drawn one character per cell,
top row first. Header keys: `name` (the document's name; defaults to the key), `links` (teleporter links
as digit pairs, `0-1 2-1`; without it consecutive digits pair up: 0-1, 2-3, ...). Lines starting with
`;` are comments.

Legend (the game's board alphabet, also used by `quorvel-levels show` and the tests' board pictures):
  #  wall           .  floor          x  nothing (doNotDraw)   S  spawn     *  goal      r  touch return
  k  key            D  key door       T  touch door            ^ > v <  push up/right/down/left
  o  touch (any colour)   b g p u  touch blue/green/pink/purple
  B G P U  drop blue/green/pink/purple
  O  double (any)   W K E L  double purple/pink/green/blue (both halves)
  a blue|green  c blue|purple  e green|purple  f pink|green  h pink|blue  i purple|pink   (left|right)
  0-9  teleporters

Usage: maps2json.py [MAP...] [--out DIR]   (default: every map, written to assets/levels)
       maps2json.py --alphabet              (prints the alphabet, one character per kind in kind order)
"""
import json
import pathlib
import sys

# The game's board alphabet, one character per tile kind (index = the kind's stored value), exactly as the
# tile catalogue has it; the suite holds the two equal. The teleporter's '0' stands for every digit.
ALPHABET = 'S.#kD*0v<>^oTbgpuBGPUrOWKELacefhix'
DIGITS = '0123456789'
TELEPORTER = ALPHABET.index('0')
LEGEND = {ch: kind for kind, ch in enumerate(ALPHABET) if ch not in DIGITS}


def convert(path: pathlib.Path) -> dict:
    header, rows, in_board = {}, [], False
    try:
        text = path.read_text(encoding='utf-8')
    except (OSError, UnicodeError) as e:
        raise ValueError(f'{path}: cannot be read ({e})') from None
    for raw in text.splitlines():
        line = raw.rstrip()
        if line.startswith(';'):
            continue
        if not in_board:
            if not line:
                in_board = bool(header) or in_board
                continue
            if ':' in line and not set(line) <= set(LEGEND) | set(DIGITS):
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
            if ch in DIGITS:
                if ch in digits:
                    raise ValueError(f'{path}: teleporter {ch} drawn twice')
                digits[ch] = index
                cells.append(TELEPORTER)
            elif ch in LEGEND:
                cells.append(LEGEND[ch])
            else:
                raise ValueError(f'{path}: unknown cell {ch!r} at column {x}, row {height - 1 - y} from the top')
    links = []
    if 'links' in header and header['links']:
        for pair in header['links'].split():
            ends = pair.split('-')
            if len(ends) != 2 or not all(e in digits for e in ends):
                raise ValueError(f'{path}: link {pair!r} must join two teleporter digits drawn on the board, as 0-1')
            links.append((digits[ends[0]], digits[ends[1]]))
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
        if arg == '--alphabet':
            print(ALPHABET)
            return 0
        if arg == '--out':
            folder = next(it, '')
            if not folder:
                print('error: --out needs a folder', file=sys.stderr)
                return 2
            out = pathlib.Path(folder)
        else:
            maps.append(pathlib.Path(arg))
    if not maps:
        maps = sorted((here / 'maps').glob('*.map'))
    try:
        out.mkdir(parents=True, exist_ok=True)
    except OSError as e:
        print(f'error: {out}: cannot make the folder ({e})', file=sys.stderr)
        return 1
    failed = 0
    for m in maps:
        try:
            doc = convert(m)
            (out / (m.stem + '.txt')).write_text(dump(doc), encoding='utf-8')
        except ValueError as e:
            print(f'error: {e}', file=sys.stderr)
            failed += 1
        except OSError as e:
            print(f'error: {m}: cannot write its level ({e})', file=sys.stderr)
            failed += 1
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
