// The module definition: its text, its exec step registering the public names
// in order, and the single exported initialisation symbol.
#include "dct_plan.hpp"
#include "dct_plan_2d.hpp"
#include "entry.hpp"
#include "one_shot.hpp"

namespace velta::python {
namespace {

constexpr const char* module_doc =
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
    ">>> plan2d.execute(img_flat)";

// Appends `name` to the module's __all__ (creating the list on first use),
// then binds it.
bool add_public(PyObject* module, const char* name, PyObject* object) {
    // Both lookups return borrowed references, so `all` is never released here; once the dict
    // holds the new list, `all` stays valid after `created` drops its own reference at the end of
    // the block.
    PyObject* namespace_dict = PyModule_GetDict(module);
    PyObject* all = PyDict_GetItemString(namespace_dict, "__all__");
    if (!all) {
        Ref created(PyList_New(0));
        if (!created || PyDict_SetItemString(namespace_dict, "__all__", created.get()) < 0) return false;
        all = created.get();
    }
    Ref name_object(PyUnicode_FromString(name));
    if (!name_object || PyList_Append(all, name_object.get()) < 0) return false;
    // PyModule_AddObjectRef takes a reference of its own, so the caller keeps its reference: the
    // borrowed type objects and the Ref-held function stay correctly counted.
    return PyModule_AddObjectRef(module, name, object) == 0;
}

// Registers DctPlan, DctPlan2D and dct in that order, which is also their order in __all__. The
// internal failure class is made first so that any later step can raise it. A -1 result with an
// exception set makes the import fail, and guarded turns any C++ exception into a Python one.
int module_exec(PyObject* module) {
    return guarded([&]() -> int {
        if (!PyModule_Check(module)) {
            PyErr_SetString(PyExc_TypeError, "velta's exec step expects a module object");
            return -1;
        }
        if (!ensure_internal_failure_class()) return -1;
        PyTypeObject* plan_type = plan_type_object();
        if (!plan_type || !add_public(module, "DctPlan", reinterpret_cast<PyObject*>(plan_type))) return -1;
        PyTypeObject* plan2d_type = plan2d_type_object();
        if (!plan2d_type || !add_public(module, "DctPlan2D", reinterpret_cast<PyObject*>(plan2d_type))) return -1;
        Ref module_name(PyModule_GetNameObject(module));
        if (!module_name) return -1;
        // The module becomes the function's self argument and its name object the function's
        // __module__.
        Ref function(PyCFunction_NewEx(&dct_function, module, module_name.get()));
        if (!function || !add_public(module, dct_function.ml_name, function.get())) return -1;
        return 0;
    });
}

// The array ends with the {0, nullptr} entry, which the interpreter reads as its end.
PyModuleDef_Slot module_slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(module_exec)},
#if PY_VERSION_HEX >= 0x030C0000
    // The classes are process-wide, so one interpreter only.
    {Py_mod_multiple_interpreters, Py_MOD_MULTIPLE_INTERPRETERS_NOT_SUPPORTED},
#endif
#if PY_VERSION_HEX >= 0x030D0000
    // Plans are immutable and executors thread-safe: no need for the GIL.
    {Py_mod_gil, Py_MOD_GIL_NOT_USED},
#endif
    {0, nullptr},
};

// A state size of 0: the module keeps no per-module state, since its classes are process-wide.
PyModuleDef module_definition = {
    PyModuleDef_HEAD_INIT,
    "velta",
    module_doc,
    0,
    nullptr,
    module_slots,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace
}  // namespace velta::python

// Multi-phase initialisation: PyModuleDef_Init only hands back the definition, and module_exec
// runs later when the import machinery has created the module object.
PyMODINIT_FUNC PyInit_velta() { return PyModuleDef_Init(&velta::python::module_definition); }
