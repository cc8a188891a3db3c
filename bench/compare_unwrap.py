#!/usr/bin/python3
"""Times scikit-image's unwrap_phase and our UnwrapPhase on the same wrapped map.

The map (a 640 x 640 array, a disc of radius 300 px, about 17 fringes of tilt with
defocus, spherical and a little ripple) is written as raw float64 and handed to
bench_unwrap's BM_UnwrapPhaseFile; scikit-image unwraps the same array as a masked array.
Both are single-threaded. Prints the best and median times of each, their ratio, and how
far the two unwrapped maps are from differing by a constant.

Needs Debian's python3-numpy and python3-skimage (scripts/setup-deps --bench), hence
/usr/bin/python3 rather than whatever python3 comes first on the path.

usage: bench/compare_unwrap.py [BUILD_DIR]   (default: build)
"""
import json
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
from skimage.restoration import unwrap_phase

N, CX, CY, R = 640, 320.0, 320.0, 300.0
RUNS = 9


def wrapped_disc():
    """The formula of bench_unwrap.cpp's WrappedDisc."""
    y, x = np.mgrid[0:N, 0:N].astype(np.float64)
    u = (x + 0.5 - CX) / R
    v = (y + 0.5 - CY) / R
    r2 = u * u + v * v
    f = 7 * u + 4 * v + 1.5 * r2 + 0.8 * r2 * r2 + 0.05 * np.sin(37 * u * v)
    ph = 2 * np.pi * f + np.pi
    wrapped = ph - 2 * np.pi * np.floor(ph / (2 * np.pi)) - np.pi
    # The same inside test as the outline's: the pixel centre strictly inside the circle.
    return wrapped, np.sqrt(r2) < 1


def time_skimage(wrapped, inside):
    masked = np.ma.masked_array(wrapped, mask=~inside)
    times, result = [], None
    for _ in range(RUNS):
        start = time.perf_counter()
        result = unwrap_phase(masked)
        times.append(time.perf_counter() - start)
    return sorted(times), result


def time_ours(bench, wrapped, workdir):
    src = os.path.join(workdir, "wrapped.f64")
    dst = os.path.join(workdir, "unwrapped.f64")
    wrapped.astype("<f8").tofile(src)
    env = dict(os.environ,
               QUELLMARK_UNWRAP_INPUT=src,
               QUELLMARK_UNWRAP_SIZE=str(N),
               QUELLMARK_UNWRAP_DISC=f"{CX},{CY},{R}",
               QUELLMARK_UNWRAP_OUTPUT=dst)
    out = subprocess.run(
        [bench, "--benchmark_filter=BM_UnwrapPhaseFile$", "--benchmark_format=json",
         f"--benchmark_repetitions={RUNS}", "--benchmark_min_time=0.2"],
        env=env, check=True, capture_output=True, text=True).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    if not runs or runs[0].get("error_occurred"):
        sys.exit("bench_unwrap did not run: " + (runs[0].get("error_message", "") if runs else out))
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    times = sorted(b["real_time"] * scale[b["time_unit"]] for b in runs)
    return times, np.fromfile(dst, dtype="<f8").reshape(N, N)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    bench = os.path.join(build, "bench", "bench_unwrap")
    if not os.access(bench, os.X_OK):
        sys.exit(f"{bench} not found: build the benchmarks first")
    wrapped, inside = wrapped_disc()
    sk_times, sk = time_skimage(wrapped, inside)
    with tempfile.TemporaryDirectory() as workdir:
        our_times, ours = time_ours(bench, wrapped, workdir)

    # Ours is in fringes after the rescale by 1 / (max - min); bring it back to radians.
    ours_rad = ours * (wrapped.max() - wrapped.min())
    diff = (np.asarray(sk) - ours_rad)[inside]
    spread = np.abs(diff - np.median(diff)).max()

    def ms(t):
        return t * 1e3

    print(f"map: {N} x {N}, disc radius {R:g} px, {int(inside.sum())} pixels inside")
    print(f"scikit-image unwrap_phase: best {ms(sk_times[0]):7.1f} ms, "
          f"median {ms(sk_times[len(sk_times) // 2]):7.1f} ms")
    print(f"quellmark UnwrapPhase:     best {ms(our_times[0]):7.1f} ms, "
          f"median {ms(our_times[len(our_times) // 2]):7.1f} ms")
    print(f"ratio (scikit-image / ours): best {sk_times[0] / our_times[0]:.2f}x, "
          f"median {sk_times[len(sk_times) // 2] / our_times[len(our_times) // 2]:.2f}x")
    print(f"largest difference from a constant offset: {spread:.2e} rad")


if __name__ == "__main__":
    main()
