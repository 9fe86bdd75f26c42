/*
 * Builds the even-length DCT-IV executor from a pre-rotation, one DCT-II of half the length run
 * over both halves, and an assembly. create checks the inner length, sizes the scratch and fills
 * the (cos, sin) table before construction. The composite base then drives fold, run_inners (or
 * run_inners_strided) and combine in that order over the scratch block u.
 */
#include "radix2.hpp"

#include "assert_equal.hpp"
#include "type4/radix2_steps.hpp"
#include "util.hpp"

namespace velta {

template <class T, Dct4Halving Halving>
Result<ExecutorHandle<T>> Dct4OverHalfDct2<T, Halving>::create(std::size_t n, ExecutorHandle<T> inner) {
    // The inner executor must have length N/2, so each half of u is one inner transform.
    assert_equal(inner->length(), n / 2, "DCT-II even length DCTs must be half of DCT-IV");
    const std::size_t inner_scratch = inner->scratch_length();
    // The scratch is the N-sample block u followed by the inner scratch. An empty result means the
    // sum overflowed.
    const auto scratch_length = checked_add(n, inner_scratch);
    if (!scratch_length) return fail(DctError::size_overflow(n, inner_scratch));
    // The table holds N values, which are N/2 interleaved (cos, sin) pairs.
    auto pairs = try_allocate_table<T>(n);
    if (!pairs) return fail(DctError::out_of_memory(n / 2));
    dct4_radix2::fill_pairs<T>(pairs->data(), n);
    return make_executor<Dct4OverHalfDct2>(std::move(*pairs), std::move(inner), n, *scratch_length);
}

template <class T, Dct4Halving Halving>
Dct4OverHalfDct2<T, Halving>::Dct4OverHalfDct2(Table<T> pairs, ExecutorHandle<T> inner, std::size_t n,
                                               std::size_t scratch_length)
    : pairs_(std::move(pairs)),
      inner_(std::move(inner)),
      inner_strided_(strided_blocks(*inner_)),
      n_(n),
      scratch_length_(scratch_length) {}

template <class T, Dct4Halving Halving>
template <class Access>
void Dct4OverHalfDct2<T, Halving>::fold(const T* x, T* u) const {
    dct4_radix2::pre_rotate<T, Access>(x, u, pairs_.data(), n_);
}

template <class T, Dct4Halving Halving>
Status Dct4OverHalfDct2<T, Halving>::run_inners(T* u, T* scratch) const {
    // The inner executor gets all N samples of u, so it runs over both halves of length N/2, and
    // it gets the scratch left after u.
    return inner_->execute_with_scratch({u, n_}, {scratch, scratch_length_ - n_});
}

template <class T, Dct4Halving Halving>
void Dct4OverHalfDct2<T, Halving>::run_inners_strided(T* u, std::size_t count, std::size_t stride, T* scratch) const {
    // This runs 2 parts of N/2 samples for each of count blocks.
    run_parts_strided(*inner_strided_, u, 2, n_ / 2, count, stride, scratch);
}

template <class T, Dct4Halving Halving>
template <class Access>
void Dct4OverHalfDct2<T, Halving>::combine(const T* u, T* y) const {
    dct4_radix2::assemble<T, Access>(u, y, n_);
}

template class Dct4OverHalfDct2<float, Dct4Halving::PowerOfTwo>;
template class Dct4OverHalfDct2<double, Dct4Halving::PowerOfTwo>;
template class Dct4OverHalfDct2<float, Dct4Halving::TwiceOdd>;
template class Dct4OverHalfDct2<double, Dct4Halving::TwiceOdd>;

}  // namespace velta
