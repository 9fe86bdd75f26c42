// The worst relative RMS error of planned DCT-IIs on sparse inputs, as a
// fraction of the bound 8 eps log2 N, in both precisions, against exact long
// double transforms: an input's transform is the sum of one cosine row per
// nonzero. The inputs: a unit impulse at every position, a constant,
// alternating signs, ten random vectors of two to eight nonzeros, and in
// `chains` the inputs on each butterfly row's positions that reach a single
// residue of the recurrence step.
//
//   dct2_chain_accuracy chains [longest chain [threads]]   (default 2048, 4)
//     Per length of the running recurrence of mixed radix 2 and 6 (the chain:
//     N/2 and N/6), every chain up to 511, then 256 an octave: the step is
//     built at the top of every length whose divisor and halving rules give
//     that chain (N = 2L, N = 6L), over the inner executor the planner gives
//     N/2 or N/6, whatever the planner's cap on the chain.
//   dct2_chain_accuracy planned [first N [last N [threads]]]   (default 2 to 4096, 4)
//     Every length as plan_dct2 plans it.
//
// Prints a line per chain or length (the worst input of each precision and
// where it was found), then the worst of each range [2^j, 2^(j+1)).
#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "kernels/dct2_cache.hpp"
#include "planners.hpp"
#include "reference.hpp"
#include "type2/mixed_radix2.hpp"
#include "type2/mixed_radix6.hpp"

namespace {

using velta::reference::Real;

// The radix of the recurrence executor that plan_dct2's divisor and halving
// rules build at n (6 or 2), or 0 where they build another executor.
std::size_t recurrence_radix(std::size_t n) {
    if (n % 2 != 0 || std::has_single_bit(n)) return 0;
    if (auto kernel = velta::cached_dct2_kernel<double>(n); !kernel || *kernel) return 0;
    if (n % 3 == 0) return 6;
    for (std::size_t p : {5, 7, 11, 13}) {
        if (n % p == 0) return 0;
    }
    const unsigned twos = static_cast<unsigned>(std::countr_zero(n));
    return twos >= 5 && n >= 1000 ? 0 : 2;
}

// cos(pi m / (2N)) for every m < 4N: the DCT-II kernel at every angle it takes.
std::vector<Real> kernel_cosines(std::size_t n) {
    std::vector<Real> table(4 * n);
    for (std::size_t m = 0; m < table.size(); ++m) table[m] = velta::reference::cos_pi_ratio(m, 2 * n);
    return table;
}

struct Worst {
    double ratio = 0;  // error / bound
    std::size_t n = 0;
    std::string input;
    void take(double r, std::size_t length, const std::string& what) {
        if (r > ratio) *this = {r, length, what};
    }
};

template <class T>
double bound(std::size_t n) {
    return 8 * std::numeric_limits<T>::epsilon() * std::log2(static_cast<double>(n));
}

// m + step modulo 4N, for m < 4N and step < 2N.
std::size_t next_angle(std::size_t m, std::size_t step, std::size_t n) {
    m += step;
    return m >= 4 * n ? m - 4 * n : m;
}

// An input given by its nonzeros, exact in both precisions.
struct SparseInput {
    std::vector<std::size_t> positions;
    std::vector<float> values;
    std::string name;
};

// The exact DCT-II of an input from its nonzeros: O(N) a nonzero.
std::vector<Real> exact_dct2(const SparseInput& x, std::size_t n, const std::vector<Real>& cosines) {
    std::vector<Real> sums(n);
    for (std::size_t i = 0; i < x.positions.size(); ++i) {
        const std::size_t step = 2 * x.positions[i] + 1;
        const Real value = x.values[i];
        std::size_t m = 0;
        for (std::size_t k = 0; k < n; ++k, m = next_angle(m, step, n)) sums[k] += value * cosines[m];
    }
    return sums;
}

// The inputs of butterfly row i of the radix-r step at length n (r = 2 or 6),
// in the order the butterfly takes them.
std::vector<std::size_t> butterfly_positions(std::size_t n, std::size_t radix, std::size_t i) {
    const std::size_t m = n / radix;
    if (radix == 2) return {i, n - 1 - i};
    return {i, 2 * m - 1 - i, 2 * m + i, 4 * m - 1 - i, 4 * m + i, 6 * m - 1 - i};
}

// For each residue b = 1 .. r-1, the input on row i's positions that the
// butterfly turns into a nonzero in block b alone (largest value 1): the
// chain of residue b then carries the whole output. Exactly, block b of an
// input on those positions s is sum cos(pi (2s+1) b / (2N)) x_s (times 2 for
// b > 0), so the input solves that r x r system for the unit vector e_b.
std::vector<SparseInput> one_residue_inputs(std::size_t n, std::size_t radix, std::size_t i,
                                            const std::vector<Real>& cosines) {
    const auto positions = butterfly_positions(n, radix, i);
    std::vector<SparseInput> inputs;
    for (std::size_t b = 1; b < radix; ++b) {
        // Gauss-Jordan elimination with partial pivoting on [B | e_b].
        std::vector<std::vector<Real>> rows(radix, std::vector<Real>(radix + 1));
        for (std::size_t r = 0; r < radix; ++r) {
            for (std::size_t c = 0; c < radix; ++c) rows[r][c] = cosines[(2 * positions[c] + 1) * r % (4 * n)];
            rows[r][radix] = r == b ? 1 : 0;
        }
        for (std::size_t c = 0; c < radix; ++c) {
            std::size_t pivot = c;
            for (std::size_t r = c + 1; r < radix; ++r) {
                if (std::fabs(rows[r][c]) > std::fabs(rows[pivot][c])) pivot = r;
            }
            std::swap(rows[c], rows[pivot]);
            for (std::size_t r = 0; r < radix; ++r) {
                if (r == c) continue;
                const Real f = rows[r][c] / rows[c][c];
                for (std::size_t k = c; k <= radix; ++k) rows[r][k] -= f * rows[c][k];
            }
        }
        Real largest = 0;
        for (std::size_t c = 0; c < radix; ++c) largest = std::max(largest, std::fabs(rows[c][radix] / rows[c][c]));
        SparseInput x{positions, {}, "row " + std::to_string(i) + " residue " + std::to_string(b)};
        for (std::size_t c = 0; c < radix; ++c) x.values.push_back(static_cast<float>(rows[c][radix] / rows[c][c] / largest));
        inputs.push_back(std::move(x));
    }
    return inputs;
}

// Every sparse input tried at length n: a unit impulse at every position, the
// one-residue inputs of every butterfly row of a recurrence step of `radix`
// (none for radix 0), a constant, alternating signs and random vectors of two
// to eight nonzeros.
std::vector<SparseInput> sparse_inputs(std::size_t n, std::size_t radix, const std::vector<Real>& cosines) {
    std::vector<SparseInput> inputs;
    for (std::size_t i = 0; i < n; ++i) inputs.push_back({{i}, {1.0f}, "impulse at " + std::to_string(i)});
    for (std::size_t i = 0; radix != 0 && i < n / radix; ++i) {
        for (auto& x : one_residue_inputs(n, radix, i, cosines)) inputs.push_back(std::move(x));
    }
    SparseInput constant{{}, {}, "constant"};
    SparseInput alternating{{}, {}, "alternating"};
    for (std::size_t i = 0; i < n; ++i) {
        constant.positions.push_back(i);
        constant.values.push_back(1.0f);
        alternating.positions.push_back(i);
        alternating.values.push_back(i % 2 == 0 ? 1.0f : -1.0f);
    }
    inputs.push_back(std::move(constant));
    inputs.push_back(std::move(alternating));
    std::mt19937 engine(static_cast<unsigned>(n));
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::uniform_int_distribution<std::size_t> position(0, n - 1);
    for (std::size_t nonzeros : {2, 2, 2, 2, 3, 3, 4, 4, 8, 8}) {
        SparseInput x{{}, {}, std::to_string(nonzeros) + " random nonzeros"};
        while (x.positions.size() < std::min(nonzeros, n)) {
            const std::size_t at = position(engine);
            if (std::ranges::find(x.positions, at) != x.positions.end()) continue;
            x.positions.push_back(at);
            x.values.push_back(value(engine));
        }
        inputs.push_back(std::move(x));
    }
    return inputs;
}

// The worst of `inputs` through `executor`.
template <class T>
Worst worst_input(const velta::DctExecutor<T>& executor, const std::vector<SparseInput>& inputs,
                  const std::vector<Real>& cosines) {
    const std::size_t n = executor.length();
    std::vector<T> scratch(executor.scratch_length());
    Worst worst;
    const double limit = bound<T>(n);
    // A batch of inputs per call.
    constexpr std::size_t batch = 64;
    std::vector<T> data;
    for (std::size_t first = 0; first < inputs.size(); first += batch) {
        const std::size_t count = std::min(batch, inputs.size() - first);
        data.assign(count * n, T(0));
        for (std::size_t b = 0; b < count; ++b) {
            const SparseInput& x = inputs[first + b];
            for (std::size_t i = 0; i < x.positions.size(); ++i) data[b * n + x.positions[i]] = T(x.values[i]);
        }
        if (!executor.execute_with_scratch(data, scratch)) std::abort();
        for (std::size_t b = 0; b < count; ++b) {
            const SparseInput& x = inputs[first + b];
            const double error =
                velta::reference::relative_rms_error<T>(std::span<const T>(data).subspan(b * n, n), exact_dct2(x, n, cosines));
            worst.take(error / limit, n, x.name);
        }
    }
    return worst;
}

// The recurrence executor of `radix` at the top of length n, over the planned N/radix.
template <class T>
velta::ExecutorHandle<T> recurrence_step(std::size_t n, std::size_t radix) {
    auto inner = velta::plan_dct2<T>(n / radix);
    if (!inner) std::abort();
    auto top = radix == 6 ? velta::Dct2MixedRadix6<T>::create(n, std::move(*inner))
                          : velta::Dct2MixedRadix2<T>::create(n, std::move(*inner));
    if (!top) std::abort();
    return std::move(*top);
}

template <class T>
velta::ExecutorHandle<T> planned(std::size_t n) {
    auto plan = velta::plan_dct2<T>(n);
    if (!plan) std::abort();
    return std::move(*plan);
}

struct Row {
    Worst single;
    Worst twice;
    void take(const Row& other) {
        if (other.single.ratio > single.ratio) single = other.single;
        if (other.twice.ratio > twice.ratio) twice = other.twice;
    }
};

// Runs `measure(key)` for every key on `threads` threads; each result is
// printed as it comes and kept at rows[key].
template <class Measure>
std::vector<Row> measure_all(const std::vector<std::size_t>& keys, std::size_t largest, unsigned threads,
                             const char* label, Measure measure) {
    std::vector<Row> rows(largest + 1);
    std::atomic<std::size_t> next{0};
    std::mutex print;
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < keys.size();) {
            const Row row = measure(keys[i]);
            rows[keys[i]] = row;
            if (row.single.n == 0) continue;
            const std::lock_guard lock(print);
            std::printf("%s %zu: single %.3f (N=%zu, %s), double %.3f (N=%zu, %s)\n", label, keys[i], row.single.ratio,
                        row.single.n, row.single.input.c_str(), row.twice.ratio, row.twice.n,
                        row.twice.input.c_str());
            std::fflush(stdout);
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
    return rows;
}

// The worst of each range [2^j, 2^(j+1)) of keys.
void print_ranges(const std::vector<Row>& rows, const char* label) {
    std::printf("\n    %-12s single  double\n", label);
    for (std::size_t low = 1; low < rows.size(); low *= 2) {
        Row worst;
        for (std::size_t key = low; key < 2 * low && key < rows.size(); ++key) worst.take(rows[key]);
        if (worst.single.n == 0) continue;
        const std::string range = std::to_string(low) + "-" + std::to_string(std::min(2 * low, rows.size()) - 1);
        std::printf("    %-12s %5.2f   %5.2f\n", range.c_str(), worst.single.ratio, worst.twice.ratio);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    auto number = [&](int i, std::size_t otherwise) {
        return argc > i ? static_cast<std::size_t>(std::strtoul(argv[i], nullptr, 10)) : otherwise;
    };
    if (mode == "chains") {
        // Every chain up to 511, then 256 an octave.
        const std::size_t longest = number(2, 2048);
        std::vector<std::size_t> chains;
        for (std::size_t chain = 2; chain <= longest; chain += std::max<std::size_t>(1, std::bit_floor(chain) / 256))
            chains.push_back(chain);
        const auto rows = measure_all(chains, longest, static_cast<unsigned>(number(3, 4)), "chain", [](std::size_t chain) {
            Row row;
            for (std::size_t radix : {2, 6}) {
                const std::size_t n = radix * chain;
                if (recurrence_radix(n) != radix) continue;
                const auto cosines = kernel_cosines(n);
                const auto inputs = sparse_inputs(n, radix, cosines);
                row.take({worst_input<float>(*recurrence_step<float>(n, radix), inputs, cosines),
                          worst_input<double>(*recurrence_step<double>(n, radix), inputs, cosines)});
            }
            return row;
        });
        print_ranges(rows, "chain");
        return 0;
    }
    if (mode == "planned") {
        const std::size_t first = number(2, 2);
        const std::size_t last = number(3, 4096);
        std::vector<std::size_t> lengths;
        for (std::size_t n = first; n <= last; ++n) lengths.push_back(n);
        const auto rows = measure_all(lengths, last, static_cast<unsigned>(number(4, 4)), "N", [](std::size_t n) {
            const auto cosines = kernel_cosines(n);
            const auto inputs = sparse_inputs(n, 0, cosines);
            return Row{worst_input<float>(*planned<float>(n), inputs, cosines),
                       worst_input<double>(*planned<double>(n), inputs, cosines)};
        });
        print_ranges(rows, "N");
        return 0;
    }
    std::fprintf(stderr, "usage: dct2_chain_accuracy chains [longest chain [threads]]\n"
                         "       dct2_chain_accuracy planned [first N [last N [threads]]]\n");
    return 2;
}
