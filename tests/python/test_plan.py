"""Reusable plans: DctPlan."""

import re

import numpy as np
import pytest

import velta
from conftest import DTYPES, assert_close, reference

IN_PLACE = "'{}' cannot be executed in-place (input and output sizes differ).                  Use execute_into(input, output) instead."


def exactly(message):
    return "^" + re.escape(message) + "$"


def misaligned(count, dtype=np.float64):
    raw = np.zeros(count * np.dtype(dtype).itemsize + 1, np.uint8)
    array = raw[1:].view(dtype)
    assert not array.flags.aligned
    return array


def read_only(array):
    array.setflags(write=False)
    return array


CASES = [
    (kind, scaling, dtype, length)
    for kind in ("type2", "dst2", "dct3", "dst3", "type4", "dst4")
    for scaling in ("none", "scale", "ortho")
    for dtype in ("f64", "f32")
    for length in (1, 2, 3, 5, 8, 12, 16, 31, 64, 100, 256, 1024)
] + [
    (kind, scaling, dtype, length)
    for kind in ("dct1", "dst1", "dct5", "dst5", "dct6", "dst6", "dct7", "dst7", "dct8", "dst8")
    for scaling in ("none", "scale", "ortho")
    for dtype in ("f64", "f32")
    for length in (1, 2, 3, 8, 11, 16, 17, 100)
    if (kind, length) != ("dct1", 1)
]


@pytest.mark.parametrize("kind, scaling, dtype, length", CASES)
def test_three_ways_to_run_agree_with_definition(kind, scaling, dtype, length, rng):
    numpy_type = DTYPES[dtype]
    plan = velta.DctPlan(kind, length, dtype, scaling)
    data = rng.standard_normal(length).astype(numpy_type)
    expected = reference(kind, data, scaling)

    in_place = data.copy()
    assert plan.execute(in_place) is None
    assert_close(in_place, expected, numpy_type)

    source = data.copy()
    output = np.full(length, np.nan, numpy_type)
    assert plan.execute_into(source, output) is output
    assert np.array_equal(source, data)
    assert np.array_equal(output, in_place)

    fresh = plan.execute_into(source)
    assert fresh.dtype == numpy_type and fresh.shape == (length,) and fresh.flags.writeable
    assert np.array_equal(fresh, in_place)
    assert np.array_equal(plan.execute_into(source, None), in_place)
    assert np.array_equal(plan(source), in_place)
    called_output = np.empty(length, numpy_type)
    assert plan(source, called_output) is called_output
    assert np.array_equal(called_output, in_place)


def test_read_only_input_is_fine(rng):
    plan = velta.DctPlan("type2", 16)
    data = read_only(rng.standard_normal(16))
    assert_close(plan.execute_into(data), reference("type2", data), np.float64)


class Subclass(np.ndarray):
    pass


def test_ndarray_subclasses_are_arrays():
    plan = velta.DctPlan("type2", 1)
    data = np.array([4.0]).view(Subclass)
    output = np.zeros(1).view(Subclass)
    plan.execute(data)
    assert plan.execute_into(data, output) is output
    assert output.tolist() == [4.0]


def test_getters_and_text_form_show_the_callers_texts():
    plan = velta.DctPlan("DCT2", 8, "float64", "ORTHO")
    assert (plan.kind, plan.dtype, plan.scaling, plan.length) == ("DCT2", "float64", "ORTHO", 8)
    assert repr(plan) == "DctPlan(kind='DCT2', length=8, dtype='float64', scaling='ORTHO')"


def test_text_form_inserts_texts_unescaped():
    plan = velta.DctPlan("tYpE2", 1, "f32", "Sc\u0041le")
    assert repr(plan) == "DctPlan(kind='tYpE2', length=1, dtype='f32', scaling='ScAle')"
    assert type(plan.length) is int


@pytest.mark.parametrize(
    "plan_args, data, message",
    [
        (("type2", 1), np.zeros(1, np.float32), "Expected a 1-D float64 numpy array"),
        (("type2", 1, "f32"), np.zeros(1), "Expected a 1-D float32 numpy array"),
        (("type2", 1), np.zeros(1, ">f8"), "Expected a 1-D float64 numpy array"),
        (("type2", 1), np.zeros((1, 1)), "Expected a 1-D float64 numpy array"),
        (("type2", 1), np.array(1.0), "Expected a 1-D float64 numpy array"),
        (("type2", 1), [1.0], "Expected a 1-D float64 numpy array"),
        (("type2", 1), None, "Expected a 1-D float64 numpy array"),
        (("type2", 1), np.zeros(2), "Plan was built for length 1, got array of length 2"),
        (("type2", 1), np.zeros(0), "Plan was built for length 1, got array of length 0"),
        (("type2", 1, "f32"), np.zeros(7, np.float32), "Plan was built for length 1, got array of length 7"),
    ],
)
def test_execute_refuses(plan_args, data, message):
    plan = velta.DctPlan(*plan_args)
    with pytest.raises(ValueError, match=exactly(message)):
        plan.execute(data)


def test_execute_refuses_misaligned_memory():
    data = misaligned(1)
    with pytest.raises(RuntimeError, match=exactly("Array must be C-contiguous")):
        velta.DctPlan("type2", 1).execute(data)


def test_execute_refuses_every_second_element():
    with pytest.raises(RuntimeError, match=exactly("Array must be C-contiguous")):
        velta.DctPlan("type2", 8).execute(np.zeros(16)[::2])


def test_execute_into_refuses_strided_arrays():
    plan = velta.DctPlan("type2", 8)
    with pytest.raises(RuntimeError, match=exactly("Input must be C-contiguous")):
        plan.execute_into(np.zeros(16)[::2])
    output = np.zeros(16)
    with pytest.raises(RuntimeError, match=exactly("Output must be C-contiguous")):
        plan.execute_into(np.ones(8), output[1::2])
    assert not output.any()


def test_execute_wrong_count_before_contiguity():
    with pytest.raises(ValueError, match=exactly("Plan was built for length 1, got array of length 2")):
        velta.DctPlan("type2", 1).execute(np.zeros(4)[::2])


def test_execute_refuses_read_only_array_untouched():
    data = read_only(np.array([7.0]))
    with pytest.raises(ValueError, match=exactly("Array must be writeable")):
        velta.DctPlan("type2", 1, scaling="scale").execute(data)
    assert data.tolist() == [7.0]


@pytest.mark.parametrize(
    "plan_args, arguments, exception, message",
    [
        (("type2", 1), (np.zeros(1, np.float32),), ValueError, "Expected a 1-D float64 numpy array for input"),
        (("type2", 1, "float32"), (np.zeros(1),), ValueError, "Expected a 1-D float32 numpy array for input"),
        (("type2", 1), (None,), ValueError, "Expected a 1-D float64 numpy array for input"),
        (("type2", 1), (np.zeros(3),), ValueError, "Plan expects input length 1, got 3"),
        (("type2", 1), (np.zeros(0),), ValueError, "Plan expects input length 1, got 0"),
        (("type2", 1), (misaligned(1),), RuntimeError, "Input must be C-contiguous"),
        (("type2", 1), (np.zeros(1), np.zeros(1, np.float32)), ValueError, "Expected a 1-D float64 numpy array for output"),
        (("type2", 1, "f32"), (np.zeros(1, np.float32), np.zeros(1)), ValueError, "Expected a 1-D float32 numpy array for output"),
        (("type2", 1), (np.zeros(1), [0.0]), ValueError, "Expected a 1-D float64 numpy array for output"),
        (("type2", 1), (np.zeros(1), np.zeros(2)), ValueError, "Plan expects output length 1, got 2"),
        (("type2", 1), (np.zeros(1), np.zeros(0)), ValueError, "Plan expects output length 1, got 0"),
        (("type2", 1), (np.zeros(1), misaligned(1)), RuntimeError, "Output must be C-contiguous"),
        (("type2", 1), (np.zeros(1), read_only(np.zeros(1))), ValueError, "Output must be writeable"),
        # Every check of the input comes before any check of the output.
        (("type2", 1), (np.zeros(2), None), ValueError, "Plan expects input length 1, got 2"),
        (("type2", 1), (misaligned(1), np.zeros(5)), RuntimeError, "Input must be C-contiguous"),
    ],
)
@pytest.mark.parametrize("entry", ["execute_into", "call"])
def test_execute_into_refuses(plan_args, arguments, exception, message, entry):
    plan = velta.DctPlan(*plan_args)
    run = plan if entry == "call" else plan.execute_into
    outputs = [a.copy() for a in arguments[1:2] if isinstance(a, np.ndarray)]
    with pytest.raises(exception, match=exactly(message)):
        run(*arguments)
    for before, after in zip(outputs, arguments[1:2]):
        assert np.array_equal(before, after)


def test_execute_into_with_the_same_array(rng):
    plan = velta.DctPlan("type2", 64)
    data = rng.standard_normal(64)
    expected = plan.execute_into(data)
    assert plan.execute_into(data, data) is data
    assert np.array_equal(data, expected)


@pytest.mark.parametrize("shift", [1, 3, -1, -5])
def test_execute_into_with_overlapping_views(shift, rng):
    length = 32
    plan = velta.DctPlan("dst2", length, scaling="ortho")
    storage = rng.standard_normal(length + 16)
    start = 8
    source = storage[start : start + length]
    destination = storage[start + shift : start + shift + length]
    expected = plan.execute_into(source.copy())
    plan.execute_into(source, destination)
    assert np.array_equal(destination, expected)


def test_length_zero_refused():
    with pytest.raises(ValueError, match=exactly("Zero sized DCT is not allowed")):
        velta.DctPlan("type2", 0)


@pytest.mark.parametrize(
    "kind, length, message",
    [
        ("dct1", 0, "DCT-I requires at least 2 points"),
        ("dct1", 1, "DCT-I requires at least 2 points"),
        ("dst2", 0, "Zero sized DCT is not allowed"),
        ("dct3", 0, "Zero sized DCT is not allowed"),
        ("type4", 0, "Zero sized DCT is not allowed"),
        ("dst4", 0, "Zero sized DCT is not allowed"),
        ("dct7", 0, "Zero sized DCT is not allowed"),
        ("dst8", 0, "Zero sized DCT is not allowed"),
        ("mdct", 0, "Zero sized DCT is not allowed"),
        ("mdct", 7, "Transform function must have even length, but received 7"),
        ("mdct", 2, "Size 2 is assumed to be multiplier of 4 to execute many DFT, but it wasn't"),
        ("imdct", 2, "Size 2 is assumed to be multiplier of 4 to execute many DFT, but it wasn't"),
        ("imdct", 5, "Transform function must have even length, but received 5"),
    ],
)
def test_planning_errors(kind, length, message):
    with pytest.raises(ValueError, match=exactly(message)):
        velta.DctPlan(kind, length)


@pytest.mark.parametrize("kind", ["mdct", "MDCT", "imdct", "iMdct"])
def test_mdct_plans_refuse_in_place(kind):
    plan = velta.DctPlan(kind, 8)
    for argument in (np.zeros(16), np.zeros(8), "not an array"):
        with pytest.raises(ValueError, match=exactly(IN_PLACE.format(kind))):
            plan.execute(argument)


@pytest.mark.parametrize("dtype", ["f64", "f32"])
def test_mdct_plan_lengths(dtype, rng):
    numpy_type = DTYPES[dtype]
    mdct = velta.DctPlan("mdct", 8, dtype)
    samples = rng.standard_normal(16).astype(numpy_type)
    coefficients = mdct.execute_into(samples)
    assert coefficients.shape == (8,)
    assert np.array_equal(mdct(samples), coefficients)
    output = np.empty(8, numpy_type)
    assert mdct.execute_into(samples, output) is output
    with pytest.raises(ValueError, match=exactly("Plan expects input length 16, got 8")):
        mdct.execute_into(samples[:8])
    with pytest.raises(ValueError, match=exactly("Plan expects output length 8, got 16")):
        mdct.execute_into(samples, np.empty(16, numpy_type))
    imdct = velta.DctPlan("imdct", 8, dtype)
    assert imdct.execute_into(coefficients).shape == (16,)
    with pytest.raises(ValueError, match=exactly("Plan expects input length 8, got 16")):
        imdct.execute_into(samples)


def test_plan_survives_its_arguments():
    kind = "".join(["ty", "pe2"])
    plan = velta.DctPlan(kind, 1)
    del kind
    assert plan.kind == "type2"
