"""The module's face: names, texts, and the properties of its classes."""

import gc
import inspect

import numpy as np
import pytest

import velta
from conftest import matrix

MODULE_TEXT = (
    "velta \u2014 fast DCT/DST types I\u2013VIII, MDCT, and IMDCT for Python\n\n"
    "Quick start\n-----------\n"
    ">>> import numpy as np, velta\n"
    ">>> x = np.random.randn(256)\n\n"
    "One-shot (convenient, builds the plan on every call):\n"
    ">>> y = velta.dct(x, kind='type2')\n\n"
    "Reusable plan (build once, call many times \u2014 prefer this in loops):\n"
    ">>> plan = velta.DctPlan('type2', 256)\n"
    ">>> out  = np.empty(256)\n"
    ">>> plan.execute_into(x, out)\n\n"
    "2-D (image processing):\n"
    ">>> wp = velta.DctPlan('type2', 512)\n"
    ">>> hp = velta.DctPlan('type2', 512)\n"
    ">>> plan2d = velta.DctPlan2D(wp, hp)\n"
    ">>> img_flat = img.ravel().astype('float64')\n"
    ">>> plan2d.execute(img_flat)"
)

DCT_TEXT = (
    "One-shot DCT / DST / MDCT / IMDCT.  Allocates a new output array.\n\n"
    "Parameters\n----------\n"
    "data : array-like (converted to numpy f64)\n"
    "kind : str\n"
    '    Transform type, e.g. ``"type2"``, ``"dst4"``, ``"mdct"``, ``"imdct"``\n'
    '    (default ``"type2"``).\n'
    "dtype : str\n"
    '    ``"f32"`` or ``"f64"`` (default ``"f64"``).\n'
    "scaling : str\n"
    '    ``"none"``, ``"scale"``, or ``"ortho"`` (default ``"none"``).\n'
    '    Ignored for ``"mdct"`` and ``"imdct"``.\n\n'
    "Returns\n-------\n"
    "numpy.ndarray  (copy, same dtype as requested)"
)

PLAN_TEXT_HEAD = (
    "A pre-planned DCT / DST / MDCT / IMDCT executor.\n\n"
    "Create once, call ``execute`` / ``execute_into`` many times.\n"
)
PLAN_TEXT_TAIL = (
    "\n\nParameters\n----------\n"
    "kind : str\n"
    '    Transform family and type, e.g. ``"type2"``, ``"dst4"``, ``"dct8"``,\n'
    '    ``"mdct"``, ``"imdct"``.\n'
    "    MDCT / IMDCT require an even *length* and ignore *scaling*.\n"
    "length : int\n"
    "    Number of points.\n"
    "dtype : str, optional\n"
    '    ``"f32"`` or ``"f64"`` (default ``"f64"``).\n'
    "scaling : str, optional\n"
    "    Normalization applied after the raw transform:\n\n"
    '    * ``"none"``  \u2013 un-normalized textbook output (default).\n'
    '    * ``"scale"`` \u2013 multiply every element by ``sqrt(2 / length)``.\n'
    '    * ``"ortho"`` \u2013 per-type orthonormal scaling; a forward/inverse pair\n'
    "      at the same length round-trips to the identity.\n\n"
    '    Ignored for ``"mdct"`` and ``"imdct"``.'
)

EXECUTE_TEXT = (
    "Execute the transform **in-place**.\n\n"
    "Parameters\n----------\n"
    "data : numpy.ndarray\n"
    "    1-D contiguous array of matching dtype and length.\n"
    "    Modified in-place.\n\n"
    "Returns\n-------\n"
    "None"
)

EXECUTE_INTO_TEXT = (
    "Execute the transform into `output`.\n\n"
    "Parameters\n----------\n"
    "input : numpy.ndarray\n"
    "    Read-only source array.\n"
    "output : numpy.ndarray, optional\n"
    "    Pre-allocated destination. If omitted, a new array is allocated\n"
    "    and returned. If provided, it is filled in-place and returned.\n\n"
    "Returns\n-------\n"
    "numpy.ndarray\n"
    "    The output array (either the one passed in, or a newly allocated one)."
)

PLAN2D_TEXT = (
    "A pre-planned 2-D DCT executor.\n\n"
    "Applies the 1-D transform row-wise (width) then column-wise (height)\n"
    "with an intermediate transpose. For performance, the final transpose\n"
    "is omitted, so the output layout differs from the input:\n\n"
    "* **Input:**  row-major, W\u00d7H (width columns, height rows)\n"
    "* **Output:** row-major, H\u00d7W (height columns, width rows) \u2014 transposed\n\n"
    "For a lossless round-trip, construct the inverse plan with width and\n"
    "height swapped: ``DctPlan2D(height_plan, width_plan)``.\n\n"
    "Do **not** pass the output to code that assumes W\u00d7H layout without\n"
    "first transposing it manually (e.g. ``arr.reshape(height, width).T``\n"
    "in NumPy)."
)

PLAN2D_EXECUTE_TEXT = (
    "Execute the 2-D transform **in-place** on a flat row-major array.\n\n"
    "Parameters\n----------\n"
    "data : numpy.ndarray\n"
    "    1-D array of length ``width * height``, row-major (C order)."
)


def test_public_names_in_order():
    assert velta.__all__ == ["DctPlan", "DctPlan2D", "dct"]
    assert all(hasattr(velta, name) for name in velta.__all__)


def test_module_text():
    assert velta.__doc__ == MODULE_TEXT


@pytest.mark.parametrize(
    "obj, signature, text",
    [
        (velta.dct, '(data, kind="type2", dtype="f64", scaling="none")', DCT_TEXT),
        (velta.DctPlan.execute, "($self, data)", EXECUTE_TEXT),
        (velta.DctPlan.execute_into, "($self, input, output=None)", EXECUTE_INTO_TEXT),
        (velta.DctPlan2D, "(width_plan, height_plan)", PLAN2D_TEXT),
        (velta.DctPlan2D.execute, "($self, data)", PLAN2D_EXECUTE_TEXT),
    ],
)
def test_texts_and_signatures(obj, signature, text):
    assert obj.__text_signature__ == signature
    assert obj.__doc__ == text


def test_plan_class_text_and_signature():
    assert velta.DctPlan.__text_signature__ == '(kind, length, dtype="f64", scaling="none")'
    doc = velta.DctPlan.__doc__
    assert doc.startswith(PLAN_TEXT_HEAD) and doc.endswith(PLAN_TEXT_TAIL)
    thread_line = doc[len(PLAN_TEXT_HEAD) : -len(PLAN_TEXT_TAIL)]
    assert "\n" not in thread_line and "thread" in thread_line.lower()


def test_signatures_usable_by_inspect():
    assert list(inspect.signature(velta.dct).parameters) == ["data", "kind", "dtype", "scaling"]
    assert inspect.signature(velta.DctPlan).parameters["dtype"].default == "f64"
    assert list(inspect.signature(velta.DctPlan2D).parameters) == ["width_plan", "height_plan"]


@pytest.mark.parametrize(
    "name, text",
    [
        ("length", "Return the transform length this plan was built for."),
        ("kind", 'Transform kind string (e.g. ``"type2"`` or ``"mdct"``).'),
        ("dtype", 'Floating-point precision (``"f32"`` or ``"f64"``).'),
        ("scaling", 'Normalization mode this plan was built with (``"none"``, ``"scale"``,\nor ``"ortho"``).'),
    ],
)
def test_plan_attribute_texts(name, text):
    assert getattr(velta.DctPlan, name).__doc__ == text


@pytest.mark.parametrize("cls", [velta.DctPlan, velta.DctPlan2D])
def test_class_properties(cls):
    assert cls.__module__ == "builtins"
    assert cls.__qualname__ == cls.__name__
    with pytest.raises(TypeError):
        type("Derived", (cls,), {})
    with pytest.raises(TypeError):
        cls.extra = 1


def _instances():
    plan = velta.DctPlan("type2", 1)
    return [plan, velta.DctPlan2D(plan, plan)]


@pytest.mark.parametrize("instance", _instances(), ids=["DctPlan", "DctPlan2D"])
def test_instances_are_closed(instance):
    assert not hasattr(instance, "__dict__")
    with pytest.raises(AttributeError):
        instance.extra = 1
    for name in ("dtype",) + (("length", "kind", "scaling") if isinstance(instance, velta.DctPlan) else ("width", "height")):
        with pytest.raises(AttributeError):
            setattr(instance, name, getattr(instance, name))


def test_dct_is_bound_to_the_module():
    assert velta.dct.__module__ == "velta"
    assert velta.dct.__name__ == "dct"


def test_internal_failure_class_is_not_public():
    assert not any(isinstance(value, type) and issubclass(value, BaseException) for value in vars(velta).values())


def test_a_2d_plan_outlives_its_plans():
    # The 1-D plans die at once; the 2-D plan must keep their executors alive by
    # itself. New plans of the same shapes would take the memory of executors
    # freed too early, and their other scalings would show in the result.
    plan2d = velta.DctPlan2D(velta.DctPlan("dst2", 8, "f64", "ortho"), velta.DctPlan("dst2", 6, "f64"))
    gc.collect()
    others = [velta.DctPlan("dst2", n, "f64", scaling) for n in (8, 6) for scaling in ("scale", "none", "ortho")]
    image = np.arange(48.0).reshape(6, 8) / 7 - 3
    data = image.ravel().copy()
    plan2d.execute(data)
    expected = matrix("dst2", 8, "ortho") @ image.T.astype(np.longdouble) @ matrix("dst2", 6, "none").T
    assert np.allclose(data.reshape(8, 6), expected, rtol=0, atol=1e-12)
    del others  # held until the 2-D plan has run
