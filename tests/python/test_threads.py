"""Plans shared by threads, and the interpreter lock released by dct()."""

import os
import subprocess
import sys
import threading

import numpy as np
import pytest

import velta

# Free-threaded interpreters have no lock to release.
HAS_LOCK = getattr(sys, "_is_gil_enabled", lambda: True)()


@pytest.mark.parametrize("kind, length, dtype", [("type2", 1024, "f64"), ("dst2", 360, "f32"), ("type2", 12, "f64")])
def test_one_plan_many_threads_bit_identical(kind, length, dtype, rng):
    plan = velta.DctPlan(kind, length, dtype, "ortho")
    inputs = [rng.standard_normal(length).astype(dtype.replace("f", "float")) for _ in range(16)]
    expected = [plan.execute_into(x) for x in inputs]
    rounds = 200
    mismatches = []
    barrier = threading.Barrier(len(inputs))

    def work(index):
        source = inputs[index]
        output = np.empty_like(source)
        in_place = np.empty_like(source)
        barrier.wait()
        for _ in range(rounds):
            plan.execute_into(source, output)
            in_place[:] = source
            plan.execute(in_place)
            called = plan(source)
            for result in (output, in_place, called):
                if result.tobytes() != expected[index].tobytes():
                    mismatches.append(index)
                    return

    threads = [threading.Thread(target=work, args=(i,)) for i in range(len(inputs))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert mismatches == []


def test_one_shot_from_many_threads_bit_identical(rng):
    inputs = [rng.standard_normal(256 + 8 * i) for i in range(8)]
    expected = [velta.dct(x, scaling="ortho").tobytes() for x in inputs]
    results = {}

    def work(index):
        results[index] = [velta.dct(inputs[index], scaling="ortho").tobytes() for _ in range(50)]

    threads = [threading.Thread(target=work, args=(i,)) for i in range(len(inputs))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for index, runs in results.items():
        assert all(run == expected[index] for run in runs)


@pytest.mark.skipif(not HAS_LOCK, reason="needs the interpreter lock")
@pytest.mark.parametrize("entry", ["dct", "plan2d"])
def test_lock_released_while_transforming(entry):
    """While the transform runs, a second thread gets to run Python code.

    With an enormous switch interval the interpreter never takes the lock from
    a running thread, so the waiting thread can only run while the lock is let
    go voluntarily: if the transform held it throughout, the waiting thread
    could not finish before the call returned.
    """
    _lock_released_while_transforming(entry)


def _lock_released_while_transforming(entry):
    length = 1 << 21
    data = np.random.default_rng(1).standard_normal(length)
    plan2d = velta.DctPlan2D(velta.DctPlan("type2", 1024), velta.DctPlan("type2", length // 1024))
    old_interval = sys.getswitchinterval()
    try:
        sys.setswitchinterval(1000.0)
        # Scheduling is the operating system's: allow a few attempts for the
        # waiting thread to be woken within one transform.
        for _attempt in range(5):
            started = threading.Event()
            finished = threading.Event()

            def count():
                started.wait()
                total = 0
                for i in range(1000):
                    total += i
                finished.set()

            class Signals:
                def astype(self, dtype):
                    started.set()
                    return data

            helper = threading.Thread(target=count)
            helper.start()
            if entry == "dct":
                velta.dct(Signals())
            else:
                started.set()
                plan2d.execute(data)
            done_during_call = finished.is_set()
            helper.join()
            if done_during_call:
                return
        pytest.fail("no other thread ran while the transform ran")
    finally:
        sys.setswitchinterval(old_interval)


@pytest.mark.skipif(not HAS_LOCK, reason="needs the interpreter lock")
def test_plan_methods_hold_the_lock():
    """DctPlan methods run under the lock: the same probe sees no progress."""
    length = 1 << 21
    plan = velta.DctPlan("type2", length)
    data = np.random.default_rng(2).standard_normal(length)
    old_interval = sys.getswitchinterval()
    try:
        sys.setswitchinterval(1000.0)
        started = threading.Event()
        finished = threading.Event()

        def count():
            started.wait()
            finished.set()

        helper = threading.Thread(target=count)
        helper.start()
        started.set()
        plan.execute(data)
        done_during_call = finished.is_set()
        helper.join()
        assert not done_during_call
    finally:
        sys.setswitchinterval(old_interval)


# Daemon threads still transforming when the program ends. At exit CPython ends
# a daemon thread that asks for the lock back by unwinding its stack; our frames
# on that stack must let the unwind pass and must not touch the interpreter.
EXIT_PROGRAMS = {
    "dct": """
import threading, time, numpy as np, velta
x = np.zeros(1 << 16)
def work():
    while True:
        velta.dct(x)
for _ in range(8):
    threading.Thread(target=work, daemon=True).start()
time.sleep(0.3)
""",
    # A transform this long rarely ends while the interpreter finalises; objects
    # left to free at exit widen that time enough to matter on two cores.
    "plan2d": """
import threading, time, numpy as np, velta
leftovers = [[i] for i in range(100_000)]
plan = velta.DctPlan2D(velta.DctPlan("type2", 2048), velta.DctPlan("type2", 2048))
def work():
    data = np.zeros(2048 * 2048)
    while True:
        plan.execute(data)
for _ in range(8):
    threading.Thread(target=work, daemon=True).start()
time.sleep(0.3)
""",
}


@pytest.mark.parametrize("entry", EXIT_PROGRAMS)
def test_exit_while_daemon_threads_transform(entry):
    # The child imports the module that this process tests.
    search_path = [os.path.dirname(velta.__file__), os.environ.get("PYTHONPATH", "")]
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join(filter(None, search_path)))
    # Where each thread is when the interpreter ends it varies from run to run.
    for _run in range(3):
        child = subprocess.run(
            [sys.executable, "-c", EXIT_PROGRAMS[entry]], env=environment, capture_output=True, text=True, timeout=120
        )
        assert child.returncode == 0, f"exit status {child.returncode}\n{child.stderr[-2000:]}"
