"""Shared helpers: reference transforms from their definitions, in long double."""

import numpy as np
import pytest

import velta

PI = np.arccos(np.longdouble(-1))
SQRT_HALF = np.sqrt(np.longdouble(0.5))

DTYPES = {"f32": np.float32, "float32": np.float32, "f64": np.float64, "float64": np.float64}

# Relative accuracy (against the largest reference output) that each precision must meet.
TOLERANCE = {np.float32: 5e-6, np.float64: 1e-13}


def _matrix(kind, n):
    k = np.arange(n, dtype=np.longdouble)[:, None]
    j = np.arange(n, dtype=np.longdouble)[None, :]
    if kind == "type2":
        return np.cos(PI * (2 * j + 1) * k / (2 * n))
    if kind == "dst2":
        return np.sin(PI * (2 * j + 1) * (k + 1) / (2 * n))
    raise ValueError(kind)


def reference(kind, x, scaling="none"):
    """The transform of x from its defining sums, scaled as `scaling` says."""
    x = np.asarray(x, dtype=np.longdouble)
    n = len(x)
    y = _matrix(kind, n) @ x
    if scaling == "none":
        return y
    y = y * np.sqrt(np.longdouble(2) / n)
    if scaling == "ortho":
        if kind == "type2":
            y[0] *= SQRT_HALF
        else:
            y[-1] *= SQRT_HALF
    return y


def assert_close(actual, expected, dtype):
    expected = np.asarray(expected, dtype=np.longdouble)
    scale = max(float(np.max(np.abs(expected))), 1.0) if len(expected) else 1.0
    error = float(np.max(np.abs(np.asarray(actual, dtype=np.longdouble) - expected))) if len(expected) else 0.0
    assert error <= TOLERANCE[dtype] * scale, f"max error {error:.3e} against scale {scale:.3e}"


def skip_unless_available(kind, length=8, dtype="f64"):
    """Skip when the library does not build this kind yet."""
    try:
        velta.DctPlan(kind, length, dtype)
    except ValueError as error:
        if "not available yet" in str(error):
            pytest.skip(f"{kind} is not built yet")


@pytest.fixture
def rng():
    return np.random.default_rng(20261214)
