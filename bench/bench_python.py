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

       python3 bench/bench_python.py --one-shot [--kind KIND ...] [N ...]
prints velta.dct beside scipy.fft's one-shot call of the same kind (workers=1,
its plan cache warm) for the DCTs and DSTs of types I to IV at 4095, 4096,
10007, 16384, 65536, 65537 and 2^20, both precisions, the two taking turns
round by round (best round each), and the ratio velta / scipy (above 1:
velta is slower).

       python3 bench/bench_python.py --faults [--kind KIND ...]
prints the minor page faults and microseconds per call of a loop of
velta.dct calls, of DctPlan.execute and of DctPlan.execute_into without an
output, each loop after a call of a shorter length has shaped the heap, each
case in a process of its own.
"""

import os
import resource
import sys
import time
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


# velta kind: scipy.fft function and type, for the one-shot comparison
ONE_SHOT_KINDS = {
    "dct1": ("dct", 1), "dct2": ("dct", 2), "dct3": ("dct", 3), "dct4": ("dct", 4),
    "dst1": ("dst", 1), "dst2": ("dst", 2), "dst3": ("dst", 3), "dst4": ("dst", 4),
}
ONE_SHOT_LENGTHS = [4095, 4096, 10007, 16384, 65536, 65537, 1 << 20]


def interleaved_microseconds(*calls, rounds=7):
    """Best round of each call, the calls taking turns round by round, each
    round at least 0.1 s of back-to-back calls, in the thread's processor time
    (on a machine with more runnable threads than cores, waiting for a core is
    not counted)."""
    timers = [timeit.Timer(call, timer=time.thread_time) for call in calls]
    numbers = []
    for timer in timers:
        number, total = timer.autorange()
        numbers.append(max(1, int(number * 0.1 / max(total, 1e-9))))
    best = [float("inf")] * len(calls)
    for _ in range(rounds):
        for i, timer in enumerate(timers):
            best[i] = min(best[i], timer.timeit(numbers[i]) / numbers[i] * 1e6)
    return best


def one_shot_table(kinds, lengths):
    rng = np.random.default_rng(7)
    print("velta.dct / scipy.fft one-shot (workers=1), microseconds per call")
    print("| kind | dtype | N | velta.dct | scipy | velta / scipy |")
    print("|---|---|---|---|---|---|")
    for kind in kinds:
        function, kind_type = ONE_SHOT_KINDS[kind]
        transform = getattr(scipy_fft, function)
        for dtype, numpy_type in DTYPES.items():
            for n in lengths:
                x = rng.standard_normal(n).astype(numpy_type)
                ours, theirs = interleaved_microseconds(lambda: velta.dct(x, kind, dtype),
                                                        lambda: transform(x, type=kind_type, workers=1))
                print(f"| {kind} | {dtype} | {n} | {ours:.1f} | {theirs:.1f} | {ours / theirs:.2f} |", flush=True)


FAULT_CASES = [(65536, 16384), (262144, 16384), (10007, 4095)]


def minor_faults():
    return resource.getrusage(resource.RUSAGE_THREAD).ru_minflt


def faults_and_microseconds(call, calls=64, settle=8):
    for _ in range(settle):
        call()
    faults = minor_faults()
    start = time.perf_counter()
    for _ in range(calls):
        call()
    seconds = time.perf_counter() - start
    return (minor_faults() - faults) / calls, seconds / calls * 1e6


def fault_case(kind, dtype, n, shaping):
    rng = np.random.default_rng(1)
    velta.dct(rng.standard_normal(shaping), kind, dtype)
    x = rng.standard_normal(n).astype(DTYPES[dtype])
    y = np.zeros(n, DTYPES[dtype])
    plan = velta.DctPlan(kind, n, dtype)
    cells = []
    for call in (lambda: velta.dct(x, kind, dtype), lambda: plan.execute(y), lambda: plan.execute_into(x)):
        faults, microseconds = faults_and_microseconds(call)
        cells += [f"{faults:.1f}", f"{microseconds:.1f}"]
    print(f"| {kind} | {dtype} | {n} | {shaping} | " + " | ".join(cells) + " |", flush=True)


def fault_table(kinds):
    print("| kind | dtype | N | after N | dct faults/call | dct us | execute faults/call | execute us "
          "| execute_into faults/call | execute_into us |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for kind in kinds:
        for dtype in DTYPES:
            for n, shaping in FAULT_CASES:
                child = os.fork()
                if child == 0:
                    fault_case(kind, dtype, n, shaping)
                    os._exit(0)
                os.waitpid(child, 0)


def main():
    arguments = sys.argv[1:]
    if "--one-shot" in arguments or "--faults" in arguments:
        mode = "--one-shot" if "--one-shot" in arguments else "--faults"
        arguments.remove(mode)
        chosen = [arguments[i + 1] for i, arg in enumerate(arguments) if arg == "--kind"]
        numbers = [arg for i, arg in enumerate(arguments)
                   if arg != "--kind" and (i == 0 or arguments[i - 1] != "--kind")]
        if mode == "--faults":
            fault_table(chosen or ["dct4", "dct2", "dst2", "dct3"])
        elif scipy_fft is None:
            print("scipy not installed")
        else:
            one_shot_table(chosen or list(ONE_SHOT_KINDS), [int(arg) for arg in numbers] or ONE_SHOT_LENGTHS)
        return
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
