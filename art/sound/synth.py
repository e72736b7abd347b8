"""A small synthesiser on numpy for the game's sounds and music: band-limited oscillators built from
harmonics (so nothing aliases), envelopes, filtered noise, circular echo for seamless loops, and
16-bit WAV writing."""
import wave

import numpy as np

TWO_PI = 2 * np.pi


def seconds(n, rate):
    return np.arange(int(n * rate)) / rate


def osc(freq, dur, rate, shape="sine", harmonics=12, bright=1.0, vibrato=0.0, vib_rate=5.0, phase=0.0):
    """freq may be a number or an array (a sweep). Shapes: sine, saw, square, triangle, organ."""
    n = int(dur * rate)
    t = np.arange(n) / rate
    f = np.broadcast_to(np.asarray(freq, np.float64), (n,)).astype(np.float64)
    if vibrato:
        f = f * (1 + vibrato * np.sin(TWO_PI * vib_rate * t))
    ph = TWO_PI * np.cumsum(f) / rate + phase
    if shape == "sine":
        return np.sin(ph)
    out = np.zeros(n)
    nyq = rate / 2
    fmax = float(np.max(f)) if n else 1.0
    for k in range(1, harmonics + 1):
        if k * fmax >= nyq:
            break
        if shape == "saw":
            a = 1.0 / k
        elif shape == "square":
            a = 1.0 / k if k % 2 else 0.0
        elif shape == "triangle":
            a = (1.0 / (k * k)) * (1 if (k // 2) % 2 == 0 else -1) if k % 2 else 0.0
        elif shape == "organ":
            a = {1: 1.0, 2: 0.5, 3: 0.3, 4: 0.2, 6: 0.1, 8: 0.08}.get(k, 0.0)
        else:
            raise ValueError(shape)
        if a:
            out += a * np.sin(k * ph) * (bright ** (k - 1))
    peak = np.max(np.abs(out)) if n else 1.0
    return out / peak if peak > 0 else out


def adsr(n, rate, a=0.01, d=0.1, s=0.7, r=0.1):
    """Envelope over n samples: attack, decay to sustain, release at the end."""
    env = np.full(n, s, np.float64)
    na, nd, nr = int(a * rate), int(d * rate), int(r * rate)
    na = min(na, n)
    if na:
        env[:na] = np.linspace(0, 1, na, endpoint=False)
    nd = min(nd, n - na)
    if nd > 0:
        env[na:na + nd] = np.linspace(1, s, nd, endpoint=False)
    nr = min(nr, n)
    if nr:
        env[n - nr:] *= np.linspace(1, 0, nr)
    return env


def decay(n, rate, tau):
    return np.exp(-np.arange(n) / rate / tau)


def noise(n, seed):
    return np.random.default_rng(seed).uniform(-1, 1, n)


def band(x, rate, lo=None, hi=None, circular=False):
    """Band-pass by FFT. With circular=True the signal is treated as a loop, so it stays seamless."""
    n = len(x)
    pad = 0 if circular else n
    spec = np.fft.rfft(x, n + pad)
    f = np.fft.rfftfreq(n + pad, 1 / rate)
    mask = np.ones_like(f)
    if lo:
        mask *= 1 / (1 + (lo / np.maximum(f, 1e-3)) ** 4)
    if hi:
        mask *= 1 / (1 + (f / hi) ** 4)
    return np.fft.irfft(spec * mask, n + pad)[:n]


def echo(x, rate, delay, feedback, taps=5, circular=True):
    out = x.copy()
    d = int(delay * rate)
    for k in range(1, taps + 1):
        if circular:
            out += feedback ** k * np.roll(x, k * d)
        else:
            shifted = np.zeros_like(x)
            if k * d < len(x):
                shifted[k * d:] = x[:len(x) - k * d]
            out += feedback ** k * shifted
    return out


def fade(x, rate, fin=0.005, fout=0.02):
    x = x.copy()
    a, b = int(fin * rate), int(fout * rate)
    if a:
        x[:a] *= np.linspace(0, 1, a)
    if b:
        x[-b:] *= np.linspace(1, 0, b)
    return x


def normalise(x, peak=0.9):
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


def write_wav(path, samples, rate):
    """Mono (1-D) or stereo (n x 2) floats in -1..1 as 16-bit PCM."""
    data = np.clip(samples, -1, 1)
    channels = 1 if data.ndim == 1 else data.shape[1]
    pcm = (data * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())
