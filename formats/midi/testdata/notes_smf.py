#!/usr/bin/env python3
"""Tolerant reader of a Standard MIDI File's notes, used by the tests as an
outside judge of files other programs write.

Reads the file named on the command line and prints one line per note,
track by track: "TRACK START LENGTH CHANNEL KEY VELOCITY", ticks counted
from the track's start, notes in the order they ended. It reads as players
do: running status carries over meta and system-exclusive events; a note-on
of velocity 0 ends a note; equal notes end first in, first out; a note
without an end, or an event it cannot read, ends the track there (its
sounding notes closed at the last tick). Exits with status 1 only when the
header is unusable.
"""
import struct
import sys


def read_track(data):
    notes, sounding = [], {}
    at, tick, running = 0, 0, None

    def vlq():
        nonlocal at
        value = 0
        for _ in range(4):
            if at >= len(data):
                return None
            byte = data[at]
            at += 1
            value = (value << 7) | (byte & 0x7F)
            if not byte & 0x80:
                return value
        return None

    while at < len(data):
        delta = vlq()
        if delta is None or at >= len(data):
            break
        tick += delta
        status = data[at]
        if status & 0x80:
            at += 1
        elif running is None:
            break
        else:
            status = running
        if status == 0xFF:
            if at >= len(data):
                break
            kind = data[at]
            at += 1
            length = vlq()
            if length is None or at + length > len(data):
                break
            at += length
            if kind == 0x2F:
                break
            continue
        if status in (0xF0, 0xF7):
            length = vlq()
            if length is None or at + length > len(data):
                break
            at += length
            continue
        if status >= 0xF0:
            break
        running = status
        size = 1 if status & 0xF0 in (0xC0, 0xD0) else 2
        body = data[at:at + size]
        if len(body) != size or any(b & 0x80 for b in body):
            break
        at += size
        kind, channel = status & 0xF0, status & 0x0F
        if kind == 0x90 and body[1] > 0:
            sounding.setdefault((channel, body[0]), []).append((tick, body[1]))
        elif kind in (0x80, 0x90):
            queue = sounding.get((channel, body[0]))
            if queue:
                start, velocity = queue.pop(0)
                notes.append((start, max(tick - start, 1), channel, body[0], velocity))
    for (channel, key) in sorted(sounding):
        for start, velocity in sounding[(channel, key)]:
            notes.append((start, max(tick - start, 1), channel, key, velocity))
    return notes


def main():
    data = open(sys.argv[1], "rb").read()
    if data[:4] != b"MThd" or len(data) < 14:
        print("not a MIDI file", file=sys.stderr)
        sys.exit(1)
    at = 8 + struct.unpack(">I", data[4:8])[0]
    number = 0
    while at + 8 <= len(data):
        name, length = data[at:at + 4], struct.unpack(">I", data[at + 4:at + 8])[0]
        body = data[at + 8:at + 8 + length]
        at += 8 + length
        if name != b"MTrk":
            continue
        for note in read_track(body):
            print(number, *note)
        number += 1


main()
