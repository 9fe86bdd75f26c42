"""Time to fail and peak memory of plans whose memory cannot be had.

Each plan runs in a child interpreter under an address-space limit (so that a
planner that eats memory meets the limit, not the machine's out-of-memory
killer) and a wall-clock timeout. Prints, per precision, a table of kinds by
lengths with the CPU seconds and the peak resident MiB of the child, then how
each plan ended (the ValueError text, or the signal or timeout that ended it).
--held-mib maps that much memory in the child before the plan, untouched, as
a caller's arrays would be (they count against the limit, not as resident).
--cases lists calls (kind:length:dtype) in place of the kinds by lengths, a
row each.

    python bench/bench_oversized_plans.py [--limit-gib 3] [--timeout 90] [--jobs 3]
        [--kinds dct1,dst1] [--dtypes f64] [--lengths 2^26,2^27+1] [--held-mib 64]
        [--cases dct8:2^22:f64,imdct:38669208:f64]
"""

import argparse
import concurrent.futures
import resource
import subprocess
import sys
import time

KINDS = [f"dct{i}" for i in range(1, 9)] + [f"dst{i}" for i in range(1, 9)] + ["mdct", "imdct"]
# The last two: the DCT-I's split radix and an FFT split into legs (odd), and
# a DCT-V whose FFT of 2N - 1 = 32771 * 4194319 has legs whose plans fit in
# memory and tables that do not.
LENGTHS = [("2^40", 2**40), ("3*2^40", 3 * 2**40), ("10^10", 10**10), ("2^62", 2**62), ("2^63", 2**63),
           ("2^64-1", 2**64 - 1), ("2^40+1", 2**40 + 1), ("68726013975", (32771 * 4194319 + 1) // 2)]
DTYPES = ["f32", "f64"]

CHILD = """
import mmap, sys, velta
kind, n, dtype, held = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4])
arrays = mmap.mmap(-1, held) if held else None
try:
    velta.DctPlan(kind, n, dtype)
    print("planned")
except Exception as e:
    print(type(e).__name__ + ": " + str(e))
"""


def run_one(kind, n, dtype, held_bytes, limit_bytes, timeout):
    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (limit_bytes, limit_bytes))

    start = time.monotonic()
    child = subprocess.Popen([sys.executable, "-c", CHILD, kind, str(n), dtype, str(held_bytes)], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, preexec_fn=limit, text=True)
    try:
        out, _ = child.communicate(timeout=timeout)
        timed_out = False
    except subprocess.TimeoutExpired:
        child.kill()
        out, _ = child.communicate()
        timed_out = True
    wall = time.monotonic() - start
    last = out.strip().splitlines()[-1] if out.strip() else ""
    if timed_out:
        outcome = f"timeout after {timeout} s"
    elif child.returncode < 0:
        outcome = f"killed by signal {-child.returncode}"
    elif child.returncode != 0:
        outcome = f"exit {child.returncode}: {last}"
    else:
        outcome = last
    return wall, outcome


def measure(args):
    kind, n, dtype, held_bytes, limit_bytes, timeout = args
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    wall, outcome = run_one(kind, n, dtype, held_bytes, limit_bytes, timeout)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime)
    # ru_maxrss of RUSAGE_CHILDREN is the largest child so far: each worker process runs one child.
    return cpu, after.ru_maxrss / 1024, wall, outcome


def length(text):
    """A length written as 2^27+1 or 38669208."""
    return eval(text.replace("^", "**"), {})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--limit-gib", type=float, default=3)
    parser.add_argument("--timeout", type=float, default=90)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--kinds", default=",".join(KINDS))
    parser.add_argument("--dtypes", default=",".join(DTYPES))
    parser.add_argument("--lengths", help="comma-separated lengths such as 2^27,2^27+1 in place of the default ones")
    parser.add_argument("--held-mib", type=int, default=0)
    parser.add_argument("--cases", help="comma-separated calls kind:length:dtype, such as dct8:2^22:f64")
    options = parser.parse_args()
    global LENGTHS
    if options.lengths:
        LENGTHS = [(text, length(text)) for text in options.lengths.split(",")]
    limit_bytes = int(options.limit_gib * 2**30)
    held_bytes = options.held_mib << 20
    kinds = options.kinds.split(",")
    dtypes = options.dtypes.split(",")
    if options.cases:
        cases = [case.split(":") for case in options.cases.split(",")]
        jobs = [(kind, length(text), dtype, held_bytes, limit_bytes, options.timeout) for kind, text, dtype in cases]
    else:
        jobs = [(kind, n, dtype, held_bytes, limit_bytes, options.timeout)
                for kind in kinds for _, n in LENGTHS for dtype in dtypes]
    # One worker process per child, so that RUSAGE_CHILDREN of the worker is that child's alone.
    with concurrent.futures.ProcessPoolExecutor(max_workers=options.jobs, max_tasks_per_child=1) as pool:
        results = dict(zip(jobs, pool.map(measure, jobs)))
    print(f"address-space limit {options.limit_gib} GiB, {options.held_mib} MiB held, timeout {options.timeout} s; "
          "each cell: CPU seconds / peak resident MiB of the child")
    if options.cases:
        print("\n| call | CPU s / peak MiB | ends |")
        print("|---|---|---|")
        for (kind, text, dtype), job in zip(cases, jobs):
            cpu, rss, _, outcome = results[job]
            print(f"| `{kind}` {text} {dtype} | {cpu:.2f} / {rss:.0f} | {outcome} |")
        return
    for dtype in dtypes:
        print(f"\n{dtype}\n")
        print("| kind | " + " | ".join(name for name, _ in LENGTHS) + " |")
        print("|---|" + "---|" * len(LENGTHS))
        for kind in kinds:
            cells = []
            for _, n in LENGTHS:
                cpu, rss, _, _ = results[(kind, n, dtype, held_bytes, limit_bytes, options.timeout)]
                cells.append(f"{cpu:.2f} / {rss:.0f}")
            print(f"| {kind} | " + " | ".join(cells) + " |")
    print("\nHow each plan ended:\n")
    for job, (_, _, wall, outcome) in results.items():
        kind, n, dtype = job[:3]
        print(f"{kind} {n} {dtype}: {outcome} ({wall:.1f} s)")

if __name__ == "__main__":
    main()
