#!/usr/bin/env python3
"""Levels of a recorded run: signed 16-bit little-endian stereo at 44100 Hz, as SDL's disk audio driver writes
it (SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=FILE). Prints the peak, the samples at full scale, the loudness of
the whole run and of its loudest 100 ms windows, all in dBFS (RMS over both channels).

With --events, also each sound of the run (stretches between 30 ms silences): its start, length, peak and RMS.

usage: scripts/audio-levels.py [--events] FILE [FILE...]"""
import math
import struct
import sys

RATE = 44100
WINDOW = RATE // 10  # frames per 100 ms


def db(x):
    return 20 * math.log10(x) if x > 0 else float("-inf")


def levels(path):
    data = open(path, "rb").read()
    n = len(data) // 2
    samples = struct.unpack("<%dh" % n, data[: n * 2])
    peak = max((abs(s) for s in samples), default=0)
    full = sum(1 for s in samples if s >= 32767 or s <= -32767)
    total = sum(s * s for s in samples)
    windows = []
    step = WINDOW * 2
    for i in range(0, n - step + 1, step):
        chunk = samples[i : i + step]
        windows.append(math.sqrt(sum(s * s for s in chunk) / len(chunk)) / 32768)
    audible = sorted(w for w in windows if w > 1e-4)
    median = audible[len(audible) // 2] if audible else 0
    loud = audible[-max(1, len(audible) // 20):] if audible else [0]
    print("%s: %.1f s, peak %.2f dBFS, %d samples at full scale, RMS %.1f dBFS, median 100 ms window %.1f dBFS, "
          "loudest 5%% of windows %.1f dBFS"
          % (path, n / 2 / RATE, db(peak / 32768), full, db(math.sqrt(total / max(1, n)) / 32768), db(median),
             db(sum(loud) / len(loud))))


def events(path):
    data = open(path, "rb").read()
    n = len(data) // 4
    frames = struct.unpack("<%dh" % (n * 2), data[: n * 4])
    hop = RATE // 200  # 5 ms
    quiet = 32768 * 10 ** (-50 / 20)
    start, last_loud, found = None, None, []
    for i in range(0, n, hop):
        chunk = frames[2 * i : 2 * (i + hop)]
        loud = max((abs(s) for s in chunk), default=0) > quiet
        if loud:
            if start is None:
                start = i
            last_loud = i + hop
        elif start is not None and i - last_loud > RATE * 0.03:
            found.append((start, last_loud))
            start = None
    if start is not None:
        found.append((start, last_loud))
    for a, b in found:
        chunk = frames[2 * a : 2 * b]
        peak = max(abs(s) for s in chunk)
        rms = math.sqrt(sum(s * s for s in chunk) / len(chunk))
        print("  %6.2f s  %5.0f ms  peak %6.1f dBFS  RMS %6.1f dBFS" % (a / RATE, (b - a) * 1000 / RATE, db(peak / 32768),
                                                                       db(rms / 32768)))


args = sys.argv[1:]
show_events = "--events" in args
for f in [a for a in args if a != "--events"]:
    levels(f)
    if show_events:
        events(f)
