"""What README.md says, read from README.md itself so that the two cannot part:
its Python examples run as doctests, every row of its tables of scalings, sums
and inverse pairs is evaluated at several lengths in both precisions, and the
limits it states (refused plans, 2-D sizes, threads' blocks) are met as stated."""

import doctest
import functools
import re
import resource
import subprocess
import sys
import types
from pathlib import Path

import numpy as np
import pytest
import scipy.fft

import velta
from conftest import DTYPES, KINDS, PI, assert_close

README_PATH = Path(__file__).resolve().parents[2] / "README.md"
README = README_PATH.read_text(encoding="utf-8")


def table(heading):
    """The rows of the README table whose heading row is `heading`, as lists of cells."""
    lines = README.splitlines()
    rows = []
    for line in lines[lines.index(heading) + 2 :]:
        if not line.startswith("|"):
            break
        rows.append([cell.strip() for cell in line.strip("|").split("|")])
    assert rows, f"no rows under {heading}"
    return rows


def code(cell):
    """The code spans of a table cell."""
    return re.findall(r"`([^`]*)`", cell)


def velta_in(dtype):
    """The module as the README's expressions use it, computing in `dtype`."""
    return types.SimpleNamespace(dct=functools.partial(velta.dct, dtype=dtype))


def test_examples():
    globs, output = {}, []
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    parser = doctest.DocTestParser()
    for block in re.finditer(r"```python\n(.*?)```", README, re.S):
        line = README.count("\n", 0, block.start()) + 1
        test = parser.get_doctest(block.group(1), globs, f"README.md:{line}", str(README_PATH), line)
        runner.run(test, out=output.append, clear_globs=False)
        globs = test.globs  # each block goes on from the names of the blocks before it
    assert runner.tries > 0 and runner.failures == 0, "".join(output)


# Each row of the scipy table for each value of t or kind that it names.
def _scipy_cases():
    for velta_cell, scipy_cell in table("| velta | equals |"):
        (left,) = code(velta_cell)
        (right,) = code(scipy_cell)
        if "every kind" in velta_cell:
            names = [{"kind": kind} for kind in KINDS]
        elif re.search(r"\bt\b", left + right):
            listed = re.search(r"for t = ([\d, ]+)", velta_cell)
            names = [{"t": int(t)} for t in (listed.group(1).split(",") if listed else "1234")]
        else:
            names = [{}]
        for bound in names:
            shown = ", ".join(f"{name}={value}" for name, value in bound.items())
            yield pytest.param(left, right, bound, id=f"{left} == {right} {shown}".rstrip())


@pytest.mark.parametrize("dtype", ["f64", "f32"])
@pytest.mark.parametrize("left, right, names", list(_scipy_cases()))
def test_scalings_against_scipy(left, right, names, dtype, rng):
    for n in (2, 3, 5, 16, 17, 100):
        x = rng.standard_normal(n).astype(DTYPES[dtype])
        scope = {"np": np, "scipy": scipy, "velta": velta_in(dtype), "x": x, "N": n, **names}
        assert_close(eval(left, scope), eval(right, scope), DTYPES[dtype])


@pytest.mark.parametrize("dtype", ["f64", "f32"])
@pytest.mark.parametrize(
    "kind_cell, kernel_cell, halved_cell",
    [pytest.param(*row, id=code(row[0])[0]) for row in table("| kind | `c(k, n)` | `h[n]` is 1/2 for |")],
)
def test_sums_of_types_5_to_8(kind_cell, kernel_cell, halved_cell, dtype, rng):
    (kind,) = code(kind_cell)
    # The README's expressions in long double: pi, n and k of that type.
    long_np = types.SimpleNamespace(pi=PI, cos=np.cos, sin=np.sin)
    for n_points in (1, 2, 3, 8, 17, 31):
        x = rng.standard_normal(n_points).astype(DTYPES[dtype])
        n = np.arange(n_points, dtype=np.longdouble)
        scope = {"np": long_np, "N": n_points, "n": n, "k": n[:, None]}
        halved = eval(code(halved_cell)[0], scope) if halved_cell else np.zeros(n_points, bool)
        expected = eval(code(kernel_cell)[0], scope) @ (np.where(halved, 0.5, 1) * x.astype(np.longdouble))
        assert_close(velta.dct(x, kind, dtype), expected, DTYPES[dtype])


@pytest.mark.parametrize("dtype", ["f64", "f32"])
@pytest.mark.parametrize("kind", KINDS)
def test_ortho_is_orthonormal(kind, dtype):
    for n in (2, 5, 8):
        matrix = np.stack([velta.dct(unit, kind, dtype, "ortho") for unit in np.eye(n)], axis=1)
        for row, identity_row in zip(matrix @ matrix.T, np.eye(n)):
            assert_close(row, identity_row, DTYPES[dtype])


def _inverse_pairs():
    for forward_cell, inverse_cell, factor_cell in table("| transform | inverse | `m` |"):
        (factor,) = code(factor_cell)
        for forward, inverse in zip(code(forward_cell), code(inverse_cell), strict=True):
            yield pytest.param(forward, inverse, factor, id=f"{inverse}({forward}) m={factor}")


def test_every_kind_has_an_inverse_pair():
    assert sorted(pair.values[0] for pair in _inverse_pairs()) == sorted(KINDS)


@pytest.mark.parametrize("dtype", ["f64", "f32"])
@pytest.mark.parametrize("scaling", ["none", "scale", "ortho"])
@pytest.mark.parametrize("forward, inverse, factor", list(_inverse_pairs()))
def test_inverse_pairs(forward, inverse, factor, scaling, dtype, rng):
    for n in (2, 3, 7, 16, 64):
        x = rng.standard_normal(n).astype(DTYPES[dtype])
        m = eval(factor, {"N": n})
        expected = {"none": m, "scale": 2 * m / n, "ortho": 1}[scaling] * x.astype(np.longdouble)
        round_trip = velta.dct(velta.dct(x, forward, dtype, scaling), inverse, dtype, scaling)
        assert_close(round_trip, expected, DTYPES[dtype])


@pytest.mark.parametrize("dtype", ["f64", "f32"])
@pytest.mark.parametrize("n", [4, 6, 10, 64])
def test_mdct_aliasing_cancels_unwindowed(n, dtype, rng):
    """One frame comes back as N/2 times itself plus its aliasing; frames that
    overlap by N, added up unwindowed, give N times the signal."""
    numpy_type = DTYPES[dtype]
    signal = rng.standard_normal(6 * n).astype(numpy_type)
    added = np.zeros(6 * n, np.longdouble)
    for start in range(0, 5 * n, n):
        frame = signal[start : start + 2 * n].astype(np.longdouble)
        back = velta.dct(velta.dct(signal[start : start + 2 * n], "mdct", dtype), "imdct", dtype)
        aliased = n / 2 * np.concatenate([frame[:n] - frame[n - 1 :: -1], frame[n:] + frame[: n - 1 : -1]])
        assert_close(back, aliased, numpy_type)
        added[start : start + 2 * n] += back
    assert_close(added[n:-n], n * signal[n:-n].astype(np.longdouble), numpy_type)


def _sentence(pattern):
    """The match of `pattern` in the README, its lines joined as one."""
    found = re.search(pattern, re.sub(r"\s*\n\s*", " ", README))
    assert found, f"the README no longer says {pattern}"
    return found


def _limited_run(script, limit_gib):
    """What `script` prints, run by this interpreter under an address-space limit."""
    limit = limit_gib << 30
    result = subprocess.run(
        [sys.executable, "-c", script],
        capture_output=True,
        text=True,
        timeout=120,
        preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit)),
    )
    assert result.returncode == 0, result.stderr
    return result.stdout.strip()


@pytest.mark.parametrize("dtype", ["f64", "f32"])
def test_refused_plans_count_samples(dtype):
    said = _sentence(r'with ValueError "Cannot allocate … bytes to vector".*?'
                     r'`DctPlan\("dct2", 2\*\*(\d+)\)` asks for (\d) · 2\^\1 samples and a few more')
    power, factor = int(said.group(1)), int(said.group(2))
    message = _limited_run(
        "import velta\n"
        "try:\n"
        f"    velta.DctPlan('dct2', 2**{power}, '{dtype}')\n"
        "except ValueError as e:\n"
        "    print(e)\n",
        limit_gib=4,
    )
    asked = int(re.fullmatch(r"Cannot allocate (\d+) bytes to vector", message).group(1))
    # Bytes would be 4 or 8 times as many.
    assert factor * 2**power <= asked < factor * 2**power + 2**20


def test_two_dims_refuses_images_of_32_bits():
    said = _sentence(r'No image of 2\^32 elements or more.*?ValueError "([^"]*W and H)"')
    template = said.group(1)
    side = velta.DctPlan("dct2", 2**16)
    with pytest.raises(ValueError) as refused:
        velta.DctPlan2D(side, side)
    assert str(refused.value) == template.replace("W", str(2**16)).replace("H", str(2**16))
    # One element fewer a column: the image fits, not with the scratch.
    shorter = velta.DctPlan("dct2", 2**16 - 1)
    with pytest.raises(ValueError) as refused:
        velta.DctPlan2D(side, shorter)
    pattern = re.escape(template).replace("W", str(2**16 * (2**16 - 1))).replace("H", r"\d+")
    assert re.fullmatch(pattern, str(refused.value))


def test_idle_threads_keep_their_blocks():
    said = _sentence(r"keeps the blocks its calls gave back, up to (\d+) MiB.*?"
                     r"(\d+) idle pool threads that each ran a DCT-II of 2\^(\d+) doubles hold about (\d+) MiB")
    cap, threads, power, about = (int(group) for group in said.groups())
    grown = float(_limited_run(
        "import threading, numpy as np, velta\n"
        "def resident():\n"
        "    return next(int(l.split()[1]) for l in open('/proc/self/status') if l.startswith('VmRSS:')) / 1024\n"
        f"x = np.ones(2**{power})\n"
        "velta.dct(x, 'dct2', 'f64')\n"
        "before = resident()\n"
        f"ran, done = threading.Barrier({threads} + 1), threading.Event()\n"
        "def work():\n"
        "    velta.dct(x, 'dct2', 'f64')\n"
        "    ran.wait()\n"
        "    done.wait()\n"
        f"pool = [threading.Thread(target=work) for _ in range({threads})]\n"
        "for thread in pool: thread.start()\n"
        "ran.wait()\n"
        "print(resident() - before)\n"
        "done.set()\n"
        "for thread in pool: thread.join()\n",
        limit_gib=8,
    ))
    assert grown <= threads * cap
    assert about / 1.5 <= grown <= about * 1.5
