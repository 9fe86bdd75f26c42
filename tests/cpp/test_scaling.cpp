// The scaling wrapper over executors that compute the long double reference
// sums, checked against the reference scaled and the textbook orthonormal forms.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "identity.hpp"
#include "planners.hpp"
#include "reference.hpp"
#include "scaling.hpp"
#include "test_executors.hpp"

namespace {

using velta::DctError;
using velta::ExecutorHandle;
using velta::Scaling;
using velta::TransformType;
using velta::wrap_scaling;
using velta::reference::Real;
namespace ref = velta::reference;
using namespace velta::testing;

template <class T>
class ScalingTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(ScalingTest, Precisions);

// Scale multiplies every output by sqrt(2/N) for every kind, DCT-I included.
TYPED_TEST(ScalingTest, ScaleAllKinds) {
    using T = TypeParam;
    for (TransformType kind : all_kinds) {
        for (std::size_t n = 1; n <= 9; ++n) {
            SCOPED_TRACE(testing::Message() << kind_name(kind) << " N=" << n);
            if (n < min_length(kind)) continue;
            const auto executor = scaled_reference_executor<T>(kind, n, Scaling::Scale);
            const auto input = signal<T>(n);
            auto expected = ref::unscaled(kind, std::span<const T>(input));
            for (Real& value : expected) value *= std::sqrt(Real(2) / n);
            std::vector<T> out(n);
            ASSERT_TRUE(executor->execute_out_of_place(input, out));
            EXPECT_LE(ref::relative_rms_error(std::span<const T>(out), expected), tolerance<T>());
            auto data = input;
            ASSERT_TRUE(executor->execute(data));
            EXPECT_EQ(data, out) << "in place equals out of place";
        }
    }
}

// Ortho gives the textbook orthonormal form of each kind, and the outputs for
// the N unit vectors (one batch of N blocks) form an orthonormal set.
TYPED_TEST(ScalingTest, OrthoAllKindsOrthonormal) {
    using T = TypeParam;
    for (TransformType kind : all_kinds) {
        for (std::size_t n = min_length(kind); n <= 9; ++n) {
            SCOPED_TRACE(testing::Message() << kind_name(kind) << " N=" << n);
            const auto executor = scaled_reference_executor<T>(kind, n, Scaling::Ortho);
            const auto input = signal<T>(n, 1);
            std::vector<T> out(n);
            ASSERT_TRUE(executor->execute_out_of_place(input, out));
            EXPECT_LE(ref::relative_rms_error(std::span<const T>(out), ref::orthonormal(kind, std::span<const T>(input))),
                      tolerance<T>());

            std::vector<T> units(n * n, T(0));
            for (std::size_t j = 0; j < n; ++j) units[j * n + j] = 1;
            ASSERT_TRUE(executor->execute(units));
            for (std::size_t a = 0; a < n; ++a) {
                for (std::size_t b = 0; b < n; ++b) {
                    Real dot = 0;
                    for (std::size_t i = 0; i < n; ++i) dot += Real(units[a * n + i]) * Real(units[b * n + i]);
                    EXPECT_NEAR(static_cast<double>(dot), a == b ? 1.0 : 0.0, 4 * tolerance<T>())
                        << "(" << a << ", " << b << ")";
                }
            }
        }
    }
}

// A batch of three blocks is normalised block by block exactly like three
// single calls, in place and out of place.
TYPED_TEST(ScalingTest, BatchEqualsSingleCalls) {
    using T = TypeParam;
    constexpr std::size_t n = 5;
    for (TransformType kind : all_kinds) {
        for (Scaling scaling : {Scaling::Scale, Scaling::Ortho}) {
            SCOPED_TRACE(testing::Message() << kind_name(kind) << " scaling " << static_cast<int>(scaling));
            const auto executor = scaled_reference_executor<T>(kind, n, scaling);
            const auto input = signal<T>(3 * n, 2);
            std::vector<T> singles(3 * n);
            for (std::size_t b = 0; b < 3; ++b) {
                std::vector<T> block(input.begin() + b * n, input.begin() + (b + 1) * n);
                ASSERT_TRUE(executor->execute(block));
                std::copy(block.begin(), block.end(), singles.begin() + b * n);
            }
            auto in_place = input;
            ASSERT_TRUE(executor->execute(in_place));
            EXPECT_EQ(in_place, singles);
            std::vector<T> out(3 * n);
            ASSERT_TRUE(executor->execute_out_of_place(input, out));
            EXPECT_EQ(out, singles);
            EXPECT_EQ(input, signal<T>(3 * n, 2)) << "the input is never written";
        }
    }
}

// Length one over the identity: sqrt(2) times the double nearest 1/sqrt(2)
// rounds just above 1, and just below 1 in single precision.
TEST(Scaling, OrthoLengthOneOverIdentity) {
    const auto dbl = velta::plan_transform<double>(TransformType::Dct2, 1, Scaling::Ortho);
    ASSERT_TRUE(dbl);
    std::vector<double> x{1.0};
    ASSERT_TRUE((*dbl)->execute(x));
    EXPECT_EQ(x[0], 1.0000000000000002);

    auto flt = wrap_scaling<float>(std::make_shared<const velta::Identity<float>>(), TransformType::Dct2,
                                   Scaling::Ortho);
    ASSERT_TRUE(flt);
    std::vector<float> y{1.0f};
    ASSERT_TRUE((*flt)->execute(y));
    EXPECT_EQ(y[0], 0.99999994f);

    // Scale alone: x0 * sqrt(2).
    const auto scaled = velta::plan_transform<double>(TransformType::Dct2, 1, Scaling::Scale);
    ASSERT_TRUE(scaled);
    std::vector<double> z{1.0};
    ASSERT_TRUE((*scaled)->execute(z));
    EXPECT_EQ(z[0], 1.4142135623730951);
}

// The post-pass rounds in a fixed order: edge term, factor, first weight, last
// weight. Each expected value below is that sequence of rounded operations.
TEST(Scaling, PostPassOperationOrder) {
    using Form = velta::EdgeTerm<double>::Form;
    const double g = 0.20710678118654757, factor = 0.6324555320336759, w = 0.7071067811865476;
    const std::vector<double> outputs{0.1, -2.7, 3.3, 1e-3, 5.9};
    const double s0 = 1.7, s1 = -0.3;  // saved edge inputs
    for (Form form : {Form::None, Form::Constant, Form::Alternating, Form::BothEnds}) {
        SCOPED_TRACE(static_cast<int>(form));
        velta::ScalingPlan<double> plan;
        plan.edge = {form, 0, g};
        plan.factor = factor;
        plan.first_weight = w;
        plan.last_weight = w;
        auto block = outputs;
        velta::apply_scaling<double>(plan, block, {s0, s1});
        const double t = g * s0, a = g * s0, b = g * s1;
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            double y = outputs[i];
            switch (form) {
                case Form::None: break;
                case Form::Constant: y = t + y; break;
                case Form::Alternating: y = i % 2 == 0 ? y + t : y + (-t); break;
                case Form::BothEnds: y = i % 2 == 0 ? y + (a + b) : y + (a + (-b)); break;
            }
            y = factor * y;
            if (i == 0 || i == outputs.size() - 1) y = w * y;
            EXPECT_EQ(block[i], y) << "index " << i;
        }
    }
}

// The end corrections of every kind's orthonormal wrapper, with their
// constants bit for bit: g1 = sqrt(2) - 1, g2 = (sqrt(2) - 1)/2 and w, the
// double nearest 1/sqrt(2), and in single precision the floats nearest them.
template <class T>
void expect_ortho_end_corrections() {
    using Form = velta::EdgeTerm<T>::Form;
    constexpr bool dual = sizeof(T) == 8;
    const std::uint64_t g1 = dual ? 0x3FDA827999FCEF34u : 0x3ED413CDu;
    const std::uint64_t g2 = dual ? 0x3FCA827999FCEF34u : 0x3E5413CDu;
    const std::uint64_t w = dual ? 0x3FE6A09E667F3BCDu : 0x3F3504F3u;
    auto bits = [](T value) -> std::uint64_t {
        if constexpr (dual) {
            return std::bit_cast<std::uint64_t>(value);
        } else {
            return std::bit_cast<std::uint32_t>(value);
        }
    };
    constexpr std::size_t n = 6;
    struct Row {
        TransformType kind;
        Form form;
        std::size_t index;  // of the saved input
        std::uint64_t g;    // 0: no edge term
        bool first;         // weight w on output 0
        bool last;          // weight w on output N-1
    };
    const std::vector<Row> rows{
        {TransformType::Dct1, Form::BothEnds, 0, g1, true, true},
        {TransformType::Dst1, Form::None, 0, 0, false, false},
        {TransformType::Dct2, Form::None, 0, 0, true, false},
        {TransformType::Dct3, Form::Constant, 0, g2, false, false},
        {TransformType::Dct4, Form::None, 0, 0, false, false},
        {TransformType::Dst2, Form::None, 0, 0, false, true},
        {TransformType::Dst3, Form::Alternating, n - 1, g2, false, false},
        {TransformType::Dst4, Form::None, 0, 0, false, false},
        {TransformType::Dct5, Form::Constant, 0, g2, true, false},
        {TransformType::Dst5, Form::None, 0, 0, false, false},
        {TransformType::Dct6, Form::Alternating, n - 1, g2, true, false},
        {TransformType::Dst6, Form::None, 0, 0, false, false},
        {TransformType::Dct7, Form::Constant, 0, g2, false, true},
        {TransformType::Dst7, Form::None, 0, 0, false, false},
        {TransformType::Dct8, Form::None, 0, 0, false, false},
        {TransformType::Dst8, Form::Alternating, n - 1, g2, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(kind_name(row.kind));
        const auto wrapped = wrap_scaling<T>(reference_executor<T>(row.kind, n), row.kind, Scaling::Ortho);
        ASSERT_TRUE(wrapped);
        const auto& plan = dynamic_cast<const velta::ScaledExecutor<T>&>(**wrapped).plan();
        EXPECT_EQ(plan.edge.form, row.form);
        if (row.form != Form::None) {
            EXPECT_EQ(plan.edge.index, row.index);
            EXPECT_EQ(bits(plan.edge.g), row.g);
        }
        EXPECT_EQ(plan.first_weight ? bits(*plan.first_weight) : 0, row.first ? w : 0);
        EXPECT_EQ(plan.last_weight ? bits(*plan.last_weight) : 0, row.last ? w : 0);
    }
}

TEST(Scaling, OrthoEndCorrectionsBitForBit) {
    expect_ortho_end_corrections<float>();
    expect_ortho_end_corrections<double>();
}

TEST(Scaling, WrapChoicesAndRefusals) {
    // None hands back the very executor.
    const auto inner = reference_executor<double>(TransformType::Dct4, 4);
    const auto none = wrap_scaling<double>(inner, TransformType::Dct4, Scaling::None);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->get(), inner.get());

    // Ortho refuses N = 0 and the DCT-I of length 1, releasing the handle; Scale does not refuse.
    auto empty = reference_executor<double>(TransformType::Dct2, 0);
    const std::weak_ptr<const velta::DctExecutor<double>> watch = empty;
    EXPECT_EQ(wrap_scaling<double>(std::move(empty), TransformType::Dct2, Scaling::Ortho).error(),
              DctError::zero_sized_dct());
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(wrap_scaling<float>(reference_executor<float>(TransformType::Dct1, 1), TransformType::Dct1,
                                  Scaling::Ortho)
                  .error(),
              DctError::minimum_points(2, "DCT-I"));
    EXPECT_TRUE(wrap_scaling<float>(reference_executor<float>(TransformType::Dct1, 1), TransformType::Dct1,
                                    Scaling::Scale));

    // Every scaling value other than 0 and 1 is Ortho.
    const auto odd = wrap_scaling<double>(reference_executor<double>(TransformType::Dct6, 4), TransformType::Dct6,
                                          static_cast<Scaling>(7));
    ASSERT_TRUE(odd);
    std::vector<double> a = signal<double>(4), b = a;
    ASSERT_TRUE((*odd)->execute(a));
    ASSERT_TRUE(scaled_reference_executor<double>(TransformType::Dct6, 4, Scaling::Ortho)->execute(b));
    EXPECT_EQ(a, b);

    // The wrapper reports the inner executor's length and scratch length.
    const auto scaled = wrap_scaling<double>(std::make_shared<const ProbeExecutor<double>>(6, 11),
                                             TransformType::Dst3, Scaling::Ortho);
    ASSERT_TRUE(scaled);
    EXPECT_EQ((*scaled)->length(), 6u);
    EXPECT_EQ((*scaled)->scratch_length(), 11u);
}

// Size errors come from the wrapper before it reads an edge input or calls the
// inner executor; buffers are exactly sized, so a read past one is caught by
// the address sanitizer. The edge index N-1 of DST-III is the one at risk.
TEST(Scaling, SizeChecksBeforeTouchingBuffers) {
    constexpr std::size_t n = 4;
    for (TransformType kind : {TransformType::Dst3, TransformType::Dct1, TransformType::Dct3}) {
        SCOPED_TRACE(kind_name(kind));
        const auto probe = std::make_shared<const ProbeExecutor<double>>(n, 2);
        const auto executor = *wrap_scaling<double>(probe, kind, Scaling::Ortho);
        std::vector<double> scratch(2);

        std::vector<double> data = signal<double>(n - 1);
        EXPECT_EQ(executor->execute_with_scratch(data, scratch).error(), DctError::invalid_size_multiplier(n - 1, n));
        data = signal<double>(2 * n + 1);
        EXPECT_EQ(executor->execute(data).error(), DctError::invalid_size_multiplier(2 * n + 1, n));
        EXPECT_EQ(data, signal<double>(2 * n + 1));

        const auto input = signal<double>(2 * n);
        std::vector<double> output(n, -1), odd_output(n + 1, -1);
        EXPECT_EQ(executor->execute_out_of_place_with_scratch(input, output, scratch).error(),
                  DctError::out_of_place_size_doesnt_match(2 * n, n));
        EXPECT_EQ(executor->execute_out_of_place(signal<double>(n - 1), output).error(),
                  DctError::invalid_size_multiplier(n - 1, n));
        EXPECT_EQ(executor->execute_out_of_place(input, odd_output).error(),
                  DctError::invalid_size_multiplier(n + 1, n));
        EXPECT_EQ(output, std::vector<double>(n, -1));
        EXPECT_TRUE(probe->visits.empty()) << "the inner executor was never called";
    }
}

// Empty buffers still reach the inner executor's scratch test; inner errors
// come back unchanged, and the allocating operations report OutOfMemory.
TEST(Scaling, InnerErrorsPassUnchanged) {
    constexpr std::size_t n = 3;
    const auto executor = *wrap_scaling<double>(std::make_shared<const ProbeExecutor<double>>(n, 2),
                                                TransformType::Dct5, Scaling::Ortho);
    std::vector<double> empty, short_scratch(1), scratch(2);
    EXPECT_EQ(executor->execute_with_scratch(empty, short_scratch).error(), DctError::invalid_scratch_size(2, 1));
    EXPECT_EQ(executor->execute_out_of_place_with_scratch(empty, empty, short_scratch).error(),
              DctError::invalid_scratch_size(2, 1));
    EXPECT_TRUE(executor->execute_with_scratch(empty, scratch));
    EXPECT_TRUE(executor->execute_out_of_place_with_scratch(empty, empty, scratch));
    std::vector<double> data = signal<double>(n);
    EXPECT_EQ(executor->execute_with_scratch(data, short_scratch).error(), DctError::invalid_scratch_size(2, 1));
    EXPECT_EQ(data, signal<double>(n));

    // A failure in the second block: the error unchanged, the third block untouched.
    const auto failing = *wrap_scaling<double>(std::make_shared<const ProbeExecutor<double>>(n, 0, 1, 1),
                                               TransformType::Dct3, Scaling::Ortho);
    data = signal<double>(3 * n);
    EXPECT_EQ(failing->execute(data).error(), DctError::fft_error("probe"));
    const auto original = signal<double>(3 * n);
    for (std::size_t i = 2 * n; i < 3 * n; ++i) EXPECT_EQ(data[i], original[i]);

    constexpr std::size_t huge = std::numeric_limits<std::size_t>::max();
    const auto hungry = *wrap_scaling<double>(std::make_shared<const ProbeExecutor<double>>(n, huge),
                                              TransformType::Dct2, Scaling::Scale);
    std::vector<double> output(n);
    EXPECT_EQ(hungry->execute(data).error(), DctError::out_of_memory(huge));
    EXPECT_EQ(hungry->execute_out_of_place(original, output).error(), DctError::out_of_memory(huge));
}

}  // namespace
