# shellcheck shell=bash
# Qt 6.4.2 for x86_64-w64-mingw32 from Debian's own source packages, with Debian's mingw-w64, into $qt (about
# 4,100 CPU-seconds and 7.5 GB of scratch space, which goes afterwards). Sourced by windows.sh, whose cache,
# qt, jobs and fetch_sources it uses; the result relocates and is what the shared cache holds.
fetch_sources qt6-base qt6-declarative qt6-websockets qt6-httpserver
qt_scratch=$cache/qt-build
mkdir -p "$qt" "$qt_scratch"
# The toolchain goes into the tree first: Qt's own qt.toolchain.cmake then loads it by a relative path.
cp cmake/windows/mingw-w64-x86_64.cmake "$qt/"

qtbase=$(source_folder qt6-base)
# Debian's tarball drops src/3rdparty/wintab: the Windows plugin's tablet support is built only where its
# header is, and the direct2d plugin, which needs it too, not at all (switching direct2d off would also drop
# the DirectWrite font database the windows plugin links against).
if ! grep -q QT_WINDOWS_HAVE_WINTAB "$qtbase/src/plugins/platforms/windows/CMakeLists.txt"; then
  sed -i 's|^qt_internal_extend_target(QWindowsIntegrationPlugin CONDITION QT_FEATURE_tabletevent$|&\n    AND EXISTS "${QtBase_SOURCE_DIR}/src/3rdparty/wintab/wintab.h"\n    DEFINES QT_WINDOWS_HAVE_WINTAB|' \
    "$qtbase/src/plugins/platforms/windows/CMakeLists.txt"
  sed -i 's|#if QT_CONFIG(tabletevent)|#if QT_CONFIG(tabletevent) \&\& defined(QT_WINDOWS_HAVE_WINTAB)|' \
    "$qtbase"/src/plugins/platforms/windows/*.cpp "$qtbase"/src/plugins/platforms/windows/*.h
  sed -i 's|^if(QT_FEATURE_direct2d1_1 AND QT_FEATURE_directwrite)$|if(QT_FEATURE_direct2d1_1 AND QT_FEATURE_directwrite AND EXISTS "${QtBase_SOURCE_DIR}/src/3rdparty/wintab/wintab.h")|' \
    "$qtbase/src/plugins/platforms/CMakeLists.txt"
fi
grep -q QT_WINDOWS_HAVE_WINTAB "$qtbase/src/plugins/platforms/windows/CMakeLists.txt" || {
  echo "windows-qt.sh: qtbase's Windows plugin did not take the wintab change" >&2
  exit 1
}

qt_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF)
cmake -S "$qtbase" -B "$qt_scratch/qtbase" "${qt_common[@]}" "-DCMAKE_TOOLCHAIN_FILE=$qt/mingw-w64-x86_64.cmake" \
  "-DCMAKE_INSTALL_PREFIX=$qt" -DBUILD_SHARED_LIBS=ON -DFEATURE_sql=OFF -DFEATURE_zstd=OFF \
  -DFEATURE_openssl=OFF -DFEATURE_schannel=ON -DFEATURE_dbus=ON -DFEATURE_dbus_linked=OFF \
  -DFEATURE_printsupport=OFF -DFEATURE_system_zlib=OFF -DFEATURE_pkg_config=OFF -DFEATURE_direct2d=ON >/dev/null
cmake --build "$qt_scratch/qtbase" -j "$jobs"
cmake --install "$qt_scratch/qtbase" >/dev/null
for module in qt6-declarative qt6-websockets qt6-httpserver; do
  "$qt/bin/qt-cmake" -S "$(source_folder $module)" -B "$qt_scratch/$module" "${qt_common[@]}" >/dev/null
  cmake --build "$qt_scratch/$module" -j "$jobs"
  cmake --install "$qt_scratch/$module" >/dev/null
done
rm -rf "$qt_scratch"
