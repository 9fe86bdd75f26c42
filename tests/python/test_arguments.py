"""Argument taking and the kind, dtype and scaling vocabulary, with exact messages."""

import re

import numpy as np
import pytest

import velta

UNKNOWN_KIND = "Unknown transform kind '{}'. Expected e.g. 'type2', 'dst4', 'mdct', 'imdct'."
NO_NUMBER = "Cannot parse type number from '{}'"
OUT_OF_RANGE = "Type {} out of range; supported types are 1\u20138"
UNKNOWN_SCALING = "Unknown scaling '{}'. Use 'none', 'scale', or 'ortho'."


def raises_exactly(exception, message):
    return pytest.raises(exception, match="^" + re.escape(message) + "$")


def note_of(info):
    return getattr(info.value, "__notes__", [])


def outcome(kind, data):
    try:
        return "result", velta.dct(data, kind=kind).tobytes()
    except ValueError as error:
        return "error", str(error)


# Spellings and the canonical kind each stands for: both must behave alike.
@pytest.mark.parametrize(
    "kind, canonical",
    [
        ("DCT2", "type2"), ("Dct02", "type2"), ("dct+2", "type2"), ("TYPE2", "type2"), ("dct0002", "type2"),
        ("dct4", "type4"), ("DCT+04", "type4"), ("Dst2", "dst2"), ("DST+02", "dst2"), ("dSt7", "dst7"),
        ("DST07", "dst7"), ("dct0008", "dct8"), ("MDCT", "mdct"), ("IMDct", "imdct"),
    ],
)
def test_accepted_kind_spellings(kind, canonical, rng):
    data = rng.standard_normal(16)
    assert outcome(kind, data) == outcome(canonical, data)


@pytest.mark.parametrize("kind", ["DCT2", "Dct02", "dct+2", "TYPE2", "type2", "dct0002"])
def test_plan_keeps_the_callers_kind_text(kind):
    assert velta.DctPlan(kind, 1).kind == kind


@pytest.mark.parametrize(
    "kind, message",
    [
        ("type3", UNKNOWN_KIND.format("type3")),
        ("dc", UNKNOWN_KIND.format("dc")),
        ("DC", UNKNOWN_KIND.format("DC")),
        ("fft", UNKNOWN_KIND.format("fft")),
        ("", UNKNOWN_KIND.format("")),
        ("Type 2", UNKNOWN_KIND.format("Type 2")),
        ("xdct2", UNKNOWN_KIND.format("xdct2")),
        ("mdct2", UNKNOWN_KIND.format("mdct2")),
        ("dct", NO_NUMBER.format("dct")),
        ("dct+", NO_NUMBER.format("dct+")),
        ("DCT-1", NO_NUMBER.format("DCT-1")),
        ("dct 2", NO_NUMBER.format("dct 2")),
        ("dct2x", NO_NUMBER.format("dct2x")),
        ("dct++2", NO_NUMBER.format("dct++2")),
        ("dct300", NO_NUMBER.format("dct300")),
        ("dst256", NO_NUMBER.format("dst256")),
        ("dct\u00b2", NO_NUMBER.format("dct\u00b2")),
        ("dct0", OUT_OF_RANGE.format(0)),
        ("DST9", OUT_OF_RANGE.format(9)),
        ("dct+009", OUT_OF_RANGE.format(9)),
        ("dct255", OUT_OF_RANGE.format(255)),
        ("dct00000", OUT_OF_RANGE.format(0)),
    ],
)
def test_rejected_kinds(kind, message):
    with raises_exactly(ValueError, message):
        velta.DctPlan(kind, 8)
    with raises_exactly(ValueError, message):
        velta.dct(np.zeros(8), kind=kind)


@pytest.mark.parametrize("scaling, lowered", [("ORTHOX", "orthox"), ("", ""), ("Norm", "norm"), ("ÄBC", "Äbc")])
def test_rejected_scaling_shows_lowered_text(scaling, lowered):
    with raises_exactly(ValueError, UNKNOWN_SCALING.format(lowered)):
        velta.DctPlan("type2", 1, scaling=scaling)
    with raises_exactly(ValueError, UNKNOWN_SCALING.format(lowered)):
        velta.dct(np.zeros(1), scaling=scaling)


@pytest.mark.parametrize("scaling", ["none", "NONE", "Scale", "ortho", "Ortho", "ORTHO"])
def test_scaling_ignores_case(scaling):
    plan = velta.DctPlan("type2", 1, scaling=scaling)
    assert plan.scaling == scaling


@pytest.mark.parametrize("dtype, numpy_type", [("f32", np.float32), ("float32", np.float32), ("f64", np.float64), ("float64", np.float64)])
def test_dtype_texts(dtype, numpy_type):
    plan = velta.DctPlan("type2", 1, dtype)
    assert plan.dtype == dtype
    assert plan.execute_into(np.ones(1, numpy_type)).dtype == numpy_type
    assert velta.dct(np.ones(1), dtype=dtype).dtype == numpy_type


@pytest.mark.parametrize("dtype", ["F64", "double", "f16", "float", "", "f64 ", "Float32"])
def test_rejected_dtypes(dtype):
    with raises_exactly(ValueError, f"Unknown dtype '{dtype}'. Use 'f32' or 'f64'."):
        velta.DctPlan("type2", 1, dtype)
    with raises_exactly(ValueError, f"Unknown dtype '{dtype}'"):
        velta.dct(np.zeros(1), dtype=dtype)


@pytest.mark.parametrize(
    "arguments, message",
    [
        # Kind is parsed before scaling, scaling before dtype.
        ({"kind": "bad", "dtype": "bad"}, UNKNOWN_KIND.format("bad")),
        ({"scaling": "bad", "dtype": "bad"}, UNKNOWN_SCALING.format("bad")),
        ({"kind": "mdct", "scaling": "bogus"}, UNKNOWN_SCALING.format("bogus")),
        ({"kind": "imdct", "scaling": "Bogus"}, UNKNOWN_SCALING.format("bogus")),
    ],
)
def test_parse_order(arguments, message):
    with raises_exactly(ValueError, message):
        velta.dct(np.zeros(8), **arguments)
    plan_arguments = {"kind": "type2", **arguments}
    with raises_exactly(ValueError, message):
        velta.DctPlan(length=8, **plan_arguments)


class StrSubclass(str):
    pass


def test_str_subclasses_are_texts():
    plan = velta.DctPlan(StrSubclass("Type2"), 1, StrSubclass("f64"), StrSubclass("None"))
    assert (plan.kind, plan.dtype, plan.scaling) == ("Type2", "f64", "None")
    assert type(plan.kind) is str


@pytest.mark.parametrize(
    "call, exception, message, parameter",
    [
        (lambda: velta.dct(np.zeros(1), kind=None), TypeError, "'None' is not an instance of 'str'", "kind"),
        (lambda: velta.dct(np.zeros(1), dtype=32), TypeError, "'int' object is not an instance of 'str'", "dtype"),
        (lambda: velta.dct(np.zeros(1), scaling=b"ortho"), TypeError, "'bytes' object is not an instance of 'str'", "scaling"),
        (lambda: velta.DctPlan(2, 8), TypeError, "'int' object is not an instance of 'str'", "kind"),
        (lambda: velta.DctPlan("type2", 8, None), TypeError, "'None' is not an instance of 'str'", "dtype"),
        (lambda: velta.DctPlan("type2", 8, "f64", 1.0), TypeError, "'float' object is not an instance of 'str'", "scaling"),
        (lambda: velta.DctPlan("type2", 8.0), TypeError, "'float' object cannot be interpreted as an integer", "length"),
        (lambda: velta.DctPlan("type2", "8"), TypeError, "'str' object cannot be interpreted as an integer", "length"),
        (lambda: velta.DctPlan("type2", None), TypeError, "'NoneType' object cannot be interpreted as an integer", "length"),
        (lambda: velta.DctPlan("type2", -1), OverflowError, None, "length"),
        (lambda: velta.DctPlan("type2", 2**64), OverflowError, None, "length"),
        (lambda: velta.DctPlan2D(1, velta.DctPlan("type2", 1)), TypeError, "'int' object is not an instance of 'DctPlan'", "width_plan"),
        (lambda: velta.DctPlan2D(velta.DctPlan("type2", 1), None), TypeError, "'None' is not an instance of 'DctPlan'", "height_plan"),
        (lambda: velta.DctPlan2D(velta.DctPlan2D(velta.DctPlan("type2", 1), velta.DctPlan("type2", 1)), None), TypeError,
         "'DctPlan2D' object is not an instance of 'DctPlan'", "width_plan"),
    ],
)
def test_conversion_failures_carry_the_parameter_note(call, exception, message, parameter):
    with pytest.raises(exception) as info:
        call()
    assert type(info.value) is exception
    if message is not None:
        assert str(info.value) == message
    assert note_of(info) == [f"while processing '{parameter}'"]


def test_type_errors_come_before_parsing():
    # A bad kind text does not hide a wrong type of a later argument.
    with pytest.raises(TypeError) as info:
        velta.DctPlan("not a kind", 8, "f64", None)
    assert note_of(info) == ["while processing 'scaling'"]


class Index:
    def __index__(self):
        return 1


def test_length_through_index():
    assert velta.DctPlan("type2", Index()).length == 1
    assert velta.DctPlan("type2", np.int64(1)).length == 1
    assert velta.DctPlan("type2", True).length == 1


@pytest.mark.parametrize(
    "call, fragment",
    [
        (lambda: velta.dct(), "missing required argument 'data'"),
        (lambda: velta.dct(np.zeros(1), "type2", "f64", "none", 5), "takes at most 4 positional arguments (5 given)"),
        (lambda: velta.dct(np.zeros(1), data=np.zeros(1)), "given by name ('data') and position (1)"),
        (lambda: velta.dct(np.zeros(1), knd="type2"), "unexpected keyword argument 'knd'"),
        (lambda: velta.DctPlan("type2"), "missing required argument 'length'"),
        (lambda: velta.DctPlan(length=1), "missing required argument 'kind'"),
        (lambda: velta.DctPlan("type2", 1, "f64", "none", None), "takes at most 4 positional arguments (5 given)"),
        (lambda: velta.DctPlan("type2", 1, kind="type2"), "given by name ('kind') and position (1)"),
        (lambda: velta.DctPlan("type2", 1, size=1), "unexpected keyword argument 'size'"),
        (lambda: velta.DctPlan("type2", 1).execute(), "missing required argument 'data'"),
        (lambda: velta.DctPlan("type2", 1).execute(np.zeros(1), np.zeros(1)), "takes exactly 1 positional argument (2 given)"),
        (lambda: velta.DctPlan("type2", 1).execute_into(output=np.zeros(1)), "missing required argument 'input'"),
        (lambda: velta.DctPlan("type2", 1).execute_into(np.zeros(1), np.zeros(1), None), "takes at most 2 positional arguments (3 given)"),
        (lambda: velta.DctPlan("type2", 1)(), "missing required argument 'input'"),
        (lambda: velta.DctPlan("type2", 1)(np.zeros(1), out=None), "unexpected keyword argument 'out'"),
        (lambda: velta.DctPlan2D(velta.DctPlan("type2", 1)), "missing required argument 'height_plan'"),
        (lambda: velta.DctPlan2D(velta.DctPlan("type2", 1), velta.DctPlan("type2", 1)).execute(), "missing required argument 'data'"),
    ],
)
def test_interpreter_style_argument_errors(call, fragment):
    with pytest.raises(TypeError, match=re.escape(fragment)) as info:
        call()
    assert note_of(info) == []


def test_every_parameter_by_keyword():
    data = np.array([2.0])
    assert velta.dct(data=data, kind="type2", dtype="f32", scaling="none").tolist() == [2.0]
    plan = velta.DctPlan(scaling="none", dtype="f64", length=1, kind="type2")
    assert plan.execute(data=data) is None
    assert plan.execute_into(output=np.zeros(1), input=data).tolist() == [2.0]
    assert plan(input=data, output=None).tolist() == [2.0]
    plan2d = velta.DctPlan2D(height_plan=plan, width_plan=plan)
    assert plan2d.execute(data=data) is None
