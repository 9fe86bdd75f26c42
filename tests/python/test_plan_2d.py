"""Two-dimensional plans: DctPlan2D."""

import re

import numpy as np
import pytest

import velta
from conftest import DTYPES, TOLERANCE, matrix, run_near_the_limit

MULTIPLIER = r"^Size \d+ is assumed to be multiplier of \d+ to execute many DFT, but it wasn't$"


def exactly(message):
    return "^" + re.escape(message) + "$"


@pytest.mark.parametrize(
    "width, height, width_kind, height_kind, scaling",
    [
        (4, 3, "type2", "type2", "none"),
        (8, 8, "type2", "dst2", "ortho"),
        (16, 5, "dst2", "type2", "scale"),
        (1, 7, "type2", "type2", "ortho"),
        (12, 1, "type2", "type2", "none"),
        (32, 24, "type2", "type2", "ortho"),
        (9, 5, "dct1", "dst7", "ortho"),
        (6, 4, "dct8", "dct5", "scale"),
        (7, 3, "dst6", "dct6", "none"),
        (2, 10, "dst1", "dct7", "ortho"),
        (4, 3, "dst5", "dst8", "ortho"),
        (6, 10, "dct3", "dst3", "ortho"),
        (17, 4, "dst3", "dct3", "scale"),
        (12, 46, "type4", "dst4", "ortho"),
        (31, 6, "dst4", "type2", "scale"),
    ],
)
@pytest.mark.parametrize("dtype", ["f64", "f32"])
def test_result_is_left_transposed(width, height, width_kind, height_kind, scaling, dtype, rng):
    numpy_type = DTYPES[dtype]
    plan = velta.DctPlan2D(
        velta.DctPlan(width_kind, width, dtype, scaling), velta.DctPlan(height_kind, height, dtype, scaling)
    )
    image = rng.standard_normal((height, width)).astype(numpy_type)
    data = image.ravel().copy()
    assert plan.execute(data) is None
    expected = matrix(width_kind, width, scaling) @ image.T.astype(np.longdouble) @ matrix(height_kind, height, scaling).T
    scale = max(float(np.max(np.abs(expected))), 1.0)
    assert float(np.max(np.abs(data.reshape(width, height) - expected))) <= TOLERANCE[numpy_type] * scale


def test_ortho_round_trip_through_swapped_inverse(rng):
    width, height = 6, 10
    forward = velta.DctPlan2D(velta.DctPlan("type2", width, scaling="ortho"), velta.DctPlan("type2", height, scaling="ortho"))
    inverse = velta.DctPlan2D(velta.DctPlan("dct3", height, scaling="ortho"), velta.DctPlan("dct3", width, scaling="ortho"))
    original = rng.standard_normal(width * height)
    data = original.copy()
    forward.execute(data)
    inverse.execute(data)
    assert np.allclose(data, original, rtol=0, atol=1e-13)


def test_attributes_and_text_form():
    plan = velta.DctPlan2D(velta.DctPlan("type2", 4, "f64"), velta.DctPlan("dst2", 3, "f64", "ortho"))
    assert (plan.width, plan.height, plan.dtype) == (4, 3, "f64")
    assert repr(plan) == "DctPlan2D(width=4, height=3, dtype='f64')"


def test_dtype_text_is_the_width_plans(rng):
    plan = velta.DctPlan2D(velta.DctPlan("type2", 1, "float32"), velta.DctPlan("type2", 1, "float32"))
    assert plan.dtype == "float32"
    assert repr(plan) == "DctPlan2D(width=1, height=1, dtype='float32')"


@pytest.mark.parametrize("width_dtype, height_dtype", [("f64", "float64"), ("float32", "f32"), ("f32", "f64"), ("float64", "f32")])
def test_dtype_texts_must_be_equal(width_dtype, height_dtype):
    with pytest.raises(ValueError, match=exactly("width_plan and height_plan must have the same dtype")):
        velta.DctPlan2D(velta.DctPlan("type2", 1, width_dtype), velta.DctPlan("type2", 1, height_dtype))


def test_element_count_messages():
    plan = velta.DctPlan2D(velta.DctPlan("type2", 4), velta.DctPlan("type2", 3))
    plan.execute(np.zeros(12))
    for count in (11, 0, 13):
        with pytest.raises(ValueError, match=exactly(f"Expected 12 elements (4\u00d73), got {count}")):
            plan.execute(np.zeros(count))


def misaligned(count, dtype=np.float64):
    raw = np.zeros(count * np.dtype(dtype).itemsize + 1, np.uint8)
    array = raw[1:].view(dtype)
    assert not array.flags.aligned
    return array


@pytest.mark.parametrize(
    "dtype, data, exception, message",
    [
        ("f64", np.zeros(1, np.float32), ValueError, "Expected a 1-D float64 numpy array"),
        ("f32", np.zeros(1), ValueError, "Expected a 1-D float32 numpy array"),
        ("f64", np.zeros((1, 1)), ValueError, "Expected a 1-D float64 numpy array"),
        ("f64", [0.0], ValueError, "Expected a 1-D float64 numpy array"),
        ("f64", np.zeros(2), ValueError, "Expected 1 elements (1\u00d71), got 2"),
        ("f64", misaligned(1), RuntimeError, "Array must be C-contiguous"),
    ],
)
def test_execute_refuses(dtype, data, exception, message):
    plan = velta.DctPlan2D(velta.DctPlan("type2", 1, dtype), velta.DctPlan("type2", 1, dtype))
    with pytest.raises(exception, match=exactly(message)):
        plan.execute(data)


def test_execute_refuses_strided_array():
    plan = velta.DctPlan2D(velta.DctPlan("type2", 4), velta.DctPlan("type2", 3))
    storage = np.arange(24.0)
    with pytest.raises(RuntimeError, match=exactly("Array must be C-contiguous")):
        plan.execute(storage[::2])
    assert np.array_equal(storage, np.arange(24.0))


def test_execute_refuses_read_only_array_untouched():
    plan = velta.DctPlan2D(velta.DctPlan("type2", 1, scaling="scale"), velta.DctPlan("type2", 1, scaling="scale"))
    data = np.array([3.0])
    data.setflags(write=False)
    with pytest.raises(ValueError, match=exactly("Array must be writeable")):
        plan.execute(data)
    assert data.tolist() == [3.0]


@pytest.mark.parametrize(
    "width_kind, width, height_kind, height",
    [("mdct", 8, "type2", 4), ("type2", 4, "imdct", 8), ("imdct", 4, "mdct", 4), ("type2", 8, "mdct", 8)],
)
def test_mdct_inside_fails_leaving_the_array_untouched(width_kind, width, height_kind, height, rng):
    plan = velta.DctPlan2D(velta.DctPlan(width_kind, width), velta.DctPlan(height_kind, height))
    data = rng.standard_normal(width * height)
    original = data.copy()
    with pytest.raises(ValueError, match=MULTIPLIER):
        plan.execute(data)
    assert np.array_equal(data, original)


@pytest.mark.parametrize(
    "width_kind, height_kind, message",
    [
        # The row pass runs the MDCT of 8192 from the 2^26 samples of the image:
        # 2^12 frames of 2^14 samples give 2^25 coefficients, not 2^26.
        ("mdct", "type2", "Size 67108864 is assumed to be multiplier of 33554432 to execute many DFT, but it wasn't"),
        # The column pass runs the IMDCT in place, which it refuses: (N, 2N).
        ("type2", "imdct", "Size 8192 is assumed to be multiplier of 16384 to execute many DFT, but it wasn't"),
    ],
)
def test_mdct_inside_fails_alike_near_the_memory_limit(width_kind, height_kind, message):
    """An image of 8192 x 8192 doubles (512 MiB) with room for a few MiB more:
    the call fails as it does with room to spare, before it copies the image
    or allocates its scratch (which raised a MemoryError without a message)."""
    printed = run_near_the_limit(
        f"""
        plan = velta.DctPlan2D(velta.DctPlan("{width_kind}", 8192), velta.DctPlan("{height_kind}", 8192))
        image = np.zeros(8192 * 8192)
        """,
        """
        try:
            plan.execute(image)
        except Exception as error:
            print(type(error).__name__, error)
        """,
        headroom_mib=100,
    )
    assert printed == "ValueError " + message


def test_image_size_beyond_32_bits():
    with pytest.raises(ValueError, match=exactly("Transform size calculation overflowed for 131072 and 32769")):
        velta.DctPlan2D(velta.DctPlan("type2", 131072), velta.DctPlan("type2", 32769))


def test_outlives_its_plans(rng):
    width_plan = velta.DctPlan("type2", 8, scaling="ortho")
    height_plan = velta.DctPlan("dst2", 4, scaling="ortho")
    plan = velta.DctPlan2D(width_plan, height_plan)
    image = rng.standard_normal(32)
    expected = image.copy()
    plan.execute(expected)
    del width_plan, height_plan
    plan.execute(image)
    assert np.array_equal(image, expected)
