"""Shared helpers: reference transforms from their definitions, in long double."""

import functools
import os
import subprocess
import sys
import textwrap

import numpy as np
import pytest

import velta

PI = np.arccos(np.longdouble(-1))
SQRT_HALF = np.sqrt(np.longdouble(0.5))

DTYPES = {"f32": np.float32, "float32": np.float32, "f64": np.float64, "float64": np.float64}

# Relative accuracy (against the largest reference output) that each precision must meet.
TOLERANCE = {np.float32: 5e-6, np.float64: 1e-13}


# The kernel of each kind: cos or sin of pi times the given fraction of the
# input index j, the output index k and the length n.
_KERNELS = {
    "dct1": (np.cos, lambda j, k, n: j * k / (n - 1)),
    "dst1": (np.sin, lambda j, k, n: (j + 1) * (k + 1) / (n + 1)),
    "dct2": (np.cos, lambda j, k, n: (2 * j + 1) * k / (2 * n)),
    "dct3": (np.cos, lambda j, k, n: j * (2 * k + 1) / (2 * n)),
    "dct4": (np.cos, lambda j, k, n: (2 * j + 1) * (2 * k + 1) / (4 * n)),
    "dst2": (np.sin, lambda j, k, n: (2 * j + 1) * (k + 1) / (2 * n)),
    "dst3": (np.sin, lambda j, k, n: (j + 1) * (2 * k + 1) / (2 * n)),
    "dst4": (np.sin, lambda j, k, n: (2 * j + 1) * (2 * k + 1) / (4 * n)),
    "dct5": (np.cos, lambda j, k, n: 2 * j * k / (2 * n - 1)),
    "dst5": (np.sin, lambda j, k, n: 2 * (j + 1) * (k + 1) / (2 * n + 1)),
    "dct6": (np.cos, lambda j, k, n: (2 * j + 1) * k / (2 * n - 1)),
    "dst6": (np.sin, lambda j, k, n: (2 * j + 1) * (k + 1) / (2 * n + 1)),
    "dct7": (np.cos, lambda j, k, n: j * (2 * k + 1) / (2 * n - 1)),
    "dst7": (np.sin, lambda j, k, n: (j + 1) * (2 * k + 1) / (2 * n + 1)),
    "dct8": (np.cos, lambda j, k, n: (2 * j + 1) * (2 * k + 1) / (4 * n + 2)),
    "dst8": (np.sin, lambda j, k, n: (2 * j + 1) * (2 * k + 1) / (4 * n - 2)),
}
KINDS = list(_KERNELS)
_ALIASES = {"type2": "dct2", "type4": "dct4"}

# Unscaled sums: the inputs at these ends enter at half weight (the DCT-I at
# twice the weight everywhere else).
_HALVED_FIRST = {"dct3", "dct5", "dct7"}
_HALVED_LAST = {"dst3", "dct6", "dst8"}

# Orthonormal forms: the factor's denominator in n, and which ends of the
# input and of the output carry 1/sqrt(2).
_ORTHO = {
    "dct1": (lambda n: (n - 1) / 2, ("first", "last"), ("first", "last")),
    "dst1": (lambda n: (n + 1) / 2, (), ()),
    "dct2": (lambda n: n / 2, (), ("first",)),
    "dct3": (lambda n: n / 2, ("first",), ()),
    "dct4": (lambda n: n / 2, (), ()),
    "dst2": (lambda n: n / 2, (), ("last",)),
    "dst3": (lambda n: n / 2, ("last",), ()),
    "dst4": (lambda n: n / 2, (), ()),
    "dct5": (lambda n: (n - 0.5) / 2, ("first",), ("first",)),
    "dst5": (lambda n: (n + 0.5) / 2, (), ()),
    "dct6": (lambda n: (n - 0.5) / 2, ("last",), ("first",)),
    "dst6": (lambda n: (n + 0.5) / 2, (), ()),
    "dct7": (lambda n: (n - 0.5) / 2, ("first",), ("last",)),
    "dst7": (lambda n: (n + 0.5) / 2, (), ()),
    "dct8": (lambda n: (n + 0.5) / 2, (), ()),
    "dst8": (lambda n: (n - 0.5) / 2, ("last",), ("last",)),
}


def _ends(n, ends):
    weights = np.ones(n, dtype=np.longdouble)
    if "first" in ends:
        weights[0] *= SQRT_HALF
    if "last" in ends:
        weights[-1] *= SQRT_HALF
    return weights


# The tests of one kind and length in every scaling and precision run one after
# another and share their matrix (n^2 long double cosines: 0.3 s at n = 1024).
@functools.lru_cache(maxsize=4)
def _matrix(kind, n):
    function, fraction = _KERNELS[kind]
    k = np.arange(n, dtype=np.longdouble)[:, None]
    j = np.arange(n, dtype=np.longdouble)[None, :]
    matrix = function(PI * fraction(j, k, np.longdouble(n)))
    matrix.flags.writeable = False
    return matrix


def reference(kind, x, scaling="none"):
    """The transform of x from its defining sums, scaled as `scaling` says."""
    kind = _ALIASES.get(kind, kind)
    x = np.asarray(x, dtype=np.longdouble)
    n = len(x)
    if scaling == "ortho":
        denominator, inputs, outputs = _ORTHO[kind]
        y = _matrix(kind, n) @ (x * _ends(n, inputs))
        return y * _ends(n, outputs) / np.sqrt(np.longdouble(denominator(n)))
    weights = np.ones(n, dtype=np.longdouble)
    if kind == "dct1":
        weights[1:-1] = 2
    if kind in _HALVED_FIRST:
        weights[0] = 0.5
    if kind in _HALVED_LAST:
        weights[-1] = 0.5
    y = _matrix(kind, n) @ (x * weights)
    if scaling == "scale":
        y = y * np.sqrt(np.longdouble(2) / n)
    return y


def matrix(kind, n, scaling):
    """The transform as a matrix: column j is the transform of unit vector j."""
    return np.stack([reference(kind, np.eye(n)[j], scaling) for j in range(n)], axis=1)


def assert_close(actual, expected, dtype):
    expected = np.asarray(expected, dtype=np.longdouble)
    scale = max(float(np.max(np.abs(expected))), 1.0) if len(expected) else 1.0
    error = float(np.max(np.abs(np.asarray(actual, dtype=np.longdouble) - expected))) if len(expected) else 0.0
    assert error <= TOLERANCE[dtype] * scale, f"max error {error:.3e} against scale {scale:.3e}"


def run_near_the_limit(setup, body, headroom_mib):
    """What `body` prints, run by a child of this interpreter after `setup`
    under an address-space limit of what the child has mapped by then and
    `headroom_mib` MiB more. Both see numpy as np, velta, and grown(), the
    growth of the child's peak resident memory since the limit, in MiB."""
    script = textwrap.dedent(
        """\
        import resource
        import numpy as np
        import velta
        def status(key):
            return next(int(line.split()[1]) for line in open("/proc/self/status") if line.startswith(key)) << 10
        """
    ) + textwrap.dedent(setup) + textwrap.dedent(
        f"""\
        limit = status("VmSize:") + ({headroom_mib} << 20)
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
        resident = status("VmRSS:")
        def grown():
            return (status("VmHWM:") - resident) >> 20
        """
    ) + textwrap.dedent(body)
    # One BLAS thread: the others' stacks would take address space of the limit.
    environment = dict(os.environ, OPENBLAS_NUM_THREADS="1", OMP_NUM_THREADS="1")
    result = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=120,
                            env=environment)
    assert result.returncode == 0, result.stderr
    return result.stdout.strip()


@pytest.fixture
def rng():
    return np.random.default_rng(20261214)
