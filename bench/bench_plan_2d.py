"""Time of a 2-D DCT-II from Python: velta's DctPlan2D beside scipy.fft.dctn and pyFFTW.

For each size W = H = 256, 512, 1024, 2048 (or the sizes given) and both
precisions, prints milliseconds per call of

    velta   DctPlan2D(DctPlan("type2", W), DctPlan("type2", H)).execute(y)
            (in place; the result left transposed, as the plan gives it)
    before  the same with a second build of velta, loaded from the file given
            with --before (a velta extension module, e.g. one built at an
            earlier commit), so that both builds run in one process
    scipy   scipy.fft.dctn(x, workers=1) on the H x W array (a new array per call)
    fftw    pyFFTW's FFTW object of a 2-D REDFT10 (DCT-II on both axes),
            FFTW_MEASURE, one thread, out of place

All are unscaled (scipy's and FFTW's outputs are 4 times velta's, which
costs nothing). The candidates take turns in every round (interleaved in one
process); each keeps its best round, so a busy machine slows them alike.
Then the ratios velta/before, velta/scipy and velta/fftw (above 1: velta is
slower), and f32 / f64 of the same size for velta and the build before.
Repeated in place, random values would grow into infinities, so velta
transforms zeros, which cost the same arithmetic.

Usage: python3 bench/bench_plan_2d.py [--before PATH] [--rounds R] [SIZE ...]
(pyFFTW and scipy are skipped when missing: `pip install scipy pyfftw`).
"""

import argparse
import importlib.util
import sys
import time

import numpy as np

import velta

try:
    import scipy.fft as scipy_fft
except ImportError:
    scipy_fft = None

try:
    import pyfftw
except ImportError:
    pyfftw = None

SIZES = [256, 512, 1024, 2048]
DTYPES = {"f64": np.float64, "f32": np.float32}
ROUND_SECONDS = 0.1  # the shortest round: many calls for the small sizes, a few for 2048^2


def load_module(path):
    """A velta extension module from `path`, beside the imported one."""
    spec = importlib.util.spec_from_file_location("velta", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def one_round(call):
    calls = 0
    start = time.perf_counter()
    now = start
    while now - start < ROUND_SECONDS:
        call()
        calls += 1
        now = time.perf_counter()
    return (now - start) / calls


def best_of_rounds(candidates, rounds):
    """Milliseconds per call of each candidate, its best round; the rounds interleave the candidates."""
    best = {name: float("inf") for name in candidates}
    for _ in range(rounds):
        for name, call in candidates.items():
            best[name] = min(best[name], one_round(call) * 1e3)
    return best


def velta_call(module, dtype, width, height):
    plan = module.DctPlan2D(module.DctPlan("type2", width, dtype), module.DctPlan("type2", height, dtype))
    image = np.zeros(width * height, DTYPES[dtype])
    return lambda: plan.execute(image)


def candidates_for(dtype, size, before, rng):
    numpy_type = DTYPES[dtype]
    width = height = size
    x = rng.standard_normal((height, width)).astype(numpy_type)
    candidates = {"velta": velta_call(velta, dtype, width, height)}
    if before is not None:
        candidates["before"] = velta_call(before, dtype, width, height)
    if scipy_fft is not None:
        candidates["scipy"] = lambda: scipy_fft.dctn(x, workers=1)
    if pyfftw is not None:
        source = pyfftw.empty_aligned((height, width), dtype=numpy_type)
        target = pyfftw.empty_aligned((height, width), dtype=numpy_type)
        plan = pyfftw.FFTW(source, target, axes=(0, 1), direction=["FFTW_REDFT10"] * 2,
                           flags=("FFTW_MEASURE",), threads=1)
        source[:] = x
        candidates["fftw"] = plan.execute
    return candidates


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("sizes", nargs="*", type=int, default=SIZES)
    parser.add_argument("--before", help="a second velta extension module to time beside this one")
    parser.add_argument("--rounds", type=int, default=7)
    arguments = parser.parse_args()
    before = load_module(arguments.before) if arguments.before else None
    rng = np.random.default_rng(7)
    columns = ["velta", "before", "scipy", "fftw"]
    print(f"DCT-II 2-D, milliseconds per call, best of {arguments.rounds} interleaved rounds "
          f"(numpy {np.__version__}, Python {sys.version.split()[0]})")
    print(f"| size | dtype | {' | '.join(columns)} | velta/before | velta/scipy | velta/fftw "
          f"| velta f32/f64 | before f32/f64 |")
    print("|---" * (len(columns) + 7) + "|")
    for size in arguments.sizes:
        f64 = {}
        for dtype in DTYPES:
            best = best_of_rounds(candidates_for(dtype, size, before, rng), arguments.rounds)
            cells = [f"{best[c]:.3f}" if c in best else "-" for c in columns]
            ratios = [f"{best['velta'] / best[c]:.2f}" if c in best else "-" for c in ("before", "scipy", "fftw")]
            ratios += [f"{best[c] / f64[c]:.2f}" if c in f64 else "-" for c in ("velta", "before")]
            f64 = best
            print(f"| {size}² | {dtype} | {' | '.join(cells + ratios)} |", flush=True)


if __name__ == "__main__":
    main()
