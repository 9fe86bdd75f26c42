/*
 * Defines the DctPlan Python class. Construction parses kind, length, dtype and scaling, builds an
 * executor of the chosen precision, and stores it with the expected input and output lengths in a
 * PlanRecord placed inside the object. execute runs the transform in place and is refused for MDCT
 * and IMDCT plans. execute_into and calling the object run it from an input array into a given or
 * newly allocated output. Each array is checked for rank, element type, length, contiguity and,
 * when written, writeability before the executor sees it.
 */
#include "dct_plan.hpp"

#include <cstdint>
#include <mutex>

#include "arguments.hpp"
#include "arrays.hpp"
#include "memory.hpp"
#include "util.hpp"

namespace velta::python {
namespace {

constexpr const char* class_doc =
    "DctPlan(kind, length, dtype=\"f64\", scaling=\"none\")\n--\n\n"
    "A pre-planned DCT / DST / MDCT / IMDCT executor.\n\n"
    "Create once, call ``execute`` / ``execute_into`` many times.\n"
    "Thread-safe: the inner executor is a shared, immutable handle, so several threads may run one plan at once."
    "\n\nParameters\n----------\n"
    "kind : str\n"
    "    Transform family and type, e.g. ``\"type2\"``, ``\"dst4\"``, ``\"dct8\"``,\n"
    "    ``\"mdct\"``, ``\"imdct\"``.\n"
    "    MDCT / IMDCT require an even *length* and ignore *scaling*.\n"
    "length : int\n"
    "    Number of points.\n"
    "dtype : str, optional\n"
    "    ``\"f32\"`` or ``\"f64\"`` (default ``\"f64\"``).\n"
    "scaling : str, optional\n"
    "    Normalization applied after the raw transform:\n\n"
    "    * ``\"none\"``  \u2013 un-normalized textbook output (default).\n"
    "    * ``\"scale\"`` \u2013 multiply every element by ``sqrt(2 / length)``.\n"
    "    * ``\"ortho\"`` \u2013 per-type orthonormal scaling; a forward/inverse pair\n"
    "      at the same length round-trips to the identity.\n\n"
    "    Ignored for ``\"mdct\"`` and ``\"imdct\"``.";

constexpr const char* execute_doc =
    "execute($self, data)\n--\n\n"
    "Execute the transform **in-place**.\n\n"
    "Parameters\n----------\n"
    "data : numpy.ndarray\n"
    "    1-D contiguous array of matching dtype and length.\n"
    "    Modified in-place.\n\n"
    "Returns\n-------\n"
    "None";

constexpr const char* execute_into_doc =
    "execute_into($self, input, output=None)\n--\n\n"
    "Execute the transform into `output`.\n\n"
    "Parameters\n----------\n"
    "input : numpy.ndarray\n"
    "    Read-only source array.\n"
    "output : numpy.ndarray, optional\n"
    "    Pre-allocated destination. If omitted, a new array is allocated\n"
    "    and returned. If provided, it is filled in-place and returned.\n\n"
    "Returns\n-------\n"
    "numpy.ndarray\n"
    "    The output array (either the one passed in, or a newly allocated one).";

constexpr Parameters<4> new_parameters{"DctPlan", {"kind", "length", "dtype", "scaling"}, 2};
constexpr Parameters<1> execute_parameters{"execute", {"data"}, 1};
constexpr Parameters<2> execute_into_parameters{"execute_into", {"input", "output"}, 1};
constexpr Parameters<2> call_parameters{"__call__", {"input", "output"}, 1};

// The cast assumes self is a DctPlan. The type lacks Py_TPFLAGS_BASETYPE, so no subclass with
// another layout can reach these slots.
const PlanRecord& record_of(PyObject* self) { return reinterpret_cast<PlanObject*>(self)->record; }

std::string number(std::size_t value) { return std::to_string(value); }

// Half-open byte ranges overlap when each starts before the other ends. Example: 16 bytes at 100
// and 16 bytes at 108 give 100 < 124 and 108 < 116, so they overlap; starting at 116 instead, 116
// < 116 fails and they do not.
bool ranges_overlap(const void* a, std::size_t a_bytes, const void* b, std::size_t b_bytes) {
    const auto a_start = reinterpret_cast<std::uintptr_t>(a);
    const auto b_start = reinterpret_cast<std::uintptr_t>(b);
    return a_start < b_start + b_bytes && b_start < a_start + a_bytes;
}

PyObject* plan_new(PyTypeObject* type, PyObject* args, PyObject* keywords) {
    return guarded([&]() -> PyObject* {
        const auto arguments = unpack_tuple(new_parameters, args, keywords);
        if (!arguments) return nullptr;
        const auto [kind_object, length_object, dtype_object, scaling_object] = *arguments;
        // Every argument is converted before any is parsed.
        const auto kind_text = text_argument(kind_object, "kind");
        if (!kind_text) return nullptr;
        const auto length = length_argument(length_object, "length");
        if (!length) return nullptr;
        // Defaults for an omitted dtype or scaling, which arrive here as null objects.
        std::optional<std::string_view> dtype_text = "f64";
        std::optional<std::string_view> scaling_text = "none";
        if (dtype_object && !(dtype_text = text_argument(dtype_object, "dtype"))) return nullptr;
        if (scaling_object && !(scaling_text = text_argument(scaling_object, "scaling"))) return nullptr;

        // parse_kind and parse_scaling raise on bad text themselves, while parse_dtype does not,
        // so its message is raised here. A bad kind is therefore reported before a bad scaling,
        // and both before a bad dtype.
        const auto kind = parse_kind(*kind_text);
        if (!kind) return nullptr;
        const auto scaling = parse_scaling(*scaling_text);
        if (!scaling) return nullptr;
        const auto precision = parse_dtype(*dtype_text);
        if (!precision)
            return raise(PyExc_ValueError, "Unknown dtype '" + std::string(*dtype_text) + "'. Use 'f32' or 'f64'.");
        // A failed build leaves its exception set, so nullptr is passed straight on.
        auto executor = build_executor(*precision, *kind, *length, *scaling);
        if (!executor) return nullptr;

        std::size_t input_length = *length;
        std::size_t output_length = *length;
        // MDCT reads 2N samples and writes N coefficients; IMDCT reads N and writes 2N. Example:
        // mdct with length 256 gives input_length 512 and output_length 256, and imdct gives 256
        // and 512.
        if (kind->changes_length()) {
            // Doubling is checked, so a huge length raises a size error instead of wrapping.
            const auto doubled = checked_mul(*length, 2);
            if (!doubled) return raise_dct_error(DctError::size_overflow(*length, 2));
            (kind->family == CanonicalKind::Family::Mdct ? input_length : output_length) = *doubled;
        }
        PlanRecord record{std::move(*executor), *length,           input_length,
                          output_length,        !kind->changes_length(), std::string(*kind_text),
                          std::string(*dtype_text), std::string(*scaling_text)};

        // tp_alloc gives zeroed storage without running C++ constructors, so the record is
        // placement-constructed into it. If allocation fails, the local record is destroyed
        // normally.
        PyObject* self = type->tp_alloc(type, 0);
        if (!self) return nullptr;
        new (&reinterpret_cast<PlanObject*>(self)->record) PlanRecord(std::move(record));
        return self;
    });
}

void plan_dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    // The record was placement-constructed, so its destructor runs explicitly before the memory is
    // returned.
    reinterpret_cast<PlanObject*>(self)->record.~PlanRecord();
    type->tp_free(self);
    // Instances of a heap type hold a reference to it. The type was read before tp_free because
    // self is gone afterwards.
    Py_DECREF(type);
}

PyObject* plan_repr(PyObject* self) {
    return guarded([&]() -> PyObject* {
        const PlanRecord& plan = record_of(self);
        // repr shows the texts exactly as the caller gave them, not their parsed values.
        return to_str("DctPlan(kind='" + plan.kind + "', length=" + number(plan.length) + ", dtype='" + plan.dtype +
                      "', scaling='" + plan.scaling + "')");
    });
}

template <class T>
PyObject* execute_typed(const PlanRecord& plan, const ExecutorHandle<T>& executor, PyObject* data) {
    // Checks run in order: rank and element type, then length, contiguity and writeability, so the
    // first failing check decides the message.
    const auto length = array_1d_length<T>(data);
    if (!length) return raise(PyExc_ValueError, std::string("Expected a 1-D ") + element_name<T>() + " numpy array");
    if (*length != plan.length)
        return raise(PyExc_ValueError,
                     "Plan was built for length " + number(plan.length) + ", got array of length " + number(*length));
    const auto memory = contiguous_data<T>(data);
    if (!memory) return raise(PyExc_RuntimeError, "Array must be C-contiguous");
    if (!is_writeable(data)) return raise(PyExc_ValueError, "Array must be writeable");
    // The executor transforms the span's memory directly, so the array's contents change in place.
    if (const Status status = executor->execute(*memory); !status) return raise_dct_error(status.error());
    Py_RETURN_NONE;
}

PyObject* plan_execute(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* keyword_names) {
    return guarded([&]() -> PyObject* {
        const auto arguments = unpack_fastcall(execute_parameters, args,
                                               static_cast<std::size_t>(PyVectorcall_NARGS(nargs)), keyword_names);
        if (!arguments) return nullptr;
        const PlanRecord& plan = record_of(self);
        // MDCT and IMDCT plans read and write different lengths, so they cannot overwrite their
        // input.
        if (!plan.in_place) {
            return raise(PyExc_ValueError, "'" + plan.kind +
                                               "' cannot be executed in-place (input and output sizes differ)."
                                               "                  Use execute_into(input, output) instead.");
        }
        // std::visit picks the float or double executor held in the variant, and execute_typed
        // checks the array against that element type.
        return std::visit([&](const auto& executor) { return execute_typed(plan, executor, (*arguments)[0]); },
                          plan.executor);
    });
}

template <class T>
PyObject* execute_into_typed(const PlanRecord& plan, const ExecutorHandle<T>& executor, PyObject* input,
                             PyObject* output) {
    const auto input_length = array_1d_length<T>(input);
    if (!input_length)
        return raise(PyExc_ValueError, std::string("Expected a 1-D ") + element_name<T>() + " numpy array for input");
    if (*input_length != plan.input_length)
        return raise(PyExc_ValueError,
                     "Plan expects input length " + number(plan.input_length) + ", got " + number(*input_length));
    const auto source = contiguous_data<T>(input);
    if (!source) return raise(PyExc_RuntimeError, "Input must be C-contiguous");

    // With no output given, a zero-filled array of output_length is made. A fresh C-ordered array
    // passes contiguous_data, so the span is dereferenced without a check.
    if (!output) {
        Ref result(new_zeroed_array<T>(plan.output_length));
        if (!result) return nullptr;
        const Status status = executor->execute_out_of_place(*source, *contiguous_data<T>(result.get()));
        if (!status) return raise_dct_error(status.error());
        // Ownership of the new array moves to the caller. On an earlier failure, Ref drops it.
        return result.release();
    }

    const auto output_length = array_1d_length<T>(output);
    if (!output_length)
        return raise(PyExc_ValueError, std::string("Expected a 1-D ") + element_name<T>() + " numpy array for output");
    if (*output_length != plan.output_length)
        return raise(PyExc_ValueError,
                     "Plan expects output length " + number(plan.output_length) + ", got " + number(*output_length));
    const auto destination = contiguous_data<T>(output);
    if (!destination) return raise(PyExc_RuntimeError, "Output must be C-contiguous");
    if (!is_writeable(output)) return raise(PyExc_ValueError, "Output must be writeable");

    Status status;
    // Overlap arises when input and output share memory, for example when one array is passed as
    // both to a same-length plan. The input is then copied first.
    if (ranges_overlap(source->data(), source->size_bytes(), destination->data(), destination->size_bytes())) {
        // The executors read an input that stays put while they write.
        const Table<T> input_copy(source->begin(), source->end());
        status = executor->execute_out_of_place(input_copy, *destination);
    } else {
        status = executor->execute_out_of_place(*source, *destination);
    }
    if (!status) return raise_dct_error(status.error());
    // Returns the caller's own output array with a new reference, since a method result must be
    // owned.
    return Py_NewRef(output);
}

PyObject* execute_into(PyObject* self, PyObject* input, PyObject* output) {
    const PlanRecord& plan = record_of(self);
    // None and an omitted output both lead to a newly allocated result.
    if (output == Py_None) output = nullptr;
    return std::visit([&](const auto& executor) { return execute_into_typed(plan, executor, input, output); },
                      plan.executor);
}

PyObject* plan_execute_into(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* keyword_names) {
    return guarded([&]() -> PyObject* {
        const auto arguments = unpack_fastcall(execute_into_parameters, args,
                                               static_cast<std::size_t>(PyVectorcall_NARGS(nargs)), keyword_names);
        if (!arguments) return nullptr;
        return execute_into(self, (*arguments)[0], (*arguments)[1]);
    });
}

PyObject* plan_call(PyObject* self, PyObject* args, PyObject* keywords) {
    return guarded([&]() -> PyObject* {
        // tp_call passes a tuple and a dict instead of a vector, hence unpack_tuple; the work is
        // then the same as execute_into.
        const auto arguments = unpack_tuple(call_parameters, args, keywords);
        if (!arguments) return nullptr;
        return execute_into(self, (*arguments)[0], (*arguments)[1]);
    });
}

PyObject* get_length(PyObject* self, void*) { return PyLong_FromSize_t(record_of(self).length); }
PyObject* get_kind(PyObject* self, void*) {
    return guarded([&] { return to_str(record_of(self).kind); });
}
PyObject* get_dtype(PyObject* self, void*) {
    return guarded([&] { return to_str(record_of(self).dtype); });
}
PyObject* get_scaling(PyObject* self, void*) {
    return guarded([&] { return to_str(record_of(self).scaling); });
}

// Fast-call methods have a different signature from PyCFunction. The flags tell CPython how to
// call them, and the detour through void(*)() converts the pointer type.
PyMethodDef methods[] = {
    {"execute", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(plan_execute)),
     METH_FASTCALL | METH_KEYWORDS, execute_doc},
    {"execute_into", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(plan_execute_into)),
     METH_FASTCALL | METH_KEYWORDS, execute_into_doc},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef getters[] = {
    {"length", get_length, nullptr, "Return the transform length this plan was built for.", nullptr},
    {"kind", get_kind, nullptr, "Transform kind string (e.g. ``\"type2\"`` or ``\"mdct\"``).", nullptr},
    {"dtype", get_dtype, nullptr, "Floating-point precision (``\"f32\"`` or ``\"f64\"``).", nullptr},
    {"scaling", get_scaling, nullptr,
     "Normalization mode this plan was built with (``\"none\"``, ``\"scale\"``,\nor ``\"ortho\"``).", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_new, reinterpret_cast<void*>(plan_new)},
    {Py_tp_dealloc, reinterpret_cast<void*>(plan_dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(plan_repr)},
    {Py_tp_call, reinterpret_cast<void*>(plan_call)},
    {Py_tp_methods, methods},
    {Py_tp_getset, getters},
    {Py_tp_doc, const_cast<char*>(class_doc)},
    {0, nullptr},
};

// IMMUTABLETYPE forbids setting attributes on the class, and the missing BASETYPE flag forbids
// subclassing. The builtins prefix makes __module__ report builtins.
PyType_Spec spec = {
    "builtins.DctPlan",
    sizeof(PlanObject),
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE,
    slots,
};

}  // namespace

// The first successful call creates the type. A failed creation leaves it null with an exception
// set, so a later call tries again.
PyTypeObject* plan_type_object() {
    static PyTypeObject* type = nullptr;
    static std::mutex mutex;
    return type_from_spec_once(type, mutex, spec);
}

}  // namespace velta::python
