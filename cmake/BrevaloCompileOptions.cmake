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
