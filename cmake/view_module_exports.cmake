# Writes the linker's dynamic list of what the program exports to the view module: every symbol the module
# leaves undefined (the core's code it calls), and every weak one it defines (inline functions, templates,
# their statics), which the program holds too and must share with it, so that there is one copy of each.
# Only the names the program's libraries define are listed (the rest are Qt's and the system's).
#
#   cmake -DNM=<nm> -DMODULE=<brevalo-view.so> -DARCHIVES=<a.a|b.a|...> -DOUTPUT=<list> -P view_module_exports.cmake

# nm's listing of a file, with the given options, into `out`.
function(symbols_of out file)
  execute_process(COMMAND "${NM}" ${ARGN} "${file}" OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} could not read ${file}")
  endif()
  set(${out} "${listing}" PARENT_SCOPE)
endfunction()

symbols_of(undefined "${MODULE}" -D --undefined-only)
symbols_of(defined "${MODULE}" -D --defined-only)

set(names)
string(REPLACE "\n" ";" lines "${undefined}\n${defined}")
foreach(line IN LISTS lines)
  # "<address> <type> <name>" or, undefined, "<type> <name>"; a version after "@".
  if(line MATCHES "^[0-9a-f]* *([UWVu]) ([^@ ]+)")
    list(APPEND names "${CMAKE_MATCH_2}")
  endif()
endforeach()
list(REMOVE_DUPLICATES names)

string(REPLACE "|" ";" archives "${ARCHIVES}")
foreach(archive IN LISTS archives)
  symbols_of(symbols "${archive}" -g --defined-only)
  string(REGEX MATCHALL "[0-9a-f]+ [A-Za-z] [^\n]+" entries "${symbols}")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^[0-9a-f]+ [A-Za-z] " "" name "${entry}")
    # A variable a name, so that looking one up takes no walk through thousands.
    set("ours_${name}" TRUE)
  endforeach()
endforeach()
set(listed)
foreach(name IN LISTS names)
  if(DEFINED "ours_${name}")
    list(APPEND listed "${name}")
  endif()
endforeach()
set(names ${listed})
list(SORT names)

set(text "{\n")
foreach(name IN LISTS names)
  string(APPEND text "  \"${name}\";\n")
endforeach()
string(APPEND text "};\n")
# Written only when it changed, so that an unchanged module relinks nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" before)
endif()
if(NOT before STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
