"""Per-call time of velta from Python beside scipy.fft and pyFFTW.

For each transform (DCT-II, DST-II, DCT-III, DST-III, DCT-IV, DST-IV), precision
and length N = 8 ... 65536 and 100, 509, 1000, 4095, 10007, 65537,
prints microseconds per call of

    into   DctPlan.execute_into(x, out)   (preallocated output)
    exec   DctPlan.execute(y)             (in place)
    dct    velta.dct(x)                   (plans anew, converts, copies)
    plan   DctPlan(kind, N, dtype)        (the plan alone)
    scipy  scipy.fft.dct / scipy.fft.dst  (the same type, unnormalised; its
           plan cache warm, as repeated calls keep it)
    fftw   pyFFTW's planned FFTW object, called with no arguments
           (REDFT10 / RODFT10 / REDFT01 / RODFT01 / REDFT11 / RODFT11, FFTW_MEASURE)

and the ratios scipy/into, fftw/into and scipy/dct (above 1: velta is
faster). All
transforms are unnormalised; scipy's and FFTW's differ from velta's by a
factor 2, which costs nothing. scipy and pyFFTW are skipped when missing
(`pip install scipy pyfftw`).

Usage: python3 bench/bench_python.py [--kind KIND ...] [N ...]
(--kind, repeatable, keeps the named kinds only: type2, dst2, dct3, dst3, type4, dst4)
"""

import sys
import timeit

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

LENGTHS = [8 << i for i in range(14)] + [100, 509, 1000, 4095, 10007, 65537]  # 8 ... 65536, then others
# velta kind: (scipy.fft function, its type, FFTW's kind)
KINDS = {
    "type2": ("dct", 2, "FFTW_REDFT10"),
    "dst2": ("dst", 2, "FFTW_RODFT10"),
    "dct3": ("dct", 3, "FFTW_REDFT01"),
    "dst3": ("dst", 3, "FFTW_RODFT01"),
    "type4": ("dct", 4, "FFTW_REDFT11"),
    "dst4": ("dst", 4, "FFTW_RODFT11"),
}
DTYPES = {"f64": np.float64, "f32": np.float32}


def microseconds(statement, **names):
    """Best of five rounds, each at least 0.2 s of back-to-back calls."""
    timer = timeit.Timer(statement, globals=names)
    number, _ = timer.autorange()
    return min(timer.repeat(repeat=5, number=number)) / number * 1e6


def measure(kind, dtype, n, rng):
    numpy_type = DTYPES[dtype]
    x = rng.standard_normal(n).astype(numpy_type)
    out = np.empty(n, numpy_type)
    # Repeated in place, random values would grow into infinities; zeros stay
    # zeros and cost the same arithmetic.
    y = np.zeros(n, numpy_type)
    plan = velta.DctPlan(kind, n, dtype)
    row = {
        "into": microseconds("plan.execute_into(x, out)", plan=plan, x=x, out=out),
        "exec": microseconds("plan.execute(y)", plan=plan, y=y),
        "dct": microseconds("dct(x, kind, dtype)", dct=velta.dct, x=x, kind=kind, dtype=dtype),
        "plan": microseconds("DctPlan(kind, n, dtype)", DctPlan=velta.DctPlan, kind=kind, n=n, dtype=dtype),
    }
    if scipy_fft is not None:
        function, kind_type, _ = KINDS[kind]
        transform = getattr(scipy_fft, function)
        row["scipy"] = microseconds("transform(x, type=kind_type)", transform=transform, x=x, kind_type=kind_type)
    if pyfftw is not None:
        source = pyfftw.empty_aligned(n, dtype=numpy_type)
        target = pyfftw.empty_aligned(n, dtype=numpy_type)
        fftw = pyfftw.FFTW(source, target, direction=KINDS[kind][2], flags=("FFTW_MEASURE",))
        source[:] = x
        row["fftw"] = microseconds("fftw()", fftw=fftw)
    return row


def main():
    arguments = sys.argv[1:]
    kinds = [arguments[i + 1] for i, arg in enumerate(arguments) if arg == "--kind"] or list(KINDS)
    numbers = [arg for i, arg in enumerate(arguments) if arg != "--kind" and (i == 0 or arguments[i - 1] != "--kind")]
    lengths = [int(arg) for arg in numbers] or LENGTHS
    rng = np.random.default_rng(7)
    columns = ["into", "exec", "dct", "plan", "scipy", "fftw"]
    print(f"velta from Python, microseconds per call (numpy {np.__version__}, Python {sys.version.split()[0]})")
    if scipy_fft is None:
        print("scipy not installed: its column is empty")
    if pyfftw is None:
        print("pyFFTW not installed: its column is empty")
    header = f"{'kind':5} {'dtype':5} {'N':>6} " + " ".join(f"{c:>9}" for c in columns)
    header += f" {'scipy/into':>10} {'fftw/into':>9} {'scipy/dct':>9}"
    print(header)
    for kind in kinds:
        for dtype in DTYPES:
            for n in lengths:
                row = measure(kind, dtype, n, rng)
                cells = " ".join(f"{row[c]:9.3f}" if c in row else f"{'-':>9}" for c in columns)
                scipy_ratio = f"{row['scipy'] / row['into']:10.2f}" if "scipy" in row else f"{'-':>10}"
                fftw_ratio = f"{row['fftw'] / row['into']:9.2f}" if "fftw" in row else f"{'-':>9}"
                dct_ratio = f"{row['scipy'] / row['dct']:9.2f}" if "scipy" in row else f"{'-':>9}"
                print(f"{kind:5} {dtype:5} {n:6d} {cells} {scipy_ratio} {fftw_ratio} {dct_ratio}", flush=True)


if __name__ == "__main__":
    main()
