# One interface target carries every compile setting; all project targets link it.
add_library(brevalo_options INTERFACE)
target_compile_features(brevalo_options INTERFACE cxx_std_20)
target_compile_options(brevalo_options INTERFACE
  -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
  $<$<BOOL:${BREVALO_WERROR}>:-Werror>)
target_compile_definitions(brevalo_options INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_URL_CAST_FROM_STRING QT_NO_KEYWORDS QT_NO_FOREACH QT_USE_QSTRINGBUILDER
  QT_NO_CAST_TO_ASCII)
if(BREVALO_SANITIZE)
  target_compile_options(brevalo_options INTERFACE -fsanitize=address -fno-omit-frame-pointer -g)
  target_link_options(brevalo_options INTERFACE -fsanitize=address)
endif()
if(BREVALO_FUZZ)
  target_compile_options(brevalo_options INTERFACE -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer -g)
  target_link_options(brevalo_options INTERFACE -fsanitize=address)
endif()

# A compiler cache where this machine has one: every checkout shares it (see ccache-launcher.sh).
option(BREVALO_CCACHE "Compile through ccache when it is installed" ON)
find_program(BREVALO_CCACHE_PROGRAM ccache)
if(BREVALO_CCACHE AND BREVALO_CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CMAKE_CURRENT_LIST_DIR}/ccache-launcher.sh")
endif()

# The fastest linker the compiler can use here: mold, then lld, then the system's default. Linking the
# test programs with GNU ld took about 7 s each.
set(BREVALO_LINKER "" CACHE STRING "Linker for -fuse-ld (empty: the fastest one found)")
# mold and lld would take the flag for a Windows target too, but only GNU ld writes its programs here.
if(NOT BREVALO_LINKER AND NOT WIN32)
  include(CheckLinkerFlag)
  foreach(candidate mold lld)
    string(MAKE_C_IDENTIFIER "BREVALO_HAS_LD_${candidate}_${CMAKE_CXX_COMPILER_ID}" result)
    check_linker_flag(CXX "-fuse-ld=${candidate}" ${result})
    if(${result})
      set(BREVALO_LINKER ${candidate})
      break()
    endif()
  endforeach()
endif()
if(BREVALO_LINKER)
  target_link_options(brevalo_options INTERFACE "-fuse-ld=${BREVALO_LINKER}")
endif()
