#!/usr/bin/env bash
# Runs every test, leg by leg, and prints the time of each leg at the end:
#   release      the C++ tests, optimised
#   baseline     the C++ tests but the trigonometry sweeps again, the long sweeps
#                on a sample, with the baseline copies of the FFT and of the
#                kernels' vector loops (the ones processors without AVX2 run) forced
#   sanitizers   the C++ tests under AddressSanitizer and UndefinedBehaviorSanitizer,
#                the long sweeps on a sample
#   threads      the C++ tests that start threads, under ThreadSanitizer, the long
#                sweeps on a sample
#   Python X.Y   `pip install .` and the Python tests (some compare with
#                scipy.fft), in a virtual environment under build/ for each
#                interpreter in python_versions
# Installs the Debian packages it needs when missing; never installs anything
# into the interpreters it finds. Any failing leg fails the script. A line
# reports each leg and each test shard as it ends.
#
# It has to stay within 25 minutes on 2 cores from a cold compiler cache. The
# build output ends with the slowest compiles of each build: a source that
# takes much more than the others (a minute under the sanitizers) should be
# split, per precision or per group of instances (see src/fft/passes/).
set -euo pipefail
cd "$(dirname "$0")/.."

python_versions=(3.11 3.13)

jobs=$(nproc)
sudo_if_needed() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

debian_packages=(libgtest-dev libmpfr-dev libgmp-dev ninja-build ccache)
if ! dpkg -s "${debian_packages[@]}" >/dev/null 2>&1; then
  sudo_if_needed apt-get update -qq
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${debian_packages[@]}" >/dev/null
fi

# One compiler for every build, the C++ tests' and pip's alike: ccache keys on
# the compiler's path, so the Python builds then reuse the library objects of
# the release build instead of compiling them again.
export CXX=${CXX:-$(command -v g++)}
export CMAKE_CXX_COMPILER_LAUNCHER=ccache
export CMAKE_ARGS="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs

# Four C++ legs and one a Python version.
leg_count=$((4 + ${#python_versions[@]}))
legs=()
leg_start=0
start_leg() {
  legs+=("$1")
  leg_start=$SECONDS
  echo "== leg ${#legs[@]} of $leg_count: $1"
}
end_leg() {
  local seconds=$((SECONDS - leg_start))
  legs[-1]="${legs[-1]}|${seconds}"
  echo "-- leg ${#legs[@]} of $leg_count passed ($seconds s; $SECONDS s since the start)"
}
print_times() {
  local status=$?
  echo "== Time per leg (s)"
  local entry
  for entry in "${legs[@]}"; do
    if [[ $entry == *"|"* ]]; then
      printf '%6s  %s\n' "${entry##*|}" "${entry%|*}"
    else
      printf '%6s  %s\n' "failed" "$entry"
    fi
  done
  printf '%6s  %s\n' "$SECONDS" "all"
  exit "$status"
}
trap print_times EXIT

# Configures and builds a C++ test build in build/$1 (further arguments go to
# CMake), then lists its slowest compiles.
build_tests() {
  local folder=build/$1
  shift
  cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTA_BUILD_TESTS=ON -DVELTA_BUILD_PYTHON=OFF \
    "$@" >/dev/null
  cmake --build "$folder" -j "$jobs"
  # .ninja_log has a line per step run: start and end (ms), mtime, output.
  echo "slowest compiles (s):"
  awk -F'\t' '$4 ~ /\.o$/ {seconds[$4] = ($2 - $1) / 1000} END {for (o in seconds) printf "%7.1f  %s\n", seconds[o], o}' \
    "$folder/.ninja_log" | sort -rn | awk 'NR <= 3'
}

# Runs a test binary (with its arguments) as one shard per core side by side:
# most tests run on one thread. As each shard ends, a line says so, followed
# by the shard's output.
run_sharded() {
  local outputs status=0 shard shard_status finished start=$SECONDS
  local -A shard_of_pid=()
  outputs=$(mktemp -d)
  for ((shard = 0; shard < jobs; shard++)); do
    GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$shard "$@" >"$outputs/$shard" 2>&1 &
    shard_of_pid[$!]=$shard
  done
  while ((${#shard_of_pid[@]})); do
    shard_status=0
    wait -n -p finished "${!shard_of_pid[@]}" || shard_status=$?
    shard=${shard_of_pid[$finished]}
    unset "shard_of_pid[$finished]"
    if ((shard_status == 0)); then
      echo "-- shard $((shard + 1)) of $jobs passed ($((SECONDS - start)) s)"
    else
      echo "-- shard $((shard + 1)) of $jobs FAILED ($((SECONDS - start)) s)"
      status=1
    fi
    cat "$outputs/$shard"
  done
  rm -rf "$outputs"
  return "$status"
}

# The trigonometry sweeps spread over every core themselves: they run first,
# on their own, and the other tests then as shards.
threaded_sweeps='TrigTable.*OfEveryLength*:Trigonometry.*TableArguments'

start_leg "C++ tests (release)"
build_tests release
sweeps_start=$SECONDS
build/release/velta_tests --gtest_brief=1 --gtest_filter="$threaded_sweeps"
echo "-- trigonometry sweeps passed ($((SECONDS - sweeps_start)) s)"
run_sharded build/release/velta_tests --gtest_brief=1 --gtest_filter="-$threaded_sweeps"
end_leg

start_leg "C++ tests (baseline copies of the FFT and the kernels)"
# Every test that can reach the FFT or a kernel's vector loop, the sweeps on a
# sample: the lengths of the sample already take each pass of the copy through
# each lane width. The trigonometry sweeps touch no dispatched code.
VELTA_FFT_BASELINE=1 VELTA_SLOW_TESTS=0 run_sharded build/release/velta_tests --gtest_brief=1 --gtest_filter='-Trigonometry.*'
end_leg

# The interpreters of python_versions: on the PATH, else the newest under pyenv.
find_python() {
  local version=$1 candidate
  for candidate in "$(command -v "python$version" || true)" \
    $(ls -d "${PYENV_ROOT:-$HOME/.pyenv}"/versions/"$version".*/bin/"python$version" 2>/dev/null | sort -rV); do
    # Prints the interpreter itself (not a pyenv shim) when it has venv.
    if [ -n "$candidate" ] &&
      "$candidate" -c "import sys, venv; assert sys.version.startswith('$version.'); print(sys.executable)" 2>/dev/null; then
      return
    fi
  done
}

for version in "${python_versions[@]}"; do
  python=$(find_python "$version")
  if [ -z "$python" ]; then
    start_leg "Python $version: not found, not tested"
    legs[-1]="${legs[-1]}|-"
    continue
  fi
  start_leg "Python tests ($("$python" --version): $python)"
  venv=$PWD/build/venv-$version
  [ -x "$venv/bin/python" ] || "$python" -m venv "$venv"
  "$venv/bin/python" -m pip install -q --disable-pip-version-check numpy pytest pytest-xdist scipy
  "$venv/bin/python" -m pip install -q --disable-pip-version-check .
  # pytest exits 5 when it collects nothing; with set -e that fails the run too.
  (cd tests/python && "$venv/bin/python" -m pytest -q -p no:cacheprovider -n "$jobs")
  end_leg
done

start_leg "C++ tests (address and undefined-behaviour sanitizers)"
build_tests sanitize -DVELTA_SANITIZE=ON
VELTA_SLOW_TESTS=0 run_sharded build/sanitize/velta_tests --gtest_brief=1
end_leg

start_leg "C++ tests (thread sanitizer)"
build_tests threads -DVELTA_SANITIZE_THREADS=ON
VELTA_SLOW_TESTS=0 run_sharded build/threads/velta_tests --gtest_brief=1
end_leg
