// Constant tables of the trigonometry of pi*x.
// Entry k of the double-double tables holds f(pi*k/64) as (lo, hi): hi the double
// nearest to the exact value, lo the double nearest to the remainder, except the
// entries given by their bit patterns (sine entry 64; tangent entries 32,
// 48, 64, 80, 96 and 112). The single-precision tables are the hi parts of the even
// entries. tests/cpp/test_trigonometry.cpp re-derives every entry with MPFR.
#pragma once

#include <array>

#include "trig/double_double.hpp"

namespace velta::trig {

// sin(pi*k/64), k = 0..127; the cosine of pi*k/64 is entry (k + 32) mod 128.
inline constexpr std::array<DoubleDouble, 128> SIN_PI_TABLE = {{
    {0.0, 0.0},  // 0
    {-0x1.912bd0d569a90p-61, 0x1.91f65f10dd814p-5},  // 1
    {-0x1.e2718d26ed688p-60, 0x1.917a6bc29b42cp-4},  // 2
    {0x1.13000a89a11e0p-58, 0x1.2c8106e8e613ap-3},  // 3
    {-0x1.26d19b9ff8d82p-57, 0x1.8f8b83c69a60bp-3},  // 4
    {-0x1.42deef11da2c4p-57, 0x1.f19f97b215f1bp-3},  // 5
    {-0x1.5d28da2c4612dp-56, 0x1.294062ed59f06p-2},  // 6
    {-0x1.efdc0d58cf620p-62, 0x1.58f9a75ab1fddp-2},  // 7
    {-0x1.72cedd3d5a610p-57, 0x1.87de2a6aea963p-2},  // 8
    {0x1.5b362cb974183p-57, 0x1.b5d1009e15cc0p-2},  // 9
    {0x1.e0d891d3c6841p-58, 0x1.e2b5d3806f63bp-2},  // 10
    {-0x1.a5a014347406cp-55, 0x1.073879922ffeep-1},  // 11
    {0x1.b25dd267f6600p-55, 0x1.1c73b39ae68c8p-1},  // 12
    {-0x1.efcc626f74a6fp-57, 0x1.30ff7fce17035p-1},  // 13
    {0x1.8076a2cfdc6b3p-57, 0x1.44cf325091dd6p-1},  // 14
    {-0x1.75720992bfbb2p-55, 0x1.57d69348ceca0p-1},  // 15
    {-0x1.bdd3413b26456p-55, 0x1.6a09e667f3bcdp-1},  // 16
    {-0x1.0f537acdf0ad7p-56, 0x1.7b5df226aafafp-1},  // 17
    {-0x1.2c5e12ed1336dp-55, 0x1.8bc806b151741p-1},  // 18
    {-0x1.30ee286712474p-55, 0x1.9b3e047f38741p-1},  // 19
    {0x1.9f630e8b6dac8p-60, 0x1.a9b66290ea1a3p-1},  // 20
    {-0x1.bc69f324e6d61p-55, 0x1.b728345196e3ep-1},  // 21
    {-0x1.6e0b1757c8d07p-56, 0x1.c38b2f180bdb1p-1},  // 22
    {-0x1.e7b6bb5ab58aep-58, 0x1.ced7af43cc773p-1},  // 23
    {0x1.457e610231ac2p-56, 0x1.d906bcf328d46p-1},  // 24
    {-0x1.014c76c126527p-55, 0x1.e212104f686e5p-1},  // 25
    {0x1.760b1e2e3f81ep-55, 0x1.e9f4156c62ddap-1},  // 26
    {0x1.52c7adc6b4989p-56, 0x1.f0a7efb9230d7p-1},  // 27
    {0x1.562172a361fd3p-56, 0x1.f6297cff75cb0p-1},  // 28
    {-0x1.7a0a8ca13571fp-55, 0x1.fa7557f08a517p-1},  // 29
    {-0x1.87df6378811c7p-55, 0x1.fd88da3d12526p-1},  // 30
    {-0x1.c57bc2e24aa15p-57, 0x1.ff621e3796d7ep-1},  // 31
    {0.0, 0x1.0000000000000p+0},  // 32
    {-0x1.c57bc2e24aa15p-57, 0x1.ff621e3796d7ep-1},  // 33
    {-0x1.87df6378811c7p-55, 0x1.fd88da3d12526p-1},  // 34
    {-0x1.7a0a8ca13571fp-55, 0x1.fa7557f08a517p-1},  // 35
    {0x1.562172a361fd3p-56, 0x1.f6297cff75cb0p-1},  // 36
    {0x1.52c7adc6b4989p-56, 0x1.f0a7efb9230d7p-1},  // 37
    {0x1.760b1e2e3f81ep-55, 0x1.e9f4156c62ddap-1},  // 38
    {-0x1.014c76c126527p-55, 0x1.e212104f686e5p-1},  // 39
    {0x1.457e610231ac2p-56, 0x1.d906bcf328d46p-1},  // 40
    {-0x1.e7b6bb5ab58aep-58, 0x1.ced7af43cc773p-1},  // 41
    {-0x1.6e0b1757c8d07p-56, 0x1.c38b2f180bdb1p-1},  // 42
    {-0x1.bc69f324e6d61p-55, 0x1.b728345196e3ep-1},  // 43
    {0x1.9f630e8b6dac8p-60, 0x1.a9b66290ea1a3p-1},  // 44
    {-0x1.30ee286712474p-55, 0x1.9b3e047f38741p-1},  // 45
    {-0x1.2c5e12ed1336dp-55, 0x1.8bc806b151741p-1},  // 46
    {-0x1.0f537acdf0ad7p-56, 0x1.7b5df226aafafp-1},  // 47
    {-0x1.bdd3413b26456p-55, 0x1.6a09e667f3bcdp-1},  // 48
    {-0x1.75720992bfbb2p-55, 0x1.57d69348ceca0p-1},  // 49
    {0x1.8076a2cfdc6b3p-57, 0x1.44cf325091dd6p-1},  // 50
    {-0x1.efcc626f74a6fp-57, 0x1.30ff7fce17035p-1},  // 51
    {0x1.b25dd267f6600p-55, 0x1.1c73b39ae68c8p-1},  // 52
    {-0x1.a5a014347406cp-55, 0x1.073879922ffeep-1},  // 53
    {0x1.e0d891d3c6841p-58, 0x1.e2b5d3806f63bp-2},  // 54
    {0x1.5b362cb974183p-57, 0x1.b5d1009e15cc0p-2},  // 55
    {-0x1.72cedd3d5a610p-57, 0x1.87de2a6aea963p-2},  // 56
    {-0x1.efdc0d58cf620p-62, 0x1.58f9a75ab1fddp-2},  // 57
    {-0x1.5d28da2c4612dp-56, 0x1.294062ed59f06p-2},  // 58
    {-0x1.42deef11da2c4p-57, 0x1.f19f97b215f1bp-3},  // 59
    {-0x1.26d19b9ff8d82p-57, 0x1.8f8b83c69a60bp-3},  // 60
    {0x1.13000a89a11e0p-58, 0x1.2c8106e8e613ap-3},  // 61
    {-0x1.e2718d26ed688p-60, 0x1.917a6bc29b42cp-4},  // 62
    {-0x1.912bd0d569a90p-61, 0x1.91f65f10dd814p-5},  // 63
    {-0x1.1056713b19377p-204, -0x1.f77598338bfdfp-150},  // 64
    {0x1.912bd0d569a90p-61, -0x1.91f65f10dd814p-5},  // 65
    {0x1.e2718d26ed688p-60, -0x1.917a6bc29b42cp-4},  // 66
    {-0x1.13000a89a11e0p-58, -0x1.2c8106e8e613ap-3},  // 67
    {0x1.26d19b9ff8d82p-57, -0x1.8f8b83c69a60bp-3},  // 68
    {0x1.42deef11da2c4p-57, -0x1.f19f97b215f1bp-3},  // 69
    {0x1.5d28da2c4612dp-56, -0x1.294062ed59f06p-2},  // 70
    {0x1.efdc0d58cf620p-62, -0x1.58f9a75ab1fddp-2},  // 71
    {0x1.72cedd3d5a610p-57, -0x1.87de2a6aea963p-2},  // 72
    {-0x1.5b362cb974183p-57, -0x1.b5d1009e15cc0p-2},  // 73
    {-0x1.e0d891d3c6841p-58, -0x1.e2b5d3806f63bp-2},  // 74
    {0x1.a5a014347406cp-55, -0x1.073879922ffeep-1},  // 75
    {-0x1.b25dd267f6600p-55, -0x1.1c73b39ae68c8p-1},  // 76
    {0x1.efcc626f74a6fp-57, -0x1.30ff7fce17035p-1},  // 77
    {-0x1.8076a2cfdc6b3p-57, -0x1.44cf325091dd6p-1},  // 78
    {0x1.75720992bfbb2p-55, -0x1.57d69348ceca0p-1},  // 79
    {0x1.bdd3413b26456p-55, -0x1.6a09e667f3bcdp-1},  // 80
    {0x1.0f537acdf0ad7p-56, -0x1.7b5df226aafafp-1},  // 81
    {0x1.2c5e12ed1336dp-55, -0x1.8bc806b151741p-1},  // 82
    {0x1.30ee286712474p-55, -0x1.9b3e047f38741p-1},  // 83
    {-0x1.9f630e8b6dac8p-60, -0x1.a9b66290ea1a3p-1},  // 84
    {0x1.bc69f324e6d61p-55, -0x1.b728345196e3ep-1},  // 85
    {0x1.6e0b1757c8d07p-56, -0x1.c38b2f180bdb1p-1},  // 86
    {0x1.e7b6bb5ab58aep-58, -0x1.ced7af43cc773p-1},  // 87
    {-0x1.457e610231ac2p-56, -0x1.d906bcf328d46p-1},  // 88
    {0x1.014c76c126527p-55, -0x1.e212104f686e5p-1},  // 89
    {-0x1.760b1e2e3f81ep-55, -0x1.e9f4156c62ddap-1},  // 90
    {-0x1.52c7adc6b4989p-56, -0x1.f0a7efb9230d7p-1},  // 91
    {-0x1.562172a361fd3p-56, -0x1.f6297cff75cb0p-1},  // 92
    {0x1.7a0a8ca13571fp-55, -0x1.fa7557f08a517p-1},  // 93
    {0x1.87df6378811c7p-55, -0x1.fd88da3d12526p-1},  // 94
    {0x1.c57bc2e24aa15p-57, -0x1.ff621e3796d7ep-1},  // 95
    {0.0, -0x1.0000000000000p+0},  // 96
    {0x1.c57bc2e24aa15p-57, -0x1.ff621e3796d7ep-1},  // 97
    {0x1.87df6378811c7p-55, -0x1.fd88da3d12526p-1},  // 98
    {0x1.7a0a8ca13571fp-55, -0x1.fa7557f08a517p-1},  // 99
    {-0x1.562172a361fd3p-56, -0x1.f6297cff75cb0p-1},  // 100
    {-0x1.52c7adc6b4989p-56, -0x1.f0a7efb9230d7p-1},  // 101
    {-0x1.760b1e2e3f81ep-55, -0x1.e9f4156c62ddap-1},  // 102
    {0x1.014c76c126527p-55, -0x1.e212104f686e5p-1},  // 103
    {-0x1.457e610231ac2p-56, -0x1.d906bcf328d46p-1},  // 104
    {0x1.e7b6bb5ab58aep-58, -0x1.ced7af43cc773p-1},  // 105
    {0x1.6e0b1757c8d07p-56, -0x1.c38b2f180bdb1p-1},  // 106
    {0x1.bc69f324e6d61p-55, -0x1.b728345196e3ep-1},  // 107
    {-0x1.9f630e8b6dac8p-60, -0x1.a9b66290ea1a3p-1},  // 108
    {0x1.30ee286712474p-55, -0x1.9b3e047f38741p-1},  // 109
    {0x1.2c5e12ed1336dp-55, -0x1.8bc806b151741p-1},  // 110
    {0x1.0f537acdf0ad7p-56, -0x1.7b5df226aafafp-1},  // 111
    {0x1.bdd3413b26456p-55, -0x1.6a09e667f3bcdp-1},  // 112
    {0x1.75720992bfbb2p-55, -0x1.57d69348ceca0p-1},  // 113
    {-0x1.8076a2cfdc6b3p-57, -0x1.44cf325091dd6p-1},  // 114
    {0x1.efcc626f74a6fp-57, -0x1.30ff7fce17035p-1},  // 115
    {-0x1.b25dd267f6600p-55, -0x1.1c73b39ae68c8p-1},  // 116
    {0x1.a5a014347406cp-55, -0x1.073879922ffeep-1},  // 117
    {-0x1.e0d891d3c6841p-58, -0x1.e2b5d3806f63bp-2},  // 118
    {-0x1.5b362cb974183p-57, -0x1.b5d1009e15cc0p-2},  // 119
    {0x1.72cedd3d5a610p-57, -0x1.87de2a6aea963p-2},  // 120
    {0x1.efdc0d58cf620p-62, -0x1.58f9a75ab1fddp-2},  // 121
    {0x1.5d28da2c4612dp-56, -0x1.294062ed59f06p-2},  // 122
    {0x1.42deef11da2c4p-57, -0x1.f19f97b215f1bp-3},  // 123
    {0x1.26d19b9ff8d82p-57, -0x1.8f8b83c69a60bp-3},  // 124
    {-0x1.13000a89a11e0p-58, -0x1.2c8106e8e613ap-3},  // 125
    {0x1.e2718d26ed688p-60, -0x1.917a6bc29b42cp-4},  // 126
    {0x1.912bd0d569a90p-61, -0x1.91f65f10dd814p-5},  // 127
}};

// tan(pi*k/64), k = 0..127 (entries 32 and 96 are the poles; see above).
inline constexpr std::array<DoubleDouble, 128> TAN_PI_TABLE = {{
    {0.0, 0.0},  // 0
    {0x1.ada13ceebab9dp-64, 0x1.927278a3b1162p-5},  // 1
    {0x1.87d054f689d7ap-58, 0x1.936bb8c5b2da2p-4},  // 2
    {0x1.2cfb5a746f62cp-58, 0x1.2fcac73a60640p-3},  // 3
    {0x1.ef5d367441946p-61, 0x1.975f5e0553158p-3},  // 4
    {0x1.5a6d6c3c8b6a7p-57, 0x1.007fa758626aep-2},  // 5
    {-0x1.d704d1bfdb6e8p-57, 0x1.36a08355c63dcp-2},  // 6
    {0x1.78e945dc3913cp-57, 0x1.6e649f7d78649p-2},  // 7
    {0x1.08b2fb1366ea9p-56, 0x1.a827999fcef32p-2},  // 8
    {0x1.41522f15e53c5p-56, 0x1.e450e0d273e7ap-2},  // 9
    {-0x1.e564bcd1e635dp-55, 0x1.11ab7190834ecp-1},  // 10
    {-0x1.10b4421e6a4f8p-55, 0x1.32e1889047ffdp-1},  // 11
    {0x1.7a8c52172b675p-55, 0x1.561b82ab7f990p-1},  // 12
    {-0x1.aa7538e44e996p-55, 0x1.7bb99ed2990cfp-1},  // 13
    {-0x1.a6db80fe796fep-56, 0x1.a43002ae42850p-1},  // 14
    {0x1.8dcad85e60fbep-56, 0x1.d00cbc7384d2ep-1},  // 15
    {0.0, 0x1.0000000000000p+0},  // 16
    {0x1.946cc0b66979fp-54, 0x1.1a73d55278c4bp+0},  // 17
    {-0x1.87e5ad9735569p-56, 0x1.37efd8d87607ep+0},  // 18
    {0x1.6a085e3bc3af6p-55, 0x1.592d11142fa55p+0},  // 19
    {0x1.419fa6954928fp-54, 0x1.7f218e25a7461p+0},  // 20
    {-0x1.b6fb77846d763p-56, 0x1.ab1c35d8a74eap+0},  // 21
    {0x1.0fb3e75c7098ep-55, 0x1.def13b73c1406p+0},  // 22
    {0x1.7ce6cb463c972p-54, 0x1.0ea21d716fbf7p+1},  // 23
    {0x1.21165f626cdd5p-53, 0x1.3504f333f9de6p+1},  // 24
    {0x1.aca947bfb1dccp-56, 0x1.65bc6cc825147p+1},  // 25
    {-0x1.b7a14d0d691bep-54, 0x1.a5f59e90600ddp+1},  // 26
    {-0x1.89fcd637fbf3bp-55, 0x1.ff01305ecd8dcp+1},  // 27
    {0x1.10706fed37f0ep-55, 0x1.41bfee2424771p+2},  // 28
    {-0x1.ae397239c5a0dp-53, 0x1.af73f4ca3310fp+2},  // 29
    {0x1.351daea79411dp-51, 0x1.44e6c595afdccp+3},  // 30
    {-0x1.b6e6b4de0cd24p-56, 0x1.45affed201b55p+4},  // 31
    {-0x1.4a74167598cebp+96, -0x1.0457bf6be49c7p+150},  // 32
    {0x1.b6e6b4de0cd24p-56, -0x1.45affed201b55p+4},  // 33
    {-0x1.351daea79411dp-51, -0x1.44e6c595afdccp+3},  // 34
    {0x1.ae397239c5a0dp-53, -0x1.af73f4ca3310fp+2},  // 35
    {-0x1.10706fed37f0ep-55, -0x1.41bfee2424771p+2},  // 36
    {0x1.89fcd637fbf3bp-55, -0x1.ff01305ecd8dcp+1},  // 37
    {0x1.b7a14d0d691bep-54, -0x1.a5f59e90600ddp+1},  // 38
    {-0x1.aca947bfb1dccp-56, -0x1.65bc6cc825147p+1},  // 39
    {-0x1.21165f626cdd5p-53, -0x1.3504f333f9de6p+1},  // 40
    {-0x1.7ce6cb463c972p-54, -0x1.0ea21d716fbf7p+1},  // 41
    {-0x1.0fb3e75c7098ep-55, -0x1.def13b73c1406p+0},  // 42
    {0x1.b6fb77846d763p-56, -0x1.ab1c35d8a74eap+0},  // 43
    {-0x1.419fa6954928fp-54, -0x1.7f218e25a7461p+0},  // 44
    {-0x1.6a085e3bc3af6p-55, -0x1.592d11142fa55p+0},  // 45
    {0x1.87e5ad9735569p-56, -0x1.37efd8d87607ep+0},  // 46
    {-0x1.946cc0b66979fp-54, -0x1.1a73d55278c4bp+0},  // 47
    {0x1.8000000000000p-149, -0x1.0000000000000p+0},  // 48
    {-0x1.8dcad85e60fbep-56, -0x1.d00cbc7384d2ep-1},  // 49
    {0x1.a6db80fe796fep-56, -0x1.a43002ae42850p-1},  // 50
    {0x1.aa7538e44e996p-55, -0x1.7bb99ed2990cfp-1},  // 51
    {-0x1.7a8c52172b675p-55, -0x1.561b82ab7f990p-1},  // 52
    {0x1.10b4421e6a4f8p-55, -0x1.32e1889047ffdp-1},  // 53
    {0x1.e564bcd1e635dp-55, -0x1.11ab7190834ecp-1},  // 54
    {-0x1.41522f15e53c5p-56, -0x1.e450e0d273e7ap-2},  // 55
    {-0x1.08b2fb1366ea9p-56, -0x1.a827999fcef32p-2},  // 56
    {-0x1.78e945dc3913cp-57, -0x1.6e649f7d78649p-2},  // 57
    {0x1.d704d1bfdb6e8p-57, -0x1.36a08355c63dcp-2},  // 58
    {-0x1.5a6d6c3c8b6a7p-57, -0x1.007fa758626aep-2},  // 59
    {-0x1.ef5d367441946p-61, -0x1.975f5e0553158p-3},  // 60
    {-0x1.2cfb5a746f62cp-58, -0x1.2fcac73a60640p-3},  // 61
    {-0x1.87d054f689d7ap-58, -0x1.936bb8c5b2da2p-4},  // 62
    {-0x1.ada13ceebab9dp-64, -0x1.927278a3b1162p-5},  // 63
    {0x1.1056713b19377p-204, 0x1.f77598338bfdfp-150},  // 64
    {0x1.ada13ceebab9dp-64, 0x1.927278a3b1162p-5},  // 65
    {0x1.87d054f689d7ap-58, 0x1.936bb8c5b2da2p-4},  // 66
    {0x1.2cfb5a746f62cp-58, 0x1.2fcac73a60640p-3},  // 67
    {0x1.ef5d367441946p-61, 0x1.975f5e0553158p-3},  // 68
    {0x1.5a6d6c3c8b6a7p-57, 0x1.007fa758626aep-2},  // 69
    {-0x1.d704d1bfdb6e8p-57, 0x1.36a08355c63dcp-2},  // 70
    {0x1.78e945dc3913cp-57, 0x1.6e649f7d78649p-2},  // 71
    {0x1.08b2fb1366ea9p-56, 0x1.a827999fcef32p-2},  // 72
    {0x1.41522f15e53c5p-56, 0x1.e450e0d273e7ap-2},  // 73
    {-0x1.e564bcd1e635dp-55, 0x1.11ab7190834ecp-1},  // 74
    {-0x1.10b4421e6a4f8p-55, 0x1.32e1889047ffdp-1},  // 75
    {0x1.7a8c52172b675p-55, 0x1.561b82ab7f990p-1},  // 76
    {-0x1.aa7538e44e996p-55, 0x1.7bb99ed2990cfp-1},  // 77
    {-0x1.a6db80fe796fep-56, 0x1.a43002ae42850p-1},  // 78
    {0x1.8dcad85e60fbep-56, 0x1.d00cbc7384d2ep-1},  // 79
    {0x1.0000000000000p-148, 0x1.0000000000000p+0},  // 80
    {0x1.946cc0b66979fp-54, 0x1.1a73d55278c4bp+0},  // 81
    {-0x1.87e5ad9735569p-56, 0x1.37efd8d87607ep+0},  // 82
    {0x1.6a085e3bc3af6p-55, 0x1.592d11142fa55p+0},  // 83
    {0x1.419fa6954928fp-54, 0x1.7f218e25a7461p+0},  // 84
    {-0x1.b6fb77846d763p-56, 0x1.ab1c35d8a74eap+0},  // 85
    {0x1.0fb3e75c7098ep-55, 0x1.def13b73c1406p+0},  // 86
    {0x1.7ce6cb463c972p-54, 0x1.0ea21d716fbf7p+1},  // 87
    {0x1.21165f626cdd5p-53, 0x1.3504f333f9de6p+1},  // 88
    {0x1.aca947bfb1dccp-56, 0x1.65bc6cc825147p+1},  // 89
    {-0x1.b7a14d0d691bep-54, 0x1.a5f59e90600ddp+1},  // 90
    {-0x1.89fcd637fbf3bp-55, 0x1.ff01305ecd8dcp+1},  // 91
    {0x1.10706fed37f0ep-55, 0x1.41bfee2424771p+2},  // 92
    {-0x1.ae397239c5a0dp-53, 0x1.af73f4ca3310fp+2},  // 93
    {0x1.351daea79411dp-51, 0x1.44e6c595afdccp+3},  // 94
    {-0x1.b6e6b4de0cd24p-56, 0x1.45affed201b55p+4},  // 95
    {0x1.e41fc41bbdd8ep+93, -0x1.5b1fa9e530d0ap+148},  // 96
    {0x1.b6e6b4de0cd24p-56, -0x1.45affed201b55p+4},  // 97
    {-0x1.351daea79411dp-51, -0x1.44e6c595afdccp+3},  // 98
    {0x1.ae397239c5a0dp-53, -0x1.af73f4ca3310fp+2},  // 99
    {-0x1.10706fed37f0ep-55, -0x1.41bfee2424771p+2},  // 100
    {0x1.89fcd637fbf3bp-55, -0x1.ff01305ecd8dcp+1},  // 101
    {0x1.b7a14d0d691bep-54, -0x1.a5f59e90600ddp+1},  // 102
    {-0x1.aca947bfb1dccp-56, -0x1.65bc6cc825147p+1},  // 103
    {-0x1.21165f626cdd5p-53, -0x1.3504f333f9de6p+1},  // 104
    {-0x1.7ce6cb463c972p-54, -0x1.0ea21d716fbf7p+1},  // 105
    {-0x1.0fb3e75c7098ep-55, -0x1.def13b73c1406p+0},  // 106
    {0x1.b6fb77846d763p-56, -0x1.ab1c35d8a74eap+0},  // 107
    {-0x1.419fa6954928fp-54, -0x1.7f218e25a7461p+0},  // 108
    {-0x1.6a085e3bc3af6p-55, -0x1.592d11142fa55p+0},  // 109
    {0x1.87e5ad9735569p-56, -0x1.37efd8d87607ep+0},  // 110
    {-0x1.946cc0b66979fp-54, -0x1.1a73d55278c4bp+0},  // 111
    {0x1.e000000000000p-147, -0x1.0000000000000p+0},  // 112
    {-0x1.8dcad85e60fbep-56, -0x1.d00cbc7384d2ep-1},  // 113
    {0x1.a6db80fe796fep-56, -0x1.a43002ae42850p-1},  // 114
    {0x1.aa7538e44e996p-55, -0x1.7bb99ed2990cfp-1},  // 115
    {-0x1.7a8c52172b675p-55, -0x1.561b82ab7f990p-1},  // 116
    {0x1.10b4421e6a4f8p-55, -0x1.32e1889047ffdp-1},  // 117
    {0x1.e564bcd1e635dp-55, -0x1.11ab7190834ecp-1},  // 118
    {-0x1.41522f15e53c5p-56, -0x1.e450e0d273e7ap-2},  // 119
    {-0x1.08b2fb1366ea9p-56, -0x1.a827999fcef32p-2},  // 120
    {-0x1.78e945dc3913cp-57, -0x1.6e649f7d78649p-2},  // 121
    {0x1.d704d1bfdb6e8p-57, -0x1.36a08355c63dcp-2},  // 122
    {-0x1.5a6d6c3c8b6a7p-57, -0x1.007fa758626aep-2},  // 123
    {-0x1.ef5d367441946p-61, -0x1.975f5e0553158p-3},  // 124
    {-0x1.2cfb5a746f62cp-58, -0x1.2fcac73a60640p-3},  // 125
    {-0x1.87d054f689d7ap-58, -0x1.936bb8c5b2da2p-4},  // 126
    {-0x1.ada13ceebab9dp-64, -0x1.927278a3b1162p-5},  // 127
}};

// sin(pi*j/32), j = 0..63: the hi parts of the even entries of SIN_PI_TABLE
// (entry 32 is therefore -1.3779234748660882e-45, not 0).
inline constexpr std::array<double, 64> SIN_PI_32_TABLE = [] {
    // Value-initialising the array gives every element a defined value before the loop, as a
    // constant expression requires. The lambda is invoked at once to initialise a constexpr
    // variable, so the whole table is built during compilation from SIN_PI_TABLE. Because the copy
    // is derived rather than written out, any change to the double-double table reaches the
    // single-precision code automatically. No code runs at program start.
    std::array<double, 64> table{};
    // Doubling j turns a step of pi/32 into two steps of pi/64; the largest index is 126, inside
    // the 128 entries. Only hi is copied, so single-precision callers see each value rounded once
    // to double and never the lo remainder. sincospi in single.cpp reads entry a mod 64 as sin(pi
    // a/32) and entry (a + 16) mod 64 as the cosine. For example, a = 24 reads SIN_PI_TABLE[48].hi
    // and SIN_PI_TABLE[80].hi, the sine and cosine of 3pi/4.
    for (int j = 0; j < 64; ++j) table[j] = SIN_PI_TABLE[2 * j].hi;
    // The finished array is returned by value into the constexpr variable.
    return table;
}();

// tan(pi*i/32), i = 0..63: the hi parts of the even entries of TAN_PI_TABLE.
inline constexpr std::array<double, 64> TAN_PI_32_TABLE = [] {
    // This is built the same way as the sine table: a value-initialised array, filled in a
    // compile-time loop and returned into a constexpr variable. tanpi in single.cpp indexes it
    // with k mod 64 through an unsigned cast. Since tan has period 1, which is 32 steps of pi/32,
    // the 64 entries cover two periods and give the same value for k and k + 32.
    std::array<double, 64> table{};
    // Entries 16 and 48 copy the hi parts of pole entries 32 and 96, which are huge finite values
    // rather than infinity. single.cpp's tanpi returns infinity itself for exact half-integers and
    // reaches these entries only with a nonzero remainder, where the addition formula then tends
    // to -1/z. Entry 32 copies entry 64, a tiny nonzero value, not 0. Entries 8, 24, 40 and 56
    // have hi parts of exactly ±1; the tiny lo parts of entries 48, 80 and 112 are dropped here.
    for (int i = 0; i < 64; ++i) table[i] = TAN_PI_TABLE[2 * i].hi;
    // The array is returned by value, so both derived tables are plain std::array<double, 64>
    // constants beside the double-double ones.
    return table;
}();

}  // namespace velta::trig
