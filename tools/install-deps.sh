#!/bin/sh
# Installs the Debian packages that building and testing need, when any is missing.
# As root it runs apt-get itself; otherwise it prints the one line to run and stops.
# (`install-deps.sh web` and `install-deps.sh windows`, as make web and make windows call it, are the same.)
pkgs="build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev libgtest-dev googletest
libbenchmark-dev hershey-fonts-data console-setup-linux xvfb xdotool x11-apps imagemagick
clang libclang-rt-14-dev valgrind desktop-file-utils appstream appstream-compose x11-utils openbox libxfixes-dev"
# The window's speech: speech-dispatcher's client library, and the bus that tells whether the
# desktop's screen reader is on.
pkgs="$pkgs libspeechd-dev libdbus-1-dev"
# The window hears of the screen's mode changing through RandR; its scenario changes the mode with xrandr.
pkgs="$pkgs libxrandr-dev x11-xserver-utils"
# The snapshot's test on a folder without hard links mounts a FAT image through FUSE.
pkgs="$pkgs dosfstools fusefat"
# The web page: emscripten with its prebuilt system libraries, its optimiser, the JavaScript
# parser that its linker runs under node, the bundler of the page's script modules and the
# minifier of the script; its tests and figures drive the site in Chromium from node with npm's
# puppeteer-core (tests/web). `make test` builds the page too, so all are always wanted.
pkgs="$pkgs emscripten binaryen node-acorn node-terser esbuild python3 chromium nodejs"
# The page's tests drive it in Firefox and WebKit as well: Firefox ESR through puppeteer over
# WebDriver BiDi, WebKitGTK's MiniBrowser through its WebDriver on a private X display (xvfb,
# openbox above), both with their sound going to a PulseAudio server of the test's own.
pkgs="$pkgs firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0 pulseaudio pulseaudio-utils"
# Windows: the mingw-w64 cross-compilers (posix threads: std::thread and std::mutex), zlib for
# them, what builds the other libraries from Debian's source packages, Wine to test under, and
# unzip for the zip's own test.
pkgs="$pkgs g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev patch wine wine64 unzip"
missing=""
for p in $pkgs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
# Debian's node comes without npm; another node may bring its own.
command -v npm >/dev/null 2>&1 || missing="$missing npm"
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q && apt-get install -y -q $missing
else
  echo "Some packages are missing. Run this, then try again:"
  echo "  sudo apt-get install -y$missing"
  exit 1
fi
