#!/bin/sh
# Builds the Windows build's libraries (SDL2, libpng, GoogleTest, Google Benchmark) for mingw-w64
# from Debian's own source packages, static, into a cache folder; zlib comes from libz-mingw-w64-dev.
# Usage: build-deps.sh PREFIX. A PREFIX whose stamp matches this script, the toolchain file and the patch is
# kept as it is, so the libraries are built once per machine (or per cache folder).
set -e
here=$(cd "$(dirname "$0")" && pwd)
prefix=${1:?usage: build-deps.sh PREFIX}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
stamp="$prefix/.built"
want=$(cat "$0" "$here/mingw-w64.cmake" "$here/sdl-disk-audio-name.patch" | sha256sum | cut -d' ' -f1)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
  exit 0
fi
echo "Building the Windows libraries into $prefix (once; a few minutes)"
jobs=${JOBS:-$(nproc)}
work="$prefix/work"
rm -rf "$work" "$prefix/lib" "$prefix/include" "$prefix/share" "$prefix/licences" "$stamp"
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/src" "$prefix/licences"

# Debian's source packages through a source list of our own, without touching the system's apt.
cat > "$work/sources.list" <<LIST
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
LIST
apt_opts="-o Dir::Etc::SourceList=$work/sources.list -o Dir::Etc::SourceParts=/nonexistent
 -o Dir::State::Lists=$work/lists -o Dir::Cache=$work/cache -o Debug::NoLocking=1
 -o APT::Sandbox::User=root -q"
apt-get $apt_opts update >/dev/null
(cd "$work/src" && apt-get $apt_opts source libsdl2 libpng1.6 googletest benchmark >/dev/null 2>&1) ||
  { echo "apt-get source failed" >&2; exit 1; }

srcdir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n 1; }
build() {  # build NAME SOURCE-DIR cmake-options...
  name=$1; src=$2; shift 2
  echo "  $name"
  cmake -S "$src" -B "$work/build-$name" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 &&
  cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
  cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
    { tail -n 40 "$work/$name.log" >&2; echo "building $name failed (log: $work/$name.log)" >&2; exit 1; }
}

sdl=$(srcdir libsdl2)
# SDL 2.26 on Windows reads its environment into one shared buffer, and its disk audio driver
# (which the window scenarios record the sound with) lost its file name to the delay read after it.
patch -s -d "$sdl" -p1 <"$here/sdl-disk-audio-name.patch"
build sdl2 "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_STATIC_PIC=OFF
png=$(srcdir libpng1.6)
build png "$png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT=/usr/x86_64-w64-mingw32 -Dld-version-script=OFF
gtest=$(srcdir googletest)
build gtest "$gtest" -DINSTALL_GTEST=ON -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF
bench=$(srcdir benchmark)
# Its version comes from git, which a source package lacks: the folder's name tells it.
build benchmark "$bench" -DGIT_VERSION="${bench##*-}" -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
  -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=ON

# The licences of what the exe carries, for the zip.
cp "$sdl/LICENSE.txt" "$prefix/licences/SDL2.txt"
cp "$png/LICENSE" "$prefix/licences/libpng.txt"
zlib_copyright=/usr/share/doc/libz-mingw-w64-dev/copyright
[ -f "$zlib_copyright" ] || zlib_copyright=/usr/share/doc/libz-mingw-w64/copyright
cp "$zlib_copyright" "$prefix/licences/zlib.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$prefix/licences/mingw-w64.txt"
gcc_copyright=/usr/share/doc/gcc-mingw-w64-base/copyright
[ -f "$gcc_copyright" ] && cp "$gcc_copyright" "$prefix/licences/gcc-runtime.txt"

rm -rf "$work"
echo "$want" >"$stamp"
