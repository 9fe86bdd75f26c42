#!/usr/bin/env bash
# Runs every test: the C++ tests (optimised, then under ASan+UBSan) and the
# Python tests on each available interpreter. Installs what it needs when missing.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
sudo_if_needed() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

debian_packages=(libgtest-dev libmpfr-dev libgmp-dev ninja-build ccache)
if ! dpkg -s "${debian_packages[@]}" >/dev/null 2>&1; then
  sudo_if_needed apt-get update -qq
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${debian_packages[@]}" >/dev/null
fi

# The release test build and the Python builds compile the library with the
# same flags: ccache lets every build after the first reuse those objects.
export CMAKE_CXX_COMPILER_LAUNCHER=ccache
export CMAKE_ARGS="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"

echo "== C++ tests (release)"
cmake -S . -B build/tests -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTA_BUILD_TESTS=ON -DVELTA_BUILD_PYTHON=OFF >/dev/null
cmake --build build/tests -j "$jobs"
build/tests/velta_tests --gtest_brief=1

echo "== C++ tests (address and undefined-behaviour sanitizers)"
# Optimised without debug information: the sanitizers report function names,
# and the flattened FFT passes would take minutes more to compile with -g.
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTA_SANITIZE=ON \
  -DVELTA_BUILD_TESTS=ON -DVELTA_BUILD_PYTHON=OFF >/dev/null
cmake --build build/sanitize -j "$jobs"
VELTA_SLOW_TESTS=0 build/sanitize/velta_tests --gtest_brief=1

# Python: the default interpreter, and any 3.13 that pyenv has.
interpreters=(python3)
for candidate in "$HOME"/.pyenv/versions/3.13.*/bin/python3; do
  [ -x "$candidate" ] && interpreters+=("$candidate")
done
status=0
for python in "${interpreters[@]}"; do
  echo "== Python tests ($("$python" --version))"
  "$python" -m pip install -q --disable-pip-version-check numpy pytest
  "$python" -m pip install -q --disable-pip-version-check .
  # pytest exits 5 when it collects nothing; that is a failure here too.
  (cd tests/python && "$python" -m pytest -q -p no:cacheprovider) || status=$?
  [ "$status" -eq 0 ] || exit "$status"
done
