// The constants of the odd-length schemes (the folded DCT-II kernels, the
// odd DCT-IV kernels and the odd radices of the DCT-IV): C_a = cos(pi a / N)
// and S_a = sin(pi a / N), a = 1 .. (N-1)/2, as they are defined. Single
// precision: the correctly rounded values. Double precision: the correctly
// rounded values but for those listed, which lie one or more units in the
// last place away.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>

#include "kernel_checks.hpp"
#include "reference.hpp"

namespace velta::testing {

// The double constants defined one or more units in the last place away from
// the correctly rounded cos(pi a / N) ('C') or sin(pi a / N) ('S').
inline const std::map<std::tuple<std::size_t, char, long>, double>& odd_double_exceptions() {
    static const std::map<std::tuple<std::size_t, char, long>, double> table = {
        {{9, 'C', 1}, 0.9396926207859083},   {{9, 'C', 4}, 0.17364817766693041},
        {{9, 'S', 2}, 0.6427876096865393},   {{11, 'C', 4}, 0.4154150130018864},
        {{11, 'C', 5}, 0.142314838273285},   {{11, 'S', 1}, 0.2817325568414297},
        {{13, 'C', 3}, 0.7485107481711012},  {{13, 'C', 5}, 0.35460488704253573},
        {{13, 'C', 6}, 0.12053668025532298}, {{13, 'S', 4}, 0.8229838658936565},
        {{17, 'C', 5}, 0.6026346363792565},  {{17, 'C', 6}, 0.4457383557765382},
        {{17, 'C', 7}, 0.27366299007208295}, {{17, 'C', 8}, 0.09226835946330202},
        {{19, 'C', 3}, 0.879473751206489},   {{19, 'C', 5}, 0.677281571625741},
        {{19, 'C', 7}, 0.40169542465296937}, {{19, 'C', 8}, 0.2454854871407992},
        {{19, 'C', 9}, 0.08257934547233223}, {{19, 'S', 2}, 0.32469946920468346},
        {{19, 'S', 3}, 0.4759473930370735},  {{23, 'C', 3}, 0.9172113015054529},
        {{23, 'C', 5}, 0.7757112907044199},  {{23, 'C', 7}, 0.5766803221148671},
        {{23, 'C', 9}, 0.3348796121709863},  {{23, 'C', 10}, 0.20345601305263383},
        {{23, 'C', 11}, 0.06824241336467093}, {{23, 'S', 7}, 0.8169698930104421},
        {{29, 'C', 7}, 0.7259954919231307},  {{29, 'C', 9}, 0.5611870653623825},
        {{29, 'C', 10}, 0.4684084406997901}, {{29, 'C', 11}, 0.3701381553399144},
        {{29, 'C', 12}, 0.26752833852922087}, {{29, 'C', 13}, 0.1617819965527647},
        {{29, 'C', 14}, 0.05413890858541746}, {{29, 'S', 4}, 0.41988910156026454},
        {{31, 'C', 5}, 0.8743466161445822},  {{31, 'C', 8}, 0.6889669190756866},
        {{31, 'C', 9}, 0.6121059825476629},  {{31, 'C', 12}, 0.34730525284482033},
        {{31, 'C', 13}, 0.25065253225872064}, {{31, 'C', 14}, 0.1514277775045767},
        {{31, 'C', 15}, 0.05064916883871267}, {{31, 'S', 1}, 0.10116832198743217},
        {{31, 'S', 2}, 0.20129852008866006}, {{31, 'S', 5}, 0.485301962531081},
        {{31, 'S', 7}, 0.6513724827222221},  {{31, 'S', 9}, 0.7907757369376986},
        {{37, 'C', 5}, 0.9112284903881358},  {{37, 'C', 7}, 0.8285096492438422},
        {{37, 'C', 9}, 0.7219560939545245},  {{37, 'C', 10}, 0.6606747233900814},
        {{37, 'C', 11}, 0.5946331763042867}, {{37, 'C', 13}, 0.4502037448176734},
        {{37, 'C', 14}, 0.37285647778030856}, {{37, 'C', 15}, 0.2928227712765505},
        {{37, 'C', 16}, 0.21067926999572625}, {{37, 'C', 17}, 0.12701781974687884},
        {{37, 'C', 18}, 0.04244120319614822}, {{37, 'S', 5}, 0.4119012482439927},
        {{37, 'S', 6}, 0.4876949438136346},  {{37, 'S', 8}, 0.6282199972956424},
        {{37, 'S', 10}, 0.7506723052527244}, {{37, 'S', 16}, 0.9775552389476863},
        {{37, 'S', 17}, 0.991900435258877},
    };
    return table;
}

// The constant C_a or S_a of length n in T.
template <class T>
T odd_constant(std::size_t n, char kind, long a) {
    if constexpr (sizeof(T) == 8) {
        const auto& exceptions = odd_double_exceptions();
        if (auto it = exceptions.find({n, kind, a}); it != exceptions.end()) return it->second;
    }
    return rounded_trig_pi<T>(kind == 'C', a, static_cast<long>(n));
}

// A cosine or sine of a multiple of pi / (2n), given exactly, as the schemes
// of length n use it: 0 and +-1 exact, any other value the constant C_a or
// S_a of its magnitude (found by value; no C_a equals an S_b for odd n) with
// its sign.
template <class T>
T odd_constant_of(std::size_t n, reference::Real exact) {
    const reference::Real magnitude = std::fabs(exact);
    if (magnitude < 1e-12L) return T(0);
    if (std::fabs(magnitude - 1) < 1e-12L) return exact > 0 ? T(1) : T(-1);
    for (long a = 1; a <= static_cast<long>(n - 1) / 2; ++a) {
        for (char kind : {'C', 'S'}) {
            const auto u = static_cast<std::uint64_t>(a);
            const reference::Real value = kind == 'C' ? reference::cos_pi_ratio(u, n) : reference::sin_pi_ratio(u, n);
            if (std::fabs(value - magnitude) < 1e-12L) {
                const T constant = odd_constant<T>(n, kind, a);
                return exact > 0 ? constant : -constant;
            }
        }
    }
    ADD_FAILURE() << "no constant of length " << n << " for " << static_cast<double>(exact);
    return T(0);
}

}  // namespace velta::testing
