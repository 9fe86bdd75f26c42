#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "planners.hpp"
#include "reference.hpp"
#include "scaling.hpp"
#include "test_executors.hpp"
#include "two_dims.hpp"

namespace {

using velta::DctError;
using velta::ExecutorHandle;
using velta::Scaling;
using velta::TransformType;
using velta::TwoDims;
using velta::reference::Real;
namespace ref = velta::reference;
using namespace velta::testing;

template <class T>
using Probe = ProbeExecutor<T>;

template <class T>
ExecutorHandle<T> probe(std::size_t n, std::size_t scratch = 0, T offset = 0,
                        std::size_t fail_at = Probe<T>::never) {
    return std::make_shared<const Probe<T>>(n, scratch, offset, fail_at);
}

// One 1-D transform in long double as the row or the column stage of the reference.
struct Stage {
    TransformType kind;
    Scaling scaling;

    std::vector<Real> operator()(const std::vector<Real>& x) const {
        const std::span<const Real> view(x);
        if (scaling == Scaling::Ortho) return ref::orthonormal(kind, view);
        auto out = ref::unscaled(kind, view);
        if (scaling == Scaling::Scale)
            for (Real& value : out) value *= std::sqrt(Real(2) / static_cast<Real>(x.size()));
        return out;
    }
};

// out[u*H + v] = sum_j column(v, j) * sum_x row(u, x) * image[j*W + x]: the
// spectrum left transposed, W rows of H.
template <class T>
std::vector<Real> reference_2d(const std::vector<T>& image, std::size_t w, std::size_t h, Stage row, Stage column) {
    std::vector<std::vector<Real>> rows;
    for (std::size_t j = 0; j < h; ++j) rows.push_back(row(std::vector<Real>(image.begin() + j * w, image.begin() + (j + 1) * w)));
    std::vector<Real> out(w * h);
    for (std::size_t u = 0; u < w; ++u) {
        std::vector<Real> line(h);
        for (std::size_t j = 0; j < h; ++j) line[j] = rows[j][u];
        const auto transformed = column(line);
        for (std::size_t v = 0; v < h; ++v) out[u * h + v] = transformed[v];
    }
    return out;
}

template <class T>
class TwoDimsTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(TwoDimsTest, Precisions);

TYPED_TEST(TwoDimsTest, MatchesDirectReferenceInTransposedLayout) {
    using T = TypeParam;
    struct Case {
        std::size_t w, h;
        Stage row, column;
    };
    const Case cases[] = {
        {5, 3, {TransformType::Dct2, Scaling::None}, {TransformType::Dst3, Scaling::Ortho}},
        {4, 6, {TransformType::Dct1, Scaling::Ortho}, {TransformType::Dst7, Scaling::Scale}},
        {1, 4, {TransformType::Dct6, Scaling::Ortho}, {TransformType::Dct4, Scaling::None}},
        {7, 1, {TransformType::Dst8, Scaling::Scale}, {TransformType::Dct3, Scaling::Ortho}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << kind_name(c.row.kind) << " " << c.w << " x " << kind_name(c.column.kind)
                                        << " " << c.h);
        auto made = TwoDims<T>::create(scaled_reference_executor<T>(c.row.kind, c.w, c.row.scaling),
                                       scaled_reference_executor<T>(c.column.kind, c.h, c.column.scaling));
        ASSERT_TRUE(made) << made.error().diagnostic();
        const auto& two_dims = *made;
        EXPECT_EQ(two_dims->width(), c.w);
        EXPECT_EQ(two_dims->height(), c.h);
        const auto image = signal<T>(c.w * c.h, 4);
        auto data = image;
        ASSERT_TRUE(two_dims->execute(data));
        EXPECT_LE(ref::relative_rms_error(std::span<const T>(data), reference_2d(image, c.w, c.h, c.row, c.column)),
                  4 * tolerance<T>());
    }
}

// Several images in one call give bit for bit the results of separate calls,
// also with a scratch that starts out dirty.
TYPED_TEST(TwoDimsTest, BatchOfImagesEqualsSeparateCalls) {
    using T = TypeParam;
    constexpr std::size_t w = 4, h = 3, images = 3;
    const auto two_dims = *TwoDims<T>::create(scaled_reference_executor<T>(TransformType::Dst3, w, Scaling::Ortho),
                                              scaled_reference_executor<T>(TransformType::Dct1, h, Scaling::Ortho));
    const auto input = signal<T>(images * w * h, 5);
    std::vector<T> separate;
    for (std::size_t i = 0; i < images; ++i) {
        std::vector<T> one(input.begin() + i * w * h, input.begin() + (i + 1) * w * h);
        ASSERT_TRUE(two_dims->execute(one));
        separate.insert(separate.end(), one.begin(), one.end());
    }
    auto batch = input;
    std::vector<T> scratch(two_dims->scratch_length() + 2, T(123));
    ASSERT_TRUE(two_dims->execute_with_scratch(batch, scratch));
    EXPECT_EQ(batch, separate);
}

// Wide images run their columns in bands of the transposed image (bands of
// 32 double or 64 float rows for columns of 256): planned executors give the
// reference values and the bits of the whole-image passes written plainly
// (rows, then the transposition element by element, then the columns).
TYPED_TEST(TwoDimsTest, BandsGiveTheWholeImagePassesBitForBit) {
    using T = TypeParam;
    using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
    constexpr std::size_t w = 70, h = 256;
    const Stage row{TransformType::Dct2, Scaling::None};
    const Stage column{TransformType::Dst4, Scaling::Ortho};
    const auto rows = *velta::plan_transform<T>(row.kind, w, row.scaling);
    const auto columns = *velta::plan_transform<T>(column.kind, h, column.scaling);
    const auto two_dims = *TwoDims<T>::create(rows, columns);
    const auto image = signal<T>(w * h, 6);
    auto data = image;
    ASSERT_TRUE(two_dims->execute(data));
    EXPECT_LE(ref::relative_rms_error(std::span<const T>(data), reference_2d(image, w, h, row, column)),
              4 * tolerance<T>());

    std::vector<T> row_results(w * h);
    ASSERT_TRUE(rows->execute_out_of_place(image, row_results));
    std::vector<T> expected(w * h);
    for (std::size_t u = 0; u < w; ++u)
        for (std::size_t j = 0; j < h; ++j) expected[u * h + j] = row_results[j * w + u];
    ASSERT_TRUE(columns->execute(expected));
    for (std::size_t i = 0; i < w * h; ++i)
        ASSERT_EQ(std::bit_cast<Bits>(data[i]), std::bit_cast<Bits>(expected[i])) << i;
}

// Every element at its place through the bands, also where the bands leave a
// remainder and where the columns are short and the bands wide (3000 x 3);
// each column is one block of one column call, given its scratch.
TYPED_TEST(TwoDimsTest, BandsPutEveryElementInPlace) {
    using T = TypeParam;
    const std::pair<std::size_t, std::size_t> shapes[] = {{37, 1024}, {19, 1000}, {3000, 3}};
    for (auto [w, h] : shapes) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        auto rows = std::make_shared<const Probe<T>>(w, 2, T(1));
        auto columns = std::make_shared<const Probe<T>>(h, 3, T(10));
        const auto two_dims = *TwoDims<T>::create(rows, columns);
        std::vector<T> data(w * h);
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<T>(i);
        ASSERT_TRUE(two_dims->execute(data));
        for (std::size_t u = 0; u < w; ++u)
            for (std::size_t v = 0; v < h; ++v)
                ASSERT_EQ(data[u * h + v], static_cast<T>(v * w + u + 11)) << u << ", " << v;
        ASSERT_EQ(columns->visits.size(), w);
        for (const auto& visit : columns->visits) EXPECT_GE(visit.scratch_size, 3u);
    }
}

// A column failure in a later band: the columns before it hold their
// results, the failing one and those after it the transposed row results.
TEST(TwoDims, ColumnFailureInALaterBand) {
    constexpr std::size_t w = 37, h = 1024, failing = 13;  // bands of 8 columns
    const auto two_dims =
        *TwoDims<double>::create(probe<double>(w, 0, 1.0), probe<double>(h, 0, 10.0, failing));
    std::vector<double> data(w * h);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<double>(i);
    EXPECT_EQ(two_dims->execute(data).error(), DctError::fft_error("probe"));
    for (std::size_t u = 0; u < w; ++u)
        for (std::size_t v = 0; v < h; ++v)
            ASSERT_EQ(data[u * h + v], static_cast<double>(v * w + u) + (u < failing ? 11 : 1)) << u << ", " << v;
}

TEST(TwoDims, LeavesResultTransposed) {
    const auto two_dims = *TwoDims<double>::create(probe<double>(3), probe<double>(2));
    std::vector<double> data{0, 1, 2, 3, 4, 5};
    ASSERT_TRUE(two_dims->execute(data));
    EXPECT_EQ(data, (std::vector<double>{0, 3, 1, 4, 2, 5}));
}

TEST(TwoDims, ConstructionErrorsInOrder) {
    constexpr std::size_t u32_max = std::numeric_limits<std::uint32_t>::max();
    struct Case {
        std::size_t w, h, sw, sh;
        DctError error;
    };
    const Case cases[] = {
        {0, 4, 0, 0, DctError::zero_sized_dct()},
        {4, 0, 0, 0, DctError::zero_sized_dct()},
        {0, u32_max, 0, 0, DctError::zero_sized_dct()},  // zero before overflow
        {65536, 65536, 0, 0, DctError::size_overflow(65536, 65536)},
        {65536, 65537, 0, 0, DctError::size_overflow(65536, 65537)},
        // A product that overflows even 64 bits is still reported with W and H.
        {std::size_t{1} << 40, std::size_t{1} << 40, 0, 0,
         DctError::size_overflow(std::size_t{1} << 40, std::size_t{1} << 40)},
        {2, 2, u32_max - 3, 0, DctError::size_overflow(4, u32_max - 3)},
        {2, 2, 1, u32_max - 3, DctError::size_overflow(4, u32_max - 3)},
        {2, 2, std::numeric_limits<std::size_t>::max(), 0,
         DctError::size_overflow(4, std::numeric_limits<std::size_t>::max())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.diagnostic());
        auto rows = probe<float>(c.w, c.sw);
        auto columns = probe<float>(c.h, c.sh);
        const std::weak_ptr<const velta::DctExecutor<float>> watch_rows = rows, watch_columns = columns;
        const auto made = TwoDims<float>::create(std::move(rows), std::move(columns));
        ASSERT_FALSE(made);
        EXPECT_EQ(made.error(), c.error);
        EXPECT_TRUE(watch_rows.expired() && watch_columns.expired()) << "both handles released";
    }
    // The largest image with its scratch that still fits 32 bits.
    const auto fits = TwoDims<float>::create(probe<float>(2), probe<float>(2, u32_max - 4));
    ASSERT_TRUE(fits);
    EXPECT_EQ((*fits)->scratch_length(), u32_max);
}

TEST(TwoDims, ReleasesRowsThenColumns) {
    std::vector<char> released;
    auto tracked = [&released](std::size_t n, char name) {
        return ExecutorHandle<double>(new Probe<double>(n), [&released, name](const velta::DctExecutor<double>* p) {
            released.push_back(name);
            delete p;
        });
    };
    auto made = TwoDims<double>::create(tracked(3, 'r'), tracked(2, 'c'));
    ASSERT_TRUE(made);
    made = velta::fail(DctError::zero_sized_dct());
    EXPECT_EQ(released, (std::vector<char>{'r', 'c'}));
}

TEST(TwoDims, ScratchLength) {
    EXPECT_EQ((*TwoDims<double>::create(probe<double>(8), probe<double>(16)))->scratch_length(), 128u);
    EXPECT_EQ((*TwoDims<double>::create(probe<double>(8, 3), probe<double>(16, 5)))->scratch_length(), 133u);
    EXPECT_EQ((*TwoDims<double>::create(probe<double>(8, 7), probe<double>(16, 5)))->scratch_length(), 135u);
}

TEST(TwoDims, RunChecksAndInnerScratch) {
    constexpr std::size_t w = 3, h = 2, sw = 4, sh = 2;
    auto rows = std::make_shared<const Probe<double>>(w, sw, 1.0);
    auto columns = std::make_shared<const Probe<double>>(h, sh, 10.0);
    const auto two_dims = *TwoDims<double>::create(rows, columns);
    const std::size_t required = w * h + sw;
    ASSERT_EQ(two_dims->scratch_length(), required);

    std::vector<double> odd = signal<double>(w * h + 1), short_scratch(required - 1), scratch(required), empty;
    EXPECT_EQ(two_dims->execute_with_scratch(odd, short_scratch).error(),
              DctError::invalid_size_multiplier(w * h + 1, w * h));  // the multiple before the scratch
    EXPECT_EQ(two_dims->execute(odd).error(), DctError::invalid_size_multiplier(w * h + 1, w * h));
    EXPECT_EQ(two_dims->execute_with_scratch(empty, short_scratch).error(),
              DctError::invalid_scratch_size(required, required - 1));
    EXPECT_TRUE(two_dims->execute_with_scratch(empty, scratch));
    EXPECT_EQ(odd, signal<double>(w * h + 1));
    EXPECT_TRUE(rows->visits.empty() && columns->visits.empty());

    // Two images: each inner pass is one batch over the image, with its own scratch length.
    std::vector<double> data{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    ASSERT_TRUE(two_dims->execute_with_scratch(data, scratch));
    EXPECT_EQ(data, (std::vector<double>{11, 14, 12, 15, 13, 16, 17, 20, 18, 21, 19, 22}));
    ASSERT_EQ(rows->visits.size(), 2 * h);
    ASSERT_EQ(columns->visits.size(), 2 * w);
    for (const auto& visit : rows->visits) EXPECT_GE(visit.scratch_size, sw);
    for (const auto& visit : columns->visits) EXPECT_GE(visit.scratch_size, sh);
}

// An inner error ends the call unchanged: images before it keep their results,
// later images are untouched.
TEST(TwoDims, InnerErrorsPassUnchanged) {
    constexpr std::size_t w = 2, h = 2;
    const auto original = signal<double>(3 * w * h);
    struct Case {
        const char* failing_pass;
        ExecutorHandle<double> rows, columns;
    };
    const Case cases[] = {
        // The row pass fails on the first row of the second image.
        {"rows", probe<double>(w, 0, 0, h), probe<double>(h)},
        // The column pass fails at once: the image holds the transposed rows.
        {"columns", probe<double>(w), probe<double>(h, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing_pass);
        const auto two_dims = *TwoDims<double>::create(c.rows, c.columns);
        auto data = original;
        EXPECT_EQ(two_dims->execute(data).error(), DctError::fft_error("probe"));
        EXPECT_EQ(std::vector<double>(data.begin(), data.begin() + 4),
                  (std::vector<double>{original[0], original[2], original[1], original[3]}));
        EXPECT_EQ(std::vector<double>(data.begin() + 4, data.end()),
                  std::vector<double>(original.begin() + 4, original.end()));
    }
}

}  // namespace
