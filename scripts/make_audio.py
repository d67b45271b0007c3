#!/usr/bin/env python3
"""Synthesises the game's engine and turbocharger loops, the button click and the menu music into
data/audio/ (16-bit mono WAV).

The clips loop seamlessly: every partial makes a whole number of cycles in the clip, and the
noise is shaped by a filter that is run twice round the loop. Standard library only, fixed seed,
so the output is the same on every machine.  Usage: scripts/make_audio.py [--check]
(--check compares with the committed files instead of writing them).
"""
import io
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "audio")


def loop_freq(f, seconds):
    """Nearest frequency making a whole number of cycles in the clip."""
    cycles = max(1, round(f * seconds))
    return cycles / seconds


def lowpass_noise(n, cutoff, rng):
    """Periodic low-pass noise: the one-pole filter runs over the loop twice to settle."""
    white = [rng.uniform(-1.0, 1.0) for _ in range(n)]
    a = math.exp(-2.0 * math.pi * cutoff / RATE)
    y = 0.0
    out = [0.0] * n
    for _ in range(2):
        for i in range(n):
            y = (1.0 - a) * white[i] + a * y
            out[i] = y
    peak = max(abs(v) for v in out) or 1.0
    return [v / peak for v in out]


def engine(seconds=1.0):
    """A diesel idle: firing pulses at about 35 Hz with harmonics and a rough noise bed."""
    rng = random.Random(1103)
    n = int(RATE * seconds)
    base = loop_freq(35.0, seconds)
    partials = [(1, 1.0), (2, 0.55), (3, 0.35), (4, 0.22), (6, 0.12), (8, 0.06)]
    rumble = lowpass_noise(n, 180.0, rng)
    wobble = loop_freq(3.0, seconds)
    s = []
    for i in range(n):
        t = i / RATE
        v = sum(amp * math.sin(2 * math.pi * base * k * t + k * 0.7) for k, amp in partials)
        # Each firing stroke a little uneven: slow amplitude wobble.
        v *= 0.85 + 0.15 * math.sin(2 * math.pi * wobble * t)
        v += 0.35 * rumble[i]
        s.append(v)
    return normalise(s, 0.7)


def turbo(seconds=1.0):
    """A turbocharger whine: a high tone with a faint beat over breathy noise."""
    rng = random.Random(1104)
    n = int(RATE * seconds)
    f1 = loop_freq(2400.0, seconds)
    f2 = loop_freq(2410.0, seconds)
    hiss = lowpass_noise(n, 5000.0, rng)
    s = []
    for i in range(n):
        t = i / RATE
        v = 0.6 * math.sin(2 * math.pi * f1 * t) + 0.3 * math.sin(2 * math.pi * f2 * t) + 0.25 * hiss[i]
        s.append(v)
    return normalise(s, 0.5)


def click(seconds=0.05):
    """A short wooden tick: a decaying 1.8 kHz tone over a burst of noise."""
    rng = random.Random(1105)
    n = int(RATE * seconds)
    s = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-t * 90.0)
        s.append(env * (0.8 * math.sin(2 * math.pi * 1800.0 * t) + 0.3 * rng.uniform(-1.0, 1.0)))
    return normalise(s, 0.6)


def music(seconds=4.0):
    """A calm looping tune: a four-chord arpeggio in eighths with a soft bass, notes that fade
    before the next so the loop joins cleanly."""
    n = int(RATE * seconds)
    chords = [(220.0, 277.18, 329.63), (196.0, 246.94, 293.66), (174.61, 220.0, 261.63), (196.0, 246.94, 293.66)]
    step = seconds / 32  # eighth notes, eight per chord
    s = [0.0] * n
    for k in range(32):
        root, third, fifth = chords[k // 8]
        f = (root, third, fifth, third * 2)[k % 4] * 2
        start = int(k * step * RATE)
        for i in range(int(step * RATE)):
            t = i / RATE
            env = math.exp(-t * 9.0) * min(1.0, t * 400.0)
            s[start + i] += 0.5 * env * math.sin(2 * math.pi * f * t)
        if k % 8 == 0:
            for i in range(int(step * 8 * RATE)):
                t = i / RATE
                env = math.exp(-t * 1.5) * min(1.0, t * 200.0) * min(1.0, (step * 8 - t) * 50.0)
                s[start + i] += 0.35 * env * math.sin(2 * math.pi * root / 2 * t)
    return normalise(s, 0.5)


def normalise(samples, level):
    peak = max(abs(v) for v in samples) or 1.0
    return [v / peak * level for v in samples]


def wav_bytes(samples):
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767))) for v in samples))
    return buf.getvalue()


CLIPS = {"engine.wav": engine, "turbo.wav": turbo, "click.wav": click, "music.wav": music}


def main(argv):
    check = "--check" in argv
    os.makedirs(ROOT, exist_ok=True)
    stale = []
    for name, make in CLIPS.items():
        data = wav_bytes(make())
        path = os.path.join(ROOT, name)
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(name)
            except OSError:
                stale.append(name)
        else:
            with open(path, "wb") as f:
                f.write(data)
            print(f"wrote {os.path.relpath(path)} ({len(data)} bytes)")
    if stale:
        print("out of date: " + ", ".join(stale) + " (run scripts/make_audio.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
