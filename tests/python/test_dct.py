"""The one-shot transform dct()."""

import re
import weakref

import numpy as np
import pytest

import velta
from conftest import DTYPES, assert_close, reference

LENGTHS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 15, 16, 17, 25, 27, 30, 32, 49, 64, 97, 100, 128, 243, 256, 360, 512, 1000, 1024]


# Lengths enough to show each kind reaches Python in every scaling and
# precision, through each kind of plan; the C++ tests sweep every length.
CASES = [(kind, length) for kind in ("type2", "dst2", "dct3", "dst3", "type4", "dst4") for length in LENGTHS] + [
    (kind, length)
    for kind in ("dct1", "dst1", "dct5", "dst5", "dct6", "dst6", "dct7", "dst7", "dct8", "dst8")
    for length in (1, 2, 3, 4, 5, 8, 9, 16, 17, 31, 100, 255)
    if (kind, length) != ("dct1", 1)
]


@pytest.mark.parametrize("dtype", ["f64", "f32"])
@pytest.mark.parametrize("scaling", ["none", "scale", "ortho"])
@pytest.mark.parametrize("kind, length", CASES)
def test_against_definition(kind, scaling, dtype, length, rng):
    numpy_type = DTYPES[dtype]
    data = rng.standard_normal(length)
    original = data.copy()
    result = velta.dct(data, kind=kind, dtype=dtype, scaling=scaling)
    assert result.dtype == numpy_type and result.shape == (length,)
    assert result.flags.c_contiguous and result.flags.writeable
    assert_close(result, reference(kind, data.astype(numpy_type), scaling), numpy_type)
    assert np.array_equal(data, original)


@pytest.mark.parametrize(
    "kind, data, scaling, expected",
    [
        ("dct1", [3.0, 5.0], "none", [8.0, -2.0]),
        ("dct1", [1.0, 2.0, 3.0], "none", [8.0, -2.0, 0.0]),
        ("dct7", [2.0, 4.0], "none", [3.0, -3.0]),
        # Length 1 of the kinds whose sum is then x0/2.
        ("dct5", [3.0], "none", [1.5]),
        ("dct6", [3.0], "none", [1.5]),
        ("dct7", [3.0], "none", [1.5]),
        ("dst8", [3.0], "none", [1.5]),
        # Orthonormal: (x0/2 + g2 x0) sqrt(2/0.5) w, each step rounded.
        ("dct5", [1.0], "ortho", [1.0000000000000002]),
        ("dct6", [1.0], "ortho", [1.0000000000000002]),
        ("dct7", [1.0], "ortho", [1.0000000000000002]),
        ("dst8", [1.0], "ortho", [1.0000000000000002]),
        ("dct1", [1.0, 0.0], "ortho", [0.7071067811865477, 0.7071067811865477]),
    ],
)
def test_exact_values(kind, data, scaling, expected):
    assert velta.dct(np.array(data), kind=kind, scaling=scaling).tolist() == expected


# x = (1, 2, 3) and, for the DCT-VII and DST-VII, x = (1, 2, 3, 4, 5).
@pytest.mark.parametrize(
    "kind, expected",
    [
        ("dct1", [8, -2, 0]),
        ("dst1", [4.828427124746, -2, 0.8284271247462]),
        ("dct5", [5.5, -1.309016994375, -0.1909830056251]),
        ("dst5", [4.033338524184, -2.238334013457, 1.795004510727]),
        ("dct6", [4.5, -1.309016994375, 0.1909830056251]),
        ("dst6", [4.729234010885, -1.275184775842, 0.7129161645984]),
        ("dct8", [3.840242094471, -3.010719732313, 0.829522362158]),
        ("dst8", [3.427050983125, -0.07294901687516, 0.5]),
        ("dct7", [7.5457594592634, -6.5, 3.1638479979033, -3.2096074571667, 2.5]),
        ("dst7", [12.217898105638, -1.3177752936554, 0.4405751714491, -0.1909831436325, 0.0765056391795]),
    ],
)
@pytest.mark.parametrize("dtype", ["f64", "f32"])
def test_listed_values(kind, expected, dtype):
    data = np.arange(1.0, len(expected) + 1)
    result = velta.dct(data, kind=kind, dtype=dtype)
    assert np.allclose(result, expected, rtol=0, atol=1e-11 if dtype == "f64" else 1e-5)


def test_defaults_are_unscaled_float64_dct2(rng):
    data = rng.standard_normal(8)
    result = velta.dct(data)
    assert result.dtype == np.float64
    assert_close(result, reference("type2", data), np.float64)


@pytest.mark.parametrize(
    "data, dtype",
    [
        (np.arange(8), np.float64),  # integers are converted first
        (np.arange(8, dtype=np.float32), np.float64),
        (np.arange(8, dtype=np.float64), np.float32),
        (np.arange(8, dtype=">f8"), np.float64),  # byte-swapped input is converted too
        (np.arange(16.0)[::2], np.float64),  # astype makes a contiguous copy
    ],
)
def test_converts_any_array(data, dtype):
    result = velta.dct(data, dtype="f32" if dtype is np.float32 else "f64")
    assert result.dtype == dtype
    assert_close(result, reference("type2", np.asarray(data, dtype=dtype)), dtype)


def test_dct3_of_two_points_exactly():
    assert velta.dct(np.array([0.0, 1.0]), kind="DCT3").tolist() == [0.7071067811865476, -0.7071067811865476]


def test_length_one_is_the_sample_itself():
    assert velta.dct(np.array([3.5])).tolist() == [3.5]
    assert velta.dct(np.array([3.5]), dtype="f32").tolist() == [3.5]


@pytest.mark.parametrize(
    "kind, data, scaling, expected",
    [
        ("type4", [1.0], "none", [0.7071067811865476]),
        ("type4", [1.0, 0.0], "none", [0.9238795325112867, 0.3826834323650898]),
        ("dct4", [1.0], "ortho", [1.0000000000000002]),
        ("dst4", [1.0], "ortho", [1.0000000000000002]),
        ("dst4", [1.0], "scale", [1.0000000000000002]),
    ],
)
def test_type4_exact_values(kind, data, scaling, expected):
    assert velta.dct(np.array(data), kind=kind, scaling=scaling).tolist() == expected


@pytest.mark.parametrize("data", [[1.0, 2.0], (1.0,), "abc", 3.0, None])
def test_objects_without_astype(data):
    with pytest.raises(AttributeError):
        velta.dct(data)


@pytest.mark.parametrize(
    "data",
    [np.zeros((2, 4)), np.zeros((1, 1)), np.array(1.0), np.float64(2.0), np.zeros((0, 3))],
    ids=["2-D", "1x1", "0-d", "scalar", "0x3"],
)
@pytest.mark.parametrize("dtype", ["f64", "f32"])
def test_not_one_dimensional(data, dtype):
    name = "float32" if dtype == "f32" else "float64"
    with pytest.raises(ValueError, match=f"^Could not interpret data as 1-D {name} array$"):
        velta.dct(data, dtype=dtype)


class Converts:
    """An object whose astype hands back a chosen array."""

    def __init__(self, array):
        self.array = array
        self.requested = []

    def astype(self, *args, **kwargs):
        self.requested.append((args, kwargs))
        return self.array


def test_astype_called_with_the_dtype_name_only():
    source = Converts(np.ones(1, np.float32))
    velta.dct(source, dtype="f32")
    source64 = Converts(np.ones(1))
    velta.dct(source64, dtype="float64")
    assert source.requested == [(("float32",), {})]
    assert source64.requested == [(("float64",), {})]


def test_astype_failure_passes_through():
    class Broken:
        def astype(self, dtype):
            raise KeyError(dtype)

    with pytest.raises(KeyError):
        velta.dct(Broken())


def misaligned(count, dtype=np.float64):
    raw = np.zeros(count * np.dtype(dtype).itemsize + 1, np.uint8)
    array = raw[1:].view(dtype)
    assert not array.flags.aligned
    return array


@pytest.mark.parametrize(
    "converted",
    [np.arange(16.0)[::2], misaligned(4)],
    ids=["strided", "misaligned"],
)
def test_converted_array_must_be_contiguous_and_aligned(converted):
    with pytest.raises(TypeError, match=r"^The given array is not contiguous or is misaligned\.$"):
        velta.dct(Converts(converted))


def test_converted_array_of_wrong_type():
    with pytest.raises(ValueError, match="^Could not interpret data as 1-D float64 array$"):
        velta.dct(Converts(np.zeros(4, np.float32)))
    with pytest.raises(ValueError, match="^Could not interpret data as 1-D float64 array$"):
        velta.dct(Converts(np.zeros(4, ">f8")))
    with pytest.raises(ValueError, match="^Could not interpret data as 1-D float32 array$"):
        velta.dct(Converts([1.0]), dtype="f32")


def test_read_only_converted_array_is_not_written():
    data = np.arange(4.0)
    data.setflags(write=False)
    velta.dct(Converts(data))
    assert data.tolist() == [0.0, 1.0, 2.0, 3.0]


class Subclass(np.ndarray):
    pass


class FreshArrays:
    """An object whose astype makes a new array each call, as `make` says, and
    keeps what lets it look at that array afterwards (`watch`)."""

    def __init__(self, make):
        self.make = make
        self.watched = None

    def astype(self, dtype):
        array, self.watched = self.make(np.dtype(dtype))
        return array


SAMPLES = [0.5, -1.0, 2.0, 3.0, -0.25, 1.5, 0.75, -2.0]


def fresh(dtype):
    return np.array(SAMPLES, dtype)


def weakly_watched(dtype):
    array = fresh(dtype)
    return array, weakref.ref(array)


def view_of_a_kept_array(dtype):
    base = fresh(dtype)
    return base[:], lambda: base


def kept(dtype):
    array = fresh(dtype)
    return array, lambda: array


def subclass_instance(dtype):
    array = Subclass((len(SAMPLES),), dtype)
    array[:] = SAMPLES
    return array, lambda: None


def read_only(dtype):
    array = fresh(dtype)
    array.setflags(write=False)
    return array, lambda: None


# A converted array that anyone else can still see is never the working copy:
# it keeps its values, and the result is a new plain writeable ndarray. Each
# case hides it one way (held by the converter, weakly referenced, the memory
# owned by another array); a subclass instance or a read-only array that no
# one keeps must not come back as the result either. The weakly referenced one
# may be gone.
@pytest.mark.parametrize("make", [kept, weakly_watched, view_of_a_kept_array, subclass_instance, read_only])
@pytest.mark.parametrize("kind", ["type2", "dst3", "mdct", "imdct"])
@pytest.mark.parametrize("dtype", ["f64", "f32"])
def test_converted_arrays_others_see_are_not_written(make, kind, dtype):
    numpy_type = DTYPES[dtype]
    source = FreshArrays(make)
    result = velta.dct(source, kind=kind, dtype=dtype)
    watched = source.watched()
    if watched is not None:
        assert watched is not result
        assert watched.tolist() == fresh(numpy_type).tolist()
    assert type(result) is np.ndarray
    assert result.flags.writeable and result.flags.c_contiguous
    if kind not in ("mdct", "imdct"):
        assert_close(result, reference(kind, fresh(numpy_type)), numpy_type)


@pytest.mark.parametrize("kind", ["type2", "dst2", "dct3", "type4", "dst4", "dct5", "dst8", "dst1"])
def test_empty_input(kind):
    with pytest.raises(ValueError, match="^Zero sized DCT is not allowed$"):
        velta.dct(np.zeros(0), kind=kind)


@pytest.mark.parametrize("length", [0, 1])
def test_dct1_needs_two_points(length):
    with pytest.raises(ValueError, match="^DCT-I requires at least 2 points$"):
        velta.dct(np.zeros(length), kind="dct1")


def test_mdct_of_odd_length():
    # Refused before any planning, so it holds whether or not the MDCT is built.
    with pytest.raises(ValueError, match="^MDCT input length must be even$"):
        velta.dct(np.zeros(7), kind="mdct")


@pytest.mark.parametrize(
    "kind, length, message",
    [
        ("mdct", 0, "Zero sized DCT is not allowed"),
        ("mdct", 2, "Transform function must have even length, but received 1"),
        ("mdct", 6, "Transform function must have even length, but received 3"),
        ("mdct", 4, "Size 2 is assumed to be multiplier of 4 to execute many DFT, but it wasn't"),
        ("imdct", 0, "Zero sized DCT is not allowed"),
        ("imdct", 1, "Transform function must have even length, but received 1"),
        ("imdct", 3, "Transform function must have even length, but received 3"),
        ("imdct", 2, "Size 2 is assumed to be multiplier of 4 to execute many DFT, but it wasn't"),
    ],
)
def test_mdct_planning_errors(kind, length, message):
    with pytest.raises(ValueError, match="^" + re.escape(message) + "$"):
        velta.dct(np.zeros(length), kind=kind)


@pytest.mark.parametrize("dtype", ["f64", "f32"])
def test_mdct_and_imdct_lengths(dtype, rng):
    numpy_type = DTYPES[dtype]
    coefficients = velta.dct(rng.standard_normal(16), kind="mdct", dtype=dtype, scaling="ortho")
    assert coefficients.shape == (8,) and coefficients.dtype == numpy_type
    samples = velta.dct(coefficients, kind="imdct", dtype=dtype)
    assert samples.shape == (16,) and samples.dtype == numpy_type
