#!/usr/bin/env bash
# Builds what the Windows build links besides MinGW's own libraries, from Debian's sources only,
# into build/windows-deps: PCRE2 (static, 8- and 16-bit, JIT; the source package that Debian
# ships, fetched with apt-get source) and GoogleTest (the sources of Debian's googletest
# package, /usr/src/googletest). Skips what is there already.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
prefix="$root/build/windows-deps"
work="$root/build/windows-deps-src"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
jobs="${LC_JOBS:-$(nproc)}"
mkdir -p "$prefix" "$work"

if [ ! -f "$prefix/lib/libpcre2-16.a" ]; then
  (cd "$work" && rm -rf pcre2-* && apt-get source -qq pcre2 >/dev/null 2>&1) || {
    echo "build-windows-deps: apt-get source pcre2 failed (is the deb-src line there?)" >&2
    exit 1
  }
  src=$(find "$work" -maxdepth 1 -type d -name 'pcre2-*' | head -n1)
  cmake -S "$src" -B "$work/pcre2-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DPCRE2_BUILD_PCRE2_8=ON -DPCRE2_BUILD_PCRE2_16=ON -DPCRE2_SUPPORT_JIT=ON \
    -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF -DPCRE2_SUPPORT_LIBBZ2=OFF \
    -DPCRE2_SUPPORT_LIBZ=OFF -DPCRE2_SUPPORT_LIBEDIT=OFF -DPCRE2_SUPPORT_LIBREADLINE=OFF \
    >/dev/null
  cmake --build "$work/pcre2-build" -j "$jobs" >/dev/null
  cmake --install "$work/pcre2-build" >/dev/null
fi

if [ ! -f "$prefix/lib/libgtest.a" ]; then
  cmake -S /usr/src/googletest -B "$work/googletest-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF \
    >/dev/null
  cmake --build "$work/googletest-build" -j "$jobs" >/dev/null
  cmake --install "$work/googletest-build" >/dev/null
fi
echo "build-windows-deps: PCRE2 and GoogleTest for Windows in $prefix"
