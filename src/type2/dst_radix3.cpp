/*
 * Builds a DST-II of length N = 3M from an inner DST-II of length M. create fills one table of 3M
 * twiddles, ordered so that butterfly i finds its three entries side by side. transform_block
 * folds the input into three blocks of M at the start of scratch, runs the inner transform on each
 * block out of place into the next N values of scratch, and interleaves the three results into the
 * output; the inner executor's scratch comes after those 2N values.
 */
#include "dst_radix3.hpp"

#include "trig_table.hpp"
#include "util.hpp"

namespace velta {

template <class T>
Result<ExecutorHandle<T>> Dst2Radix3<T>::create(ExecutorHandle<T> inner) {
    const std::size_t m = inner->length();
    auto twiddles = try_allocate_table<Complex<T>>(3 * m);
    if (!twiddles) return fail(twiddles.error());
    // (cos, sin) of pi (2k+1) / (2N), N = 3M, for every k < N, from the
    // fraction -6(2k+1) / (36M) (numerator and denominator exact in double,
    // one division: the double nearest -(2k+1) / (6M)). Step i of the fold
    // reads the twiddles of k = i, 2M-1-i and 2M+i side by side.
    sincospi_table<T>(
        3 * m, {.step = -2, .offset = -1, .denominator = 6 * static_cast<std::uint64_t>(m)},
        [&](std::size_t k, SinCos<T> sc) {
            // Example M = 2: k = 0, 3, 4 land in slots 0, 1, 2 and k = 1, 2, 5 in slots 3, 4, 5,
            // which are the twiddles of x[i], x[2M-1-i], x[2M+i] for i = 0 and 1.
            const std::size_t slot = k < m ? 3 * k : k < 2 * m ? 3 * (2 * m - 1 - k) + 1 : 3 * (k - 2 * m) + 2;
            (*twiddles)[slot] = {sc.cos, -sc.sin};
        });
    return make_executor<Dst2Radix3<T>>(std::move(inner), std::move(*twiddles));
}

template <class T>
Dst2Radix3<T>::Dst2Radix3(ExecutorHandle<T> inner, Table<Complex<T>> twiddles)
    : inner_(std::move(inner)),
      twiddles_(std::move(twiddles)),
      n_(3 * inner_->length()),
      third_(inner_->length()),
      inner_scratch_(inner_->scratch_length()) {}

template <class T>
Status Dst2Radix3<T>::transform_block(std::span<const T> input, std::span<T> output, std::span<T> scratch) const {
    const std::size_t m = third_;
    const std::size_t n = n_;
    const T* x = input.data();
    T* u0 = scratch.data();
    T* u1 = u0 + m;
    T* u2 = u1 + m;
    for (std::size_t i = 0; i < m; ++i) {
        const T a = x[i];
        const T b = x[2 * m - 1 - i];
        const T c = x[2 * m + i];
        const Complex<T> w1 = twiddles_[3 * i];
        const Complex<T> w2 = twiddles_[3 * i + 1];
        const Complex<T> w3 = twiddles_[3 * i + 2];
        u0[i] = (a - b) + c;
        u1[i] = (c * w3.re - b * w2.re) + a * w1.re;
        const T t = (c * w3.im + b * w2.im) + a * w1.im;
        // A DST-II of a sign-alternated block, read backwards, is the DCT-II of the block, so r2
        // is read from its end below.
        u2[i] = (i & 1) ? -t : t;
    }
    const std::span<T> results = scratch.subspan(n, n);
    const std::span<T> inner_scratch = scratch.subspan(2 * n, inner_scratch_);
    for (std::size_t block = 0; block < 3; ++block) {
        const std::span<const T> source{u0 + block * m, m};
        // A failing inner run returns its status at once, before any output is written.
        if (auto status = inner_->execute_out_of_place_with_scratch(source, results.subspan(block * m, m), inner_scratch);
            !status)
            return status;
    }
    const T* r0 = results.data();
    const T* r1 = r0 + m;
    const T* r2 = r1 + m;
    T* y = output.data();
    // For M = 2 (N = 6): y = r2[1], r1[0]-r2[0], r0[0], r1[0]+r2[0], r1[1], r0[1]. With M = 1 the
    // loop is skipped and y = r2[0], r1[0], r0[0].
    y[0] = r2[m - 1];
    for (std::size_t k = 0; k + 1 < m; ++k) {
        const T tail = r2[m - 2 - k];
        y[3 * k + 1] = r1[k] - tail;
        y[3 * k + 2] = r0[k];
        y[3 * k + 3] = r1[k] + tail;
    }
    y[n - 2] = r1[m - 1];
    y[n - 1] = r0[m - 1];
    return {};
}

template class Dst2Radix3<float>;
template class Dst2Radix3<double>;

}  // namespace velta
