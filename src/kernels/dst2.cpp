#include "kernels/dst2.hpp"

#include <type_traits>

#include "trigonometry.hpp"

namespace velta {
namespace {

// The angle pi * numerator / denominator of one (cos, sin) state pair.
struct Angle {
    int numerator;
    int denominator;
};

template <std::size_t N>
constexpr auto angles() {
    if constexpr (N == 4) return std::array<Angle, 1>{{{1, 8}}};
    else if constexpr (N == 5) return std::array<Angle, 2>{{{1, 10}, {3, 10}}};
    else if constexpr (N == 6) return std::array<Angle, 1>{{{1, 12}}};
    else if constexpr (N == 7) return std::array<Angle, 3>{{{1, 14}, {2, 14}, {3, 14}}};
    else if constexpr (N == 8) return std::array<Angle, 3>{{{1, 8}, {1, 16}, {3, 16}}};
    else if constexpr (N == 9) return std::array<Angle, 4>{{{1, 18}, {2, 18}, {3, 18}, {4, 18}}};
    else if constexpr (N == 16)
        return std::array<Angle, 8>{{{1, 32}, {3, 32}, {5, 32}, {7, 32}, {1, 8}, {1, 16}, {3, 16}, {1, 8}}};
    else return std::array<Angle, 0>{};
}

// Single-precision states: the correctly rounded values of the same pairs,
// except sin(pi/14) and sin(pi/7) of the 7-point kernel, held one unit in the
// last place above (bits 0x3E63DC88 and 0x3EDE2603).
template <std::size_t N>
constexpr std::array<float, dst2::state_size(N)> single_state() {
    if constexpr (N == 4) return {0.9238795f, 0.38268343f};
    else if constexpr (N == 5) return {0.95105654f, 0.309017f, 0.58778524f, 0.809017f};
    else if constexpr (N == 6) return {0.9659258f, 0.25881904f};
    else if constexpr (N == 7) return {0.9749279f, 0.22252095f, 0.90096885f, 0.43388376f, 0.7818315f, 0.6234898f};
    else if constexpr (N == 8) return {0.9238795f, 0.38268343f, 0.98078525f, 0.19509032f, 0.8314696f, 0.55557024f};
    else if constexpr (N == 9)
        return {0.9848077f, 0.17364818f, 0.9396926f, 0.34202015f, 0.8660254f, 0.5f, 0.76604444f, 0.64278764f};
    else if constexpr (N == 16)
        return {0.9951847f, 0.09801714f, 0.95694035f, 0.29028466f, 0.8819213f,  0.47139674f,
                0.77301043f, 0.6343933f, 0.9238795f,  0.38268343f, 0.98078525f, 0.19509032f,
                0.8314696f,  0.55557024f, 0.9238795f, 0.38268343f};
    else return {};
}

}  // namespace

template <class T, std::size_t N>
Dst2Kernel<T, N>::Dst2Kernel() {
    if constexpr (std::is_same_v<T, float>) {
        state_ = single_state<N>();
    } else {
        // One sincospi call per pair at the double nearest the negated
        // fraction: cosine as is, sine negated back.
        std::size_t i = 0;
        for (const Angle angle : angles<N>()) {
            const auto [sine, cosine] = sincospi(-(static_cast<double>(angle.numerator) / angle.denominator));
            state_[i++] = cosine;
            state_[i++] = -sine;
        }
    }
}

template <class T>
Result<ExecutorHandle<T>> make_dst2_kernel(std::size_t n) {
    switch (n) {
        case 2: return make_executor<Dst2Kernel<T, 2>>();
        case 3: return make_executor<Dst2Kernel<T, 3>>();
        case 4: return make_executor<Dst2Kernel<T, 4>>();
        case 5: return make_executor<Dst2Kernel<T, 5>>();
        case 6: return make_executor<Dst2Kernel<T, 6>>();
        case 7: return make_executor<Dst2Kernel<T, 7>>();
        case 8: return make_executor<Dst2Kernel<T, 8>>();
        case 9: return make_executor<Dst2Kernel<T, 9>>();
        case 16: return make_executor<Dst2Kernel<T, 16>>();
        default: assertion_failed("assertion failed: is_dst2_kernel_length(n)");
    }
}

VELTA_DST2_KERNELS(, float)
VELTA_DST2_KERNELS(, double)

}  // namespace velta
