#!/usr/bin/env python3
"""Strict reader of a Standard MIDI File, used by the tests as an outside judge.

Reads the file named on the command line and prints one line per item:
"format F division D", then per track "track", then per event its absolute
tick and kind: "T tempo MICROS", "T signature N LOG2D CLOCKS 32NDS",
"T name TEXT", "T text TEXT", "T on CHANNEL KEY VELOCITY",
"T off CHANNEL KEY VELOCITY", "T end". Exits with status 1 and a message
on anything a strict reader refuses: running status, a VLQ over four bytes,
wrong chunk lengths, a missing or early end of track, trailing bytes.
"""
import struct
import sys


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def vlq(data, at):
    value = 0
    for i in range(4):
        if at >= len(data):
            fail("VLQ runs past the track")
        byte = data[at]
        at += 1
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            return value, at
    fail("VLQ longer than four bytes")


def read_track(data):
    events, at, tick = [], 0, 0
    while at < len(data):
        delta, at = vlq(data, at)
        tick += delta
        if at >= len(data):
            fail("event without status")
        status = data[at]
        at += 1
        if status == 0xFF:
            kind = data[at]
            length, at = vlq(data, at + 1)
            body = data[at:at + length]
            if len(body) != length:
                fail("meta event runs past the track")
            at += length
            if kind == 0x51:
                if length != 3:
                    fail("tempo length")
                events.append([tick, "tempo", int.from_bytes(body, "big")])
            elif kind == 0x58:
                if length != 4:
                    fail("signature length")
                events.append([tick, "signature"] + list(body))
            elif kind == 0x03:
                events.append([tick, "name", body.decode("utf-8")])
            elif kind == 0x01:
                events.append([tick, "text", body.decode("utf-8")])
            elif kind == 0x2F:
                if length != 0 or at != len(data):
                    fail("end of track not last")
                events.append([tick, "end"])
            else:
                fail("unexpected meta event %02X" % kind)
        elif status & 0xF0 in (0x80, 0x90):
            if at + 2 > len(data):
                fail("note event runs past the track")
            key, velocity = data[at], data[at + 1]
            if key > 127 or velocity > 127:
                fail("running status or bad data byte")
            at += 2
            kind = "on" if status & 0xF0 == 0x90 else "off"
            events.append([tick, kind, status & 0x0F, key, velocity])
        else:
            fail("unexpected status %02X (running status?)" % status)
    if not events or events[-1][1] != "end":
        fail("track without end of track")
    return events


def main():
    data = open(sys.argv[1], "rb").read()
    if data[:4] != b"MThd" or struct.unpack(">I", data[4:8])[0] != 6:
        fail("bad header chunk")
    fmt, count, division = struct.unpack(">HHH", data[8:14])
    at, tracks = 14, []
    while at < len(data):
        if data[at:at + 4] != b"MTrk" or at + 8 > len(data):
            fail("bad track chunk at %d" % at)
        length = struct.unpack(">I", data[at + 4:at + 8])[0]
        if at + 8 + length > len(data):
            fail("track chunk runs past the file")
        tracks.append(read_track(data[at + 8:at + 8 + length]))
        at += 8 + length
    if len(tracks) != count:
        fail("header counts %d tracks, file holds %d" % (count, len(tracks)))
    print("format %d division %d" % (fmt, division))
    for track in tracks:
        print("track")
        for event in track:
            print(" ".join(str(item) for item in event))


main()
