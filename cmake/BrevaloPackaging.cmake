# Installation and packages: a .deb on Linux, an NSIS installer on Windows, a disk image on macOS.
# `cpack -G DEB` in a build folder makes the .deb; the other two are made on their own systems.
include(GNUInstallDirs)

set_target_properties(brevalo-screen-capture PROPERTIES
  MACOSX_BUNDLE_BUNDLE_NAME "Brevalo Screen Capture"
  MACOSX_BUNDLE_GUI_IDENTIFIER "com.brevalo.screencapture"
  MACOSX_BUNDLE_SHORT_VERSION_STRING "${PROJECT_VERSION}"
  MACOSX_BUNDLE_BUNDLE_VERSION "${PROJECT_VERSION}"
  MACOSX_BUNDLE_INFO_PLIST "${PROJECT_SOURCE_DIR}/packaging/macos/Info.plist.in")

install(TARGETS brevalo-screen-capture
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
  BUNDLE DESTINATION .)
# The view module, where the program looks for it: among the package's private libraries on Linux, beside
# the program elsewhere.
if(UNIX AND NOT APPLE)
  install(TARGETS brevalo_view LIBRARY DESTINATION "${BREVALO_VIEW_MODULE_DESTINATION}")
elseif(WIN32)
  install(TARGETS brevalo_view LIBRARY DESTINATION "${CMAKE_INSTALL_BINDIR}")
else()
  install(TARGETS brevalo_view LIBRARY DESTINATION "brevalo-screen-capture.app/Contents/MacOS")
endif()

if(UNIX AND NOT APPLE)
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/linux/brevalo-screen-capture.desktop"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  install(FILES "${PROJECT_SOURCE_DIR}/assets/graphics/logo.svg"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" RENAME brevalo-screen-capture.svg)
  install(FILES "${PROJECT_SOURCE_DIR}/assets/graphics/tray_icon_original.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps" RENAME brevalo-screen-capture.png)
elseif(WIN32)
  # Windows carries its Qt libraries, plugins and QML modules with the program: gathered from what the
  # program links and imports (cross-built here, where no windeployqt runs).
  include(BrevaloWindowsDeploy)
  brevalo_windows_deploy(brevalo-screen-capture "${PROJECT_SOURCE_DIR}/src/ui" MODULES brevalo_view)
else()
  # macOS carries them in its bundle (macdeployqt). Qt 6.4 names the script's variable FILENAME_VARIABLE.
  qt_generate_deploy_app_script(TARGET brevalo-screen-capture FILENAME_VARIABLE deploy_script
    NO_UNSUPPORTED_PLATFORM_ERROR)
  install(SCRIPT "${deploy_script}")
endif()

set(CPACK_PACKAGE_NAME "brevalo-screen-capture")
set(CPACK_PACKAGE_VENDOR "Brevalo")
set(CPACK_PACKAGE_CONTACT "Brevalo <support@brevalo.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Captures the screen on a schedule for a Brevalo signage screen")
set(CPACK_PACKAGE_DESCRIPTION
  "A tray program: after sign-in and the choice of a screen-capture asset it captures the main display \
every few minutes, scales it to the asset's resolution and uploads it to the Brevalo signage service.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Brevalo Screen Capture")
set(CPACK_PACKAGE_EXECUTABLES "brevalo-screen-capture" "Brevalo Screen Capture")
set(CPACK_STRIP_FILES ON)

# Debian: the libraries it links come from dpkg-shlibdeps; what it loads at run time (QML modules, the
# platform plugins) is named here. Its pictures are PNG: no SVG plugin is needed.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qml6-module-qtqml, qml6-module-qtqml-workerscript, qml6-module-qtquick, qml6-module-qtquick-controls, \
qml6-module-qtquick-layouts, qml6-module-qtquick-templates, qml6-module-qtquick-window, qt6-qpa-plugins")
# On Wayland the screen comes through the desktop's screen-cast portal (the desktop brings its own
# backend; PipeWire's library is a linked one) and the window through Qt's Wayland plugin; without the
# plugin the window runs under Xwayland and the capture still uses the portal.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-desktop-portal, qt6-wayland")
# The sign-in token goes to the Secret Service where one runs; without it the program still works.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-keyring")

# Windows: an installer with a Start menu entry; the program adds itself to start at login on its own.
set(CPACK_NSIS_DISPLAY_NAME "Brevalo Screen Capture")
set(CPACK_NSIS_PACKAGE_NAME "Brevalo Screen Capture")
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/assets/graphics/tray_icon_original.ico")
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\brevalo-screen-capture.exe")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# A 64-bit installer (Debian's makensis makes the 32-bit stub by default, which a 64-bit-only wine cannot
# start), into the 64-bit program folder.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# The uninstaller ends a running program first and takes its start at login away (the program writes that
# entry for the user who runs it).
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  ExecWait 'taskkill /F /IM brevalo-screen-capture.exe'
  DeleteRegValue HKCU 'Software\\Microsoft\\Windows\\CurrentVersion\\Run' 'brevalo_capture'")

# macOS: the bundle in a disk image, to be dragged to Applications.
set(CPACK_DMG_VOLUME_NAME "Brevalo Screen Capture")

if(WIN32)
  set(CPACK_GENERATOR NSIS)
elseif(APPLE)
  set(CPACK_GENERATOR DragNDrop)
else()
  set(CPACK_GENERATOR DEB)
endif()
include(CPack)
