#include "dct_plan_2d.hpp"

#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "arguments.hpp"
#include "arrays.hpp"
#include "dct_plan.hpp"
#include "executors.hpp"

namespace velta::python {
namespace {

constexpr const char* class_doc =
    "DctPlan2D(width_plan, height_plan)\n--\n\n"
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
    "in NumPy).";

constexpr const char* execute_doc =
    "execute($self, data)\n--\n\n"
    "Execute the 2-D transform **in-place** on a flat row-major array.\n\n"
    "Parameters\n----------\n"
    "data : numpy.ndarray\n"
    "    1-D array of length ``width * height``, row-major (C order).";

constexpr Parameters<2> new_parameters{"DctPlan2D", {"width_plan", "height_plan"}, 2};
constexpr Parameters<1> execute_parameters{"execute", {"data"}, 1};

// The two plans of a 2-D plan of which one is an MDCT or IMDCT, which cannot
// map an image onto itself: every call fails (see refusal).
struct FramePlans {
    PlanExecutor rows;
    PlanExecutor columns;
    bool rows_map_frames;  // the width plan is the MDCT or IMDCT
};

struct Plan2DRecord {
    Plan2DExecutor executor;
    std::string dtype;  // the width plan's text, exactly as its caller passed it
    std::size_t width;
    std::size_t height;
    std::optional<FramePlans> frame_plans;
};

struct Plan2DObject {
    PyObject_HEAD
    Plan2DRecord record;
};

const Plan2DRecord& record_of(PyObject* self) { return reinterpret_cast<Plan2DObject*>(self)->record; }

template <class T>
std::optional<Plan2DExecutor> build_two_dims(const ExecutorHandle<T>& rows, const ExecutorHandle<T>& columns) {
    auto built = TwoDims<T>::create(rows, columns);
    if (!built) {
        raise_dct_error(built.error());
        return std::nullopt;
    }
    return Plan2DExecutor(std::move(*built));
}

// Both plans have the same dtype text, hence the same precision.
std::optional<Plan2DExecutor> build_two_dims(const PlanExecutor& rows, const PlanExecutor& columns) {
    return std::visit(
        [](const auto& row_executor, const auto& column_executor) -> std::optional<Plan2DExecutor> {
            if constexpr (std::is_same_v<decltype(row_executor), decltype(column_executor)>) {
                return build_two_dims(row_executor, column_executor);
            } else {
                throw InternalFailure("internal error: entered unreachable code: dtype mismatch already checked");
            }
        },
        rows, columns);
}

PyObject* plan2d_new(PyTypeObject* type, PyObject* args, PyObject* keywords) {
    return guarded([&]() -> PyObject* {
        const auto arguments = unpack_tuple(new_parameters, args, keywords);
        if (!arguments) return nullptr;
        PyTypeObject* plan_type = plan_type_object();
        if (!plan_type) return nullptr;
        const auto [width_object, height_object] = *arguments;
        if (!check_instance_argument(width_object, plan_type, "DctPlan", "width_plan")) return nullptr;
        if (!check_instance_argument(height_object, plan_type, "DctPlan", "height_plan")) return nullptr;
        const PlanRecord& width_plan = reinterpret_cast<PlanObject*>(width_object)->record;
        const PlanRecord& height_plan = reinterpret_cast<PlanObject*>(height_object)->record;

        if (width_plan.dtype != height_plan.dtype)
            return raise(PyExc_ValueError, "width_plan and height_plan must have the same dtype");
        auto executor = build_two_dims(width_plan.executor, height_plan.executor);
        if (!executor) return nullptr;
        std::optional<FramePlans> frame_plans;
        if (!width_plan.in_place || !height_plan.in_place)
            frame_plans = FramePlans{width_plan.executor, height_plan.executor, !width_plan.in_place};
        Plan2DRecord record{std::move(*executor), width_plan.dtype, width_plan.length, height_plan.length,
                            std::move(frame_plans)};

        PyObject* self = type->tp_alloc(type, 0);
        if (!self) return nullptr;
        new (&reinterpret_cast<Plan2DObject*>(self)->record) Plan2DRecord(std::move(record));
        return self;
    });
}

void plan2d_dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    reinterpret_cast<Plan2DObject*>(self)->record.~Plan2DRecord();
    type->tp_free(self);
    Py_DECREF(type);
}

PyObject* plan2d_repr(PyObject* self) {
    return guarded([&]() -> PyObject* {
        const Plan2DRecord& plan = record_of(self);
        return to_str("DctPlan2D(width=" + std::to_string(plan.width) + ", height=" + std::to_string(plan.height) +
                      ", dtype='" + plan.dtype + "')");
    });
}

// The error that a call of a 2-D plan over an MDCT or IMDCT plan returns,
// found as its executor meets it but without the scratch that executor
// would allocate first or a copy of the image: the row pass runs the width
// plan from the image into W H samples, whose sizes a frame executor checks
// (and refuses, N values being no frame) before anything else; it passes a
// width plan of another kind, and the column pass then runs the height plan
// in place, which a frame executor refuses whatever it is given. Nothing is
// written.
template <class T>
DctError refusal(const FramePlans& plans, std::span<T> image) {
    const Status status =
        plans.rows_map_frames
            ? std::get<ExecutorHandle<T>>(plans.rows)->execute_out_of_place_with_scratch(image, image, {})
            : std::get<ExecutorHandle<T>>(plans.columns)->execute_with_scratch({}, {});
    if (status) throw InternalFailure("internal error: an MDCT or IMDCT plan took an image as its frames");
    return status.error();
}

template <class T>
PyObject* execute_typed(const Plan2DRecord& plan, const Executor2DHandle<T>& executor, PyObject* data) {
    const auto length = array_1d_length<T>(data);
    if (!length) return raise(PyExc_ValueError, std::string("Expected a 1-D ") + element_name<T>() + " numpy array");
    // The 2-D executor exists, so the image size fits.
    const std::size_t image_length = plan.width * plan.height;
    if (*length != image_length)
        return raise(PyExc_ValueError, "Expected " + std::to_string(image_length) + " elements (" +
                                           std::to_string(plan.width) + "\u00d7" + std::to_string(plan.height) +
                                           "), got " + std::to_string(*length));
    const auto image = contiguous_data<T>(data);
    if (!image) return raise(PyExc_RuntimeError, "Array must be C-contiguous");
    if (!is_writeable(data)) return raise(PyExc_ValueError, "Array must be writeable");
    if (plan.frame_plans) return raise_dct_error(refusal<T>(*plan.frame_plans, *image));
    // Our own reference while the lock is released: an array that more than
    // its owner refers to cannot be resized away under the executor.
    const Ref keep_alive(Py_NewRef(data));
    if (const Status status = run_detached([&] { return executor->execute(*image); }); !status)
        return raise_dct_error(status.error());
    Py_RETURN_NONE;
}

PyObject* plan2d_execute(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* keyword_names) {
    return guarded([&]() -> PyObject* {
        const auto arguments = unpack_fastcall(execute_parameters, args,
                                               static_cast<std::size_t>(PyVectorcall_NARGS(nargs)), keyword_names);
        if (!arguments) return nullptr;
        const Plan2DRecord& plan = record_of(self);
        return std::visit([&](const auto& executor) { return execute_typed(plan, executor, (*arguments)[0]); },
                          plan.executor);
    });
}

PyObject* get_width(PyObject* self, void*) { return PyLong_FromSize_t(record_of(self).width); }
PyObject* get_height(PyObject* self, void*) { return PyLong_FromSize_t(record_of(self).height); }
PyObject* get_dtype(PyObject* self, void*) {
    return guarded([&] { return to_str(record_of(self).dtype); });
}

PyMethodDef methods[] = {
    {"execute", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(plan2d_execute)),
     METH_FASTCALL | METH_KEYWORDS, execute_doc},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef getters[] = {
    {"width", get_width, nullptr, nullptr, nullptr},
    {"height", get_height, nullptr, nullptr, nullptr},
    {"dtype", get_dtype, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_new, reinterpret_cast<void*>(plan2d_new)},
    {Py_tp_dealloc, reinterpret_cast<void*>(plan2d_dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(plan2d_repr)},
    {Py_tp_methods, methods},
    {Py_tp_getset, getters},
    {Py_tp_doc, const_cast<char*>(class_doc)},
    {0, nullptr},
};

PyType_Spec spec = {
    "builtins.DctPlan2D",
    sizeof(Plan2DObject),
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE,
    slots,
};

}  // namespace

PyTypeObject* plan2d_type_object() {
    static PyTypeObject* type = nullptr;
    static std::mutex mutex;
    return type_from_spec_once(type, mutex, spec);
}

}  // namespace velta::python
