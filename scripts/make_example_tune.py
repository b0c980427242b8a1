#!/usr/bin/env python3
"""Writes the music example's song and effect as VGM files: a short tune of our own (a melody
over a bass line and a PSG hi-hat, looping after its two-bar intro) and a laser-like effect.

    scripts/make_example_tune.py FOLDER   ->  FOLDER/tune.vgm, FOLDER/zap.vgm
"""
import struct
import sys
from pathlib import Path

SAMPLES_PER_STEP = 5512  # an eighth note at 120 beats a minute (44,100 Hz samples)

# F-numbers of C..B, A = 440 Hz in block 4 on an NTSC console.
FNUMS = [644, 682, 723, 766, 811, 859, 910, 965, 1022, 1083, 1147, 1215]

# Patches in register order: $B0, then $30, $50, $60, $70, $80, $40 for operators 1, 3, 2, 4.
LEAD = [0x3A, 0x01, 0x07, 0x01, 0x01, 0x1F, 0x1F, 0x1F, 0x1F, 0x0A, 0x09, 0x07, 0x05,
        0x02, 0x02, 0x02, 0x02, 0x25, 0x25, 0x25, 0x27, 0x1C, 0x28, 0x24, 0x00]
BASS = [0x30, 0x00, 0x01, 0x00, 0x01, 0x1F, 0x1F, 0x1F, 0x1F, 0x08, 0x08, 0x08, 0x08,
        0x02, 0x02, 0x02, 0x02, 0x37, 0x37, 0x37, 0x37, 0x20, 0x22, 0x20, 0x04]
ZAP = [0x07, 0x01, 0x01, 0x01, 0x01, 0x1F, 0x1F, 0x1F, 0x1F, 0x00, 0x00, 0x00, 0x00,
       0x00, 0x00, 0x00, 0x00, 0x0F, 0x0F, 0x0F, 0x0F, 0x00, 0x00, 0x00, 0x00]

# Notes as (note number, eighths); None is a rest. 48 is middle C.
INTRO_MELODY = [(60, 2), (64, 2), (67, 2), (72, 2), (71, 2), (67, 2), (64, 4)]
MELODY = [(64, 1), (67, 1), (69, 2), (67, 1), (64, 1), (62, 2), (60, 2), (62, 1), (64, 1), (67, 4),
          (69, 1), (72, 1), (71, 2), (69, 1), (67, 1), (64, 2), (62, 2), (60, 2), (None, 4)]
BASS_LINE = [36, 36, 43, 43, 45, 45, 41, 43]  # one note per bar of eight eighths


class Vgm:
    def __init__(self):
        self.body = bytearray()
        self.loop = None

    def fm(self, port, reg, value):
        self.body += bytes([0x52 + port, reg, value & 0xFF])

    def psg(self, value):
        self.body += bytes([0x50, value])

    def wait(self, samples):
        while samples > 0:
            step = min(samples, 0xFFFF)
            self.body += bytes([0x61, step & 0xFF, step >> 8])
            samples -= step

    def loop_here(self):
        self.loop = len(self.body)

    def patch(self, channel, patch):
        port, slot = divmod(channel, 3)
        self.fm(port, 0xB0 + slot, patch[0])
        at = 1
        for base in (0x30, 0x50, 0x60, 0x70, 0x80, 0x40):
            for op in range(4):
                self.fm(port, base + slot + 4 * op, patch[at])
                at += 1
        self.fm(port, 0xB4 + slot, 0xC0)

    def note(self, channel, number):
        port, slot = divmod(channel, 3)
        block, semitone = divmod(number, 12)
        fnum = FNUMS[semitone]
        key = slot + 4 * port
        self.fm(0, 0x28, key)
        self.fm(port, 0xA4 + slot, (block << 3) | (fnum >> 8))
        self.fm(port, 0xA0 + slot, fnum & 0xFF)
        self.fm(0, 0x28, 0xF0 | key)

    def key_off(self, channel):
        port, slot = divmod(channel, 3)
        self.fm(0, 0x28, slot + 4 * port)

    def bytes(self):
        data_offset = 0x100
        header = bytearray(data_offset)
        header[0:4] = b"Vgm "
        struct.pack_into("<I", header, 0x08, 0x171)
        struct.pack_into("<I", header, 0x0C, 3579545)
        struct.pack_into("<I", header, 0x2C, 7670453)
        struct.pack_into("<I", header, 0x34, data_offset - 0x34)
        data = header + self.body + b"\x66"
        struct.pack_into("<I", data, 0x04, len(data) - 4)
        if self.loop is not None:
            struct.pack_into("<I", data, 0x1C, data_offset + self.loop - 0x1C)
        return bytes(data)


def play_bars(vgm, melody, with_bass):
    """The melody on FM channel 0, a bass note each bar on channel 1, a PSG noise tick each beat."""
    events = {}
    step = 0
    for number, length in melody:
        events.setdefault(step, []).append(("lead", number))
        step += length
    total = step
    if with_bass:
        for bar in range(total // 8):
            events.setdefault(bar * 8, []).append(("bass", BASS_LINE[bar % len(BASS_LINE)]))
    for tick in range(0, total, 2):
        events.setdefault(tick, []).append(("tick", None))
    for step in range(total):
        for kind, number in events.get(step, []):
            if kind == "lead":
                if number is None:
                    vgm.key_off(0)
                else:
                    vgm.note(0, number)
            elif kind == "bass":
                vgm.note(1, number)
            else:
                vgm.psg(0xE4)  # white noise, fast
                vgm.psg(0xF4)  # loud
        vgm.wait(SAMPLES_PER_STEP // 2)
        if step % 2 == 0:
            vgm.psg(0xFF)  # the tick ends
        vgm.wait(SAMPLES_PER_STEP - SAMPLES_PER_STEP // 2)


def tune():
    vgm = Vgm()
    vgm.fm(0, 0x22, 0x00)
    vgm.fm(0, 0x27, 0x00)
    vgm.patch(0, LEAD)
    vgm.patch(1, BASS)
    play_bars(vgm, INTRO_MELODY, with_bass=False)
    vgm.loop_here()
    play_bars(vgm, MELODY, with_bass=True)
    return vgm.bytes()


def zap():
    """A falling sweep on one FM channel (channel 0 as written; SFXPLAY moves it)."""
    vgm = Vgm()
    vgm.patch(0, ZAP)
    vgm.fm(0, 0x28, 0xF0)
    for fnum in range(1800, 400, -100):
        vgm.fm(0, 0xA4, (5 << 3) | (fnum >> 8))
        vgm.fm(0, 0xA0, fnum & 0xFF)
        vgm.wait(735)
    vgm.fm(0, 0x28, 0x00)
    return vgm.bytes()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = Path(sys.argv[1])
    (folder / "tune.vgm").write_bytes(tune())
    (folder / "zap.vgm").write_bytes(zap())


if __name__ == "__main__":
    main()
