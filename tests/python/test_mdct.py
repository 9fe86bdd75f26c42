"""The MDCT and IMDCT from Python: values, shapes, the scaling they ignore,
and the reconstruction of a signal from windowed, overlapping frames."""

import numpy as np
import pytest

import velta
from conftest import DTYPES, PI, assert_close, run_near_the_limit

LENGTHS = [4, 6, 8, 10, 12, 256, 480, 1000]


def _mdct_matrix(n):
    """cos(pi/N (j + 1/2 + N/2)(k + 1/2)) for output k and sample j, in long
    double, the angle reduced exactly over its period 8N first."""
    k = np.arange(n, dtype=np.int64)[:, None]
    j = np.arange(2 * n, dtype=np.int64)[None, :]
    numerator = ((2 * j + 1 + n) * (2 * k + 1)) % (8 * n)
    return np.cos(PI * numerator.astype(np.longdouble) / (4 * n))


def mdct_reference(x):
    x = np.asarray(x, dtype=np.longdouble)
    return _mdct_matrix(len(x) // 2) @ x


def imdct_reference(coefficients):
    coefficients = np.asarray(coefficients, dtype=np.longdouble)
    return _mdct_matrix(len(coefficients)).T @ coefficients


@pytest.fixture(params=["mdct", "imdct"])
def kind(request):
    return request.param


def test_known_values():
    expected_mdct = [-21.79660484084, -3.502246118921, 3.260624942869, 2.451655464534]
    expected_imdct = [2.505149087472, -2.344782428728, 2.344782428728, -2.505149087472,
                      4.723347805018, -5.090796492132, -5.090796492132, 4.723347805018]
    for dtype, numpy_type, tolerance in (("f64", np.float64, 1e-11), ("f32", np.float32, 1e-5)):
        mdct = velta.dct(np.arange(8.0), kind="mdct", dtype=dtype)
        assert mdct.dtype == numpy_type and mdct.shape == (4,)
        np.testing.assert_allclose(mdct, expected_mdct, rtol=tolerance)
        imdct = velta.dct(np.array([1.0, 2, 3, 4]), kind="imdct", dtype=dtype)
        assert imdct.dtype == numpy_type and imdct.shape == (8,)
        np.testing.assert_allclose(imdct, expected_imdct, rtol=tolerance)


@pytest.mark.parametrize("dtype", ["f64", "float32"])
@pytest.mark.parametrize("n", LENGTHS)
def test_one_shot_and_plans_against_the_sums(kind, n, dtype, rng):
    numpy_type = DTYPES[dtype]
    coefficients_in = kind == "imdct"
    data = rng.standard_normal(n if coefficients_in else 2 * n)
    original = data.copy()
    expected = (imdct_reference if coefficients_in else mdct_reference)(data.astype(numpy_type))
    output_length = 2 * n if coefficients_in else n

    one_shot = velta.dct(data, kind=kind, dtype=dtype)
    assert one_shot.dtype == numpy_type and one_shot.shape == (output_length,)
    assert_close(one_shot, expected, numpy_type)
    assert np.array_equal(data, original)

    plan = velta.DctPlan(kind, n, dtype)
    typed = data.astype(numpy_type)
    output = np.full(output_length, np.nan, numpy_type)
    assert plan.execute_into(typed, output) is output
    assert np.array_equal(output, one_shot)
    assert np.array_equal(plan(typed), one_shot)


def test_scaling_is_ignored_bit_for_bit(kind, rng):
    data = rng.standard_normal(16 if kind == "imdct" else 32)
    for dtype in ("f64", "f32"):
        unscaled = velta.dct(data, kind=kind, dtype=dtype)
        planned = velta.DctPlan(kind, 16, dtype).execute_into(data.astype(DTYPES[dtype]))
        for scaling in ("scale", "ortho", "ORTHO", "None"):
            assert velta.dct(data, kind=kind, dtype=dtype, scaling=scaling).tobytes() == unscaled.tobytes()
            plan = velta.DctPlan(kind, 16, dtype, scaling)
            assert plan.scaling == scaling
            assert plan.execute_into(data.astype(DTYPES[dtype])).tobytes() == planned.tobytes()


@pytest.mark.parametrize("dtype", ["f64", "f32"])
@pytest.mark.parametrize("n", [4, 6, 64, 480])
def test_princen_bradley_reconstruction(n, dtype, rng):
    """Frames of 2N hop by N under the sine window, whose squares overlap to
    one: windowing before the MDCT and after the IMDCT, overlap-adding and
    dividing by N/2 gives back every sample that two frames cover."""
    numpy_type = DTYPES[dtype]
    frames = 40
    signal = rng.standard_normal((frames + 1) * n).astype(numpy_type)
    window = np.sin(np.pi * (np.arange(2 * n) + 0.5) / (2 * n)).astype(numpy_type)
    mdct = velta.DctPlan("mdct", n, dtype)
    imdct = velta.DctPlan("imdct", n, dtype)
    rebuilt = np.zeros_like(signal)
    for f in range(frames):
        frame = slice(f * n, f * n + 2 * n)
        rebuilt[frame] += window * imdct(mdct(window * signal[frame]))
    rebuilt *= numpy_type(2) / numpy_type(n)
    assert_close(rebuilt[n:-n], signal[n:-n], numpy_type)


def test_one_shot_is_refused_before_its_plan_is_built():
    """The one-shot IMDCT of 2^22 doubles makes its result array before its
    plan, which claims its memory beside it: under each limit it runs, or is
    refused having touched no more than the converted copy of its input (32
    MiB), where it once built its plan (128 MiB), then failed for the scratch
    of its call."""
    for headroom in range(150, 425, 25):
        printed = run_near_the_limit(
            "coefficients = np.ones(2**22)\n",
            """
            try:
                velta.dct(coefficients, "imdct")
                print("ran", grown())
            except Exception as error:
                print(type(error).__name__, grown(), error)
            """,
            headroom_mib=headroom,
        )
        outcome, grown, *message = printed.split(" ", 2)
        assert outcome == "ran" or (outcome == "ValueError" and int(grown) <= 40), (headroom, printed)
