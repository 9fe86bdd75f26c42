/*
 * Implements the module function dct(data, kind, dtype, scaling). The entry unpacks the fastcall
 * arguments, parses the three texts and converts data with astype to the requested precision.
 * transform_one_shot then checks for a contiguous 1-D array and dispatches. MDCT/IMDCT run out of
 * place through transform_resizing into a new array of another length. Every other kind runs in
 * place in a result array that nobody else sees. Each transform runs without the interpreter lock,
 * and library errors become raised exceptions.
 */
#include "one_shot.hpp"

#include <algorithm>

#include "arguments.hpp"
#include "arrays.hpp"
#include "executors.hpp"
#include "memory.hpp"
#include "util.hpp"

namespace velta::python {
namespace {

constexpr const char* dct_doc =
    "dct(data, kind=\"type2\", dtype=\"f64\", scaling=\"none\")\n--\n\n"
    "One-shot DCT / DST / MDCT / IMDCT.  Allocates a new output array.\n\n"
    "Parameters\n----------\n"
    "data : array-like (converted to numpy f64)\n"
    "kind : str\n"
    "    Transform type, e.g. ``\"type2\"``, ``\"dst4\"``, ``\"mdct\"``, ``\"imdct\"``\n"
    "    (default ``\"type2\"``).\n"
    "dtype : str\n"
    "    ``\"f32\"`` or ``\"f64\"`` (default ``\"f64\"``).\n"
    "scaling : str\n"
    "    ``\"none\"``, ``\"scale\"``, or ``\"ortho\"`` (default ``\"none\"``).\n"
    "    Ignored for ``\"mdct\"`` and ``\"imdct\"``.\n\n"
    "Returns\n-------\n"
    "numpy.ndarray  (copy, same dtype as requested)";

constexpr Parameters<4> dct_parameters{"dct", {"data", "kind", "dtype", "scaling"}, 1};

// The MDCT and IMDCT of N coefficients change the length: run out of place
// from a private copy of the input (the converted array itself when nobody
// else sees it) into a new result array of `output_length` zeros. Both
// arrays are made before the plan, which claims its memory beside them: a
// plan that cannot have it is refused before it is built.
template <class T>
PyObject* transform_resizing(PyObject* converted, std::span<const T> input, CanonicalKind kind, std::size_t n,
                             std::size_t output_length) {
    Table<T> input_copy;
    // When astype returned a fresh array, nobody else can reach it, so it is read directly;
    // otherwise the input is copied into a table and `input` is repointed at that copy before the
    // lock is let go.
    if (!is_unshared_array(converted)) {
        auto copy = try_allocate_table<T>(input.size());
        if (!copy) return raise_dct_error(copy.error());
        input_copy = std::move(*copy);
        std::copy(input.begin(), input.end(), input_copy.begin());
        input = input_copy;
    }
    Ref result(new_zeroed_array<T>(output_length));
    if (!result) return nullptr;
    // Scaling::None is passed because these families ignore scaling.
    const auto executor = build_executor<T>(kind, n, Scaling::None);
    if (!executor) return nullptr;
    // Not checked: a freshly made array of T is contiguous.
    const std::span<T> output = *contiguous_data<T>(result.get());
    const Status status = run_detached([&] { return (*executor)->execute_out_of_place(input, output); });
    if (!status) return raise_dct_error(status.error());
    return result.release();
}

template <class T>
PyObject* transform_one_shot(Ref converted, CanonicalKind kind, Scaling scaling) {
    if (!array_1d_length<T>(converted.get()))
        return raise(PyExc_ValueError, std::string("Could not interpret data as 1-D ") + element_name<T>() + " array");
    const auto input = contiguous_data<T>(converted.get());
    if (!input) return raise(PyExc_TypeError, "The given array is not contiguous or is misaligned.");
    const std::size_t length = input->size();

    if (kind.family == CanonicalKind::Family::Mdct) {
        // Example: 512 samples give n = 256 coefficients and a 256-long result; an odd length such
        // as 511 is refused before anything is allocated.
        if (length % 2 != 0) return raise(PyExc_ValueError, "MDCT input length must be even");
        return transform_resizing<T>(converted.get(), *input, kind, length / 2, length / 2);
    }
    if (kind.family == CanonicalKind::Family::Imdct) {
        // Example: 256 coefficients give 512 outputs. If length * 2 overflows size_t, MemoryError
        // is raised, because no such array could be made.
        const auto output_length = checked_mul(length, 2);
        if (!output_length) return PyErr_NoMemory();
        return transform_resizing<T>(converted.get(), *input, kind, length, *output_length);
    }

    // The result array is the working copy: nobody else sees it until it is
    // returned. astype's fresh copy is one already; any other gets copied.
    Ref result;
    // The converted array itself becomes the result, and `converted` is left empty by the move.
    if (is_unshared_array(converted.get())) {
        result = std::move(converted);
    } else {
        result = Ref(new_uninitialised_array<T>(length));
        if (!result) return nullptr;
        std::copy(input->begin(), input->end(), contiguous_data<T>(result.get())->begin());
    }
    const std::span<T> data = *contiguous_data<T>(result.get());
    const auto executor = build_executor<T>(kind, length, scaling);
    if (!executor) return nullptr;
    // In place: `data` is both input and output, so the returned array holds the transform.
    const Status status = run_detached([&] { return (*executor)->execute(data); });
    if (!status) return raise_dct_error(status.error());
    return result.release();
}

PyObject* dct(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* keyword_names) {
    return guarded([&]() -> PyObject* {
        const auto arguments =
            unpack_fastcall(dct_parameters, args, static_cast<std::size_t>(PyVectorcall_NARGS(nargs)), keyword_names);
        if (!arguments) return nullptr;
        const auto [data, kind_object, dtype_object, scaling_object] = *arguments;
        // Defaults for omitted arguments; text_argument sets an exception and returns nullopt for
        // a value that is not text, which ends the call.
        std::optional<std::string_view> kind_text = "type2";
        std::optional<std::string_view> dtype_text = "f64";
        std::optional<std::string_view> scaling_text = "none";
        if (kind_object && !(kind_text = text_argument(kind_object, "kind"))) return nullptr;
        if (dtype_object && !(dtype_text = text_argument(dtype_object, "dtype"))) return nullptr;
        if (scaling_object && !(scaling_text = text_argument(scaling_object, "scaling"))) return nullptr;

        const auto kind = parse_kind(*kind_text);
        if (!kind) return nullptr;
        const auto scaling = parse_scaling(*scaling_text);
        if (!scaling) return nullptr;
        // parse_dtype raises nothing, so the message is made here. Unlike kind and scaling, dtype
        // is not lowercased, so "F64" is refused.
        const auto precision = parse_dtype(*dtype_text);
        if (!precision) return raise(PyExc_ValueError, "Unknown dtype '" + std::string(*dtype_text) + "'");

        Ref converted(call_astype(data, *precision));
        if (!converted) return nullptr;
        // Single selects float; Double selects double.
        if (*precision == Precision::Single) return transform_one_shot<float>(std::move(converted), *kind, *scaling);
        return transform_one_shot<double>(std::move(converted), *kind, *scaling);
    });
}

}  // namespace

// dct has the fastcall-with-keywords signature; the METH_FASTCALL | METH_KEYWORDS flags make the
// interpreter call it that way despite the PyCFunction type of the slot.
PyMethodDef dct_function = {
    "dct",
    reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(dct)),
    METH_FASTCALL | METH_KEYWORDS,
    dct_doc,
};

}  // namespace velta::python
