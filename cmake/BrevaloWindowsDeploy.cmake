# What a Windows program of this project carries beside it, gathered at install time from what it links and
# imports, with no hand-kept list of libraries: the DLLs it loads (followed from each library to the ones it
# loads in turn, in Qt's tree, the cross-built libraries and the mingw runtime), the Qt plugins it needs (the
# window system, TLS, the image formats), and the QML modules its views import, with a qt.conf that points Qt
# at them. Made for a cross build, where no windeployqt runs.

find_program(BREVALO_MINGW_OBJDUMP NAMES x86_64-w64-mingw32-objdump REQUIRED)
find_program(BREVALO_QMLIMPORTSCANNER NAMES qmlimportscanner
  PATHS "${QT_HOST_PATH}/lib/qt6/libexec" "${QT_HOST_PATH}/libexec" /usr/lib/qt6/libexec NO_DEFAULT_PATH REQUIRED)

# brevalo_windows_deploy(target qml_folder [DESTINATION folder] [MODULES module...]): the target's run-time
# files into the install tree's destination folder (bin by default), with those of the modules that it loads
# and that are installed beside it.
function(brevalo_windows_deploy target qml_folder)
  cmake_parse_arguments(PARSE_ARGV 2 deploy "" "DESTINATION" "MODULES")
  set(destination bin)
  if(deploy_DESTINATION)
    set(destination "${deploy_DESTINATION}")
  endif()
  set(module_files)
  foreach(module IN LISTS deploy_MODULES)
    list(APPEND module_files "\${destination}/$<TARGET_FILE_NAME:${module}>")
  endforeach()
  # Where the DLLs are found: Qt's, the cross-built libraries', and the mingw compiler's own runtime.
  execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=libstdc++-6.dll
    OUTPUT_VARIABLE runtime_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(runtime_folder "${runtime_dll}" DIRECTORY)
  set(search_folders "${QT6_INSTALL_PREFIX}/bin" "${runtime_folder}" /usr/x86_64-w64-mingw32/lib)
  foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
    list(APPEND search_folders "${prefix}/bin" "${prefix}/lib")
  endforeach()
  set(script "${CMAKE_CURRENT_BINARY_DIR}/deploy_${target}.cmake")
  file(GENERATE OUTPUT "${script}" CONTENT "
set(destination \"\${CMAKE_INSTALL_PREFIX}/${destination}\")
set(qt \"${QT6_INSTALL_PREFIX}\")
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND \"${BREVALO_MINGW_OBJDUMP}\")
# The plugins: the window system, TLS through the system's Schannel, the image formats (the tray's ICO).
set(plugins platforms/qwindows.dll tls/qschannelbackend.dll tls/qcertonlybackend.dll imageformats/qico.dll
  imageformats/qjpeg.dll imageformats/qgif.dll styles/qwindowsvistastyle.dll)
set(loaded \"\${destination}/$<TARGET_FILE_NAME:${target}>\" ${module_files})
foreach(plugin IN LISTS plugins)
  get_filename_component(folder \"\${plugin}\" DIRECTORY)
  file(INSTALL \"\${qt}/plugins/\${plugin}\" DESTINATION \"\${destination}/plugins/\${folder}\")
  list(APPEND loaded \"\${destination}/plugins/\${plugin}\")
endforeach()
# The QML modules the views import, as Qt's own import scanner finds them in the views' folder.
execute_process(COMMAND \"${BREVALO_QMLIMPORTSCANNER}\" -rootPath \"${qml_folder}\" -importPath \"\${qt}/qml\"
  OUTPUT_VARIABLE imports RESULT_VARIABLE scanned)
if(NOT scanned EQUAL 0)
  message(FATAL_ERROR \"qmlimportscanner failed\")
endif()
string(JSON count LENGTH \"\${imports}\")
math(EXPR last \"\${count} - 1\")
foreach(index RANGE \${last})
  string(JSON path ERROR_VARIABLE missing GET \"\${imports}\" \${index} path)
  if(missing OR NOT path OR NOT path MATCHES \"^\${qt}/qml/\")
    continue()
  endif()
  file(RELATIVE_PATH module \"\${qt}/qml\" \"\${path}\")
  get_filename_component(parent \"\${module}\" DIRECTORY)
  file(INSTALL \"\${path}\" DESTINATION \"\${destination}/qml/\${parent}\" PATTERN \"*.qmlc\" EXCLUDE)
  file(GLOB_RECURSE module_plugins \"\${destination}/qml/\${module}/*.dll\")
  list(APPEND loaded \${module_plugins})
endforeach()
list(REMOVE_DUPLICATES loaded)
# Every DLL those load, and the ones these load in turn; the system's own stay the system's. CMake looks
# the imported names up in lower case, which a Linux file system tells apart from Qt's \"Qt6Core.dll\":
# the look-up goes through a folder of lower-case links, and what is installed is the file they name.
set(lowercase \"${CMAKE_CURRENT_BINARY_DIR}/deploy-lowercase\")
file(REMOVE_RECURSE \"\${lowercase}\")
file(MAKE_DIRECTORY \"\${lowercase}\")
foreach(folder ${search_folders})
  file(GLOB dlls \"\${folder}/*.dll\")
  foreach(dll IN LISTS dlls)
    get_filename_component(name \"\${dll}\" NAME)
    string(TOLOWER \"\${name}\" lower)
    if(NOT EXISTS \"\${lowercase}/\${lower}\")
      file(CREATE_LINK \"\${dll}\" \"\${lowercase}/\${lower}\" SYMBOLIC)
    endif()
  endforeach()
endforeach()
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES \"\${destination}/$<TARGET_FILE_NAME:${target}>\"
  LIBRARIES \${loaded}
  DIRECTORIES \"\${lowercase}\"
  RESOLVED_DEPENDENCIES_VAR resolved
  UNRESOLVED_DEPENDENCIES_VAR unresolved
  PRE_EXCLUDE_REGEXES \"^api-ms-\" \"^ext-ms-\"
  POST_EXCLUDE_REGEXES \".*[Ss]ystem32/.*\")
# What is not found here must be the system's; a library of Qt, of the toolchain or of ours missing would
# make an installer that cannot start.
foreach(library IN LISTS unresolved)
  if(library MATCHES \"^(qt6|lib)\")
    message(FATAL_ERROR \"\${library} is loaded by the program but was not found\")
  endif()
endforeach()
foreach(library IN LISTS resolved)
  file(REAL_PATH \"\${library}\" real)
  file(INSTALL \"\${real}\" DESTINATION \"\${destination}\")
endforeach()
file(WRITE \"\${destination}/qt.conf\" \"[Paths]\\nPlugins = plugins\\nQmlImports = qml\\n\")
")
  install(SCRIPT "${script}")
endfunction()
