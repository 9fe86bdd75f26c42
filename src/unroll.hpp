// A loop over compile-time indices, unrolled: every index inside is a
// constant, so the arithmetic it drives is straight-line code.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace velta {

// f(integral_constant<I>) for I = 0 .. Count-1, in order.
template <std::size_t Count, class F>
[[gnu::always_inline]] inline constexpr void for_each_index(F&& f) {
    [&]<std::size_t... I>(std::index_sequence<I...>) __attribute__((always_inline)) {
        (f(std::integral_constant<std::size_t, I>{}), ...);
    }(std::make_index_sequence<Count>{});
}

}  // namespace velta
