#!/usr/bin/env bash
# Builds the Windows x64 program, its demo service and its tests with Debian's mingw-w64, from the same CMake
# files as on Linux, into build/windows; with --test, runs the tests under Debian's wine on a private Xvfb;
# with --package, makes the NSIS installer too.
#
# Qt 6.4.2 for mingw comes from the shared cache when there is one (the archive BREVALO_WINDOWS_QT_ARCHIVE
# names, or ../shared/windows/ beside the checkout or its origin), else it is built from Debian's source
# packages (35-40 minutes on two cores; BREVALO_WINDOWS_QT_ARCHIVE=none asks for that). QtKeychain, QCoro,
# GoogleTest, nlohmann-json and libdeflate are cross-built from Debian's sources. All of it lands in a cache
# folder outside the clone (BREVALO_WINDOWS_CACHE, by default ~/.cache/brevalo-windows), so that a later
# build, a fresh clone's included, takes it from there.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
started=$SECONDS
step() { echo "== windows: $1 (at $((SECONDS - started)) s)"; }

run_tests=0
make_package=0
for argument in "$@"; do
  case "$argument" in
    --test) run_tests=1 ;;
    --package) make_package=1 ;;
    *) echo "usage: $0 [--test] [--package]" >&2; exit 2 ;;
  esac
done

cache=${BREVALO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brevalo-windows}
qt_version=6.4.2
qt=$cache/qt-$qt_version-mingw-w64-x86_64
deps=$cache/deps
jobs=$(nproc)
mkdir -p "$cache"

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

step "host packages"
packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 cmake ninja-build zstd dpkg-dev
  wine wine64 nsis xvfb xauth python3 qt6-base-dev-tools qt6-declarative-dev-tools qt6-tools-dev-tools
  qt6-l10n-tools qt6-shadertools-dev qt6-shader-baker)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Debian's source packages through an apt configuration of the cache's own: the system's sources stay as
# they are.
apt_private=(-o "Dir::Etc::SourceList=$cache/apt/none.list" -o "Dir::Etc::SourceParts=$cache/apt/sources"
  -o "Dir::State::Lists=$cache/apt/lists" -o "Dir::Cache::Archives=$cache/apt/archives")
fetch_sources() {
  mkdir -p "$cache/apt/sources" "$cache/apt/lists/partial" "$cache/apt/archives/partial" "$cache/sources"
  touch "$cache/apt/none.list"
  if [ ! -s "$cache/apt/sources/debian-src.sources" ]; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$cache/apt/sources/debian-src.sources"
    else
      printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\n' \
        >"$cache/apt/sources/debian-src.sources"
    fi
    apt-get "${apt_private[@]}" update -qq
  fi
  (cd "$cache/sources" && for package in "$@"; do
    ls -d "$package"-*/ >/dev/null 2>&1 || apt-get "${apt_private[@]}" source -qq "$package" >/dev/null
  done)
}
# The unpacked source folder of a fetched package.
source_folder() { find "$cache/sources" -maxdepth 1 -type d -name "$1-*" | sort | head -n 1; }

# The toolchain of the Qt tree, which loads the mingw one beside it, with the host's Qt tools.
toolchain=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_TOOLCHAIN_FILE=$qt/lib/cmake/Qt6/qt.toolchain.cmake"
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "-DCMAKE_FIND_ROOT_PATH=$deps")

step "Qt $qt_version for mingw"
# The shared cache beside this checkout, or beside the repository it was cloned from (a CI clone of it).
qt_archive() {
  local name=qt-$qt_version-mingw-w64-x86_64.tar.zst origin
  if [ -n "${BREVALO_WINDOWS_QT_ARCHIVE:-}" ]; then
    echo "$BREVALO_WINDOWS_QT_ARCHIVE"
    return
  fi
  origin=$(git -C "$root" config --get remote.origin.url 2>/dev/null || true)
  for folder in "$root/.." "${origin:+$origin/..}"; do
    [ -n "$folder" ] && [ -f "$folder/shared/windows/$name" ] && { echo "$folder/shared/windows/$name"; return; }
  done
  return 0
}
if [ ! -f "$qt/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
  archive=$(qt_archive)
  if [ -n "$archive" ] && [ -f "$archive" ]; then
    echo "from $archive"
    tar --zstd -xf "$archive" -C "$cache"
  else
    echo "no cached build: building it from Debian's sources"
    # shellcheck source=scripts/windows-qt.sh
    . scripts/windows-qt.sh
  fi
fi

step "libraries from Debian's sources"
if [ ! -f "$deps/.built" ]; then
  fetch_sources nlohmann-json3 googletest qtkeychain qcoro libdeflate
  build() {
    local name=$1 source=$2
    shift 2
    cmake -S "$source" -B "$cache/build/$name" "${toolchain[@]}" "-DCMAKE_INSTALL_PREFIX=$deps" "$@" >/dev/null
    cmake --build "$cache/build/$name" -j "$jobs" >/dev/null
    cmake --install "$cache/build/$name" >/dev/null
  }
  build json "$(source_folder nlohmann-json3)" -DJSON_BuildTests=OFF
  build gtest "$(source_folder googletest)" -DBUILD_SHARED_LIBS=OFF
  build keychain "$(source_folder qtkeychain)" -DBUILD_WITH_QT6=ON -DBUILD_TRANSLATIONS=OFF -DBUILD_TEST_APPLICATION=OFF
  build qcoro "$(source_folder qcoro)" -DUSE_QT_VERSION=6 -DQCORO_WITH_QTDBUS=OFF -DBUILD_TESTING=OFF \
    -DQCORO_BUILD_EXAMPLES=OFF -DQCORO_WITH_QML=OFF -DQCORO_WITH_QUICK=OFF
  # libdeflate 1.14 builds with its Makefile; the static library, with a CMake package of its own here.
  (cd "$(source_folder libdeflate)" && make -s CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-ar \
    libdeflatestatic.lib >/dev/null)
  mkdir -p "$deps/include" "$deps/lib/cmake/libdeflate"
  cp "$(source_folder libdeflate)/libdeflate.h" "$deps/include/"
  cp "$(source_folder libdeflate)/libdeflatestatic.lib" "$deps/lib/"
  cat >"$deps/lib/cmake/libdeflate/libdeflateConfig.cmake" <<'EOF'
add_library(libdeflate::libdeflate_static STATIC IMPORTED)
get_filename_component(_libdeflate_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set_target_properties(libdeflate::libdeflate_static PROPERTIES
  IMPORTED_LOCATION "${_libdeflate_prefix}/lib/libdeflatestatic.lib"
  INTERFACE_INCLUDE_DIRECTORIES "${_libdeflate_prefix}/include")
EOF
  touch "$deps/.built"
fi

step "the project"
# shellcheck source=scripts/build-environment.sh
. scripts/build-environment.sh
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B build/windows "${toolchain[@]}" "-DCMAKE_PREFIX_PATH=$deps" -DBREVALO_WERROR=$werror \
  -DBREVALO_BUILD_BENCH=OFF "-DBREVALO_WINE=$(command -v wine)" >/dev/null
cmake --build build/windows -j "$jobs"

# Wine's own prefix in the cache, made once.
export WINEPREFIX=$cache/wineprefix WINEDEBUG=-all
if [ $((run_tests + make_package)) -gt 0 ]; then
  step "wine prefix"
  bash scripts/with-display.sh bash scripts/wine-prefix.sh
fi

if [ $run_tests -eq 1 ]; then
  step "tests under wine"
  # One at a time: Windows' known folders do not come from the environment, so the test binaries share one
  # profile (Qt's test mode only adds "qttest" to it) where on Linux each has a home of its own.
  bash scripts/with-display.sh ctest --test-dir build/windows --output-on-failure
fi
if [ $make_package -eq 1 ]; then
  step "installer"
  rm -f build/windows/brevalo-screen-capture-*-win64.exe
  (cd build/windows && cpack -G NSIS >/dev/null)
  bash scripts/with-display.sh bash scripts/windows-installer-check.sh build/windows/brevalo-screen-capture-*-win64.exe
fi
step "done"
