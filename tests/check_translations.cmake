# The translation files hold every text of the sources: lupdate, run on a copy, changes nothing. A text
# added or changed without `cmake --build <dir> --target update_translations` fails here (a counted text
# would otherwise show its raw "%n minute(s)" form).
# -DLUPDATE=<lupdate> -DPROJECT=<the .lupdate project .cmake> -DGENERATOR=<GenerateLUpdateProject.cmake>
# -DWORK=<scratch folder> -DTS_FILES=<the .ts files>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" -DIN_FILE=${PROJECT} -DOUT_FILE=${WORK}/project.json -P "${GENERATOR}"
  RESULT_VARIABLE generated)
if(NOT generated EQUAL 0)
  message(FATAL_ERROR "cannot write the lupdate project")
endif()
foreach(ts IN LISTS TS_FILES)
  get_filename_component(name "${ts}" NAME)
  file(COPY "${ts}" DESTINATION "${WORK}")
  execute_process(COMMAND "${LUPDATE}" -project "${WORK}/project.json" -no-obsolete -locations none -silent
    -ts "${WORK}/${name}" RESULT_VARIABLE updated)
  if(NOT updated EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name}")
  endif()
  file(READ "${ts}" committed)
  file(READ "${WORK}/${name}" current)
  if(NOT committed STREQUAL current)
    message(FATAL_ERROR "${name} is out of date: run cmake --build <build folder> --target update_translations")
  endif()
endforeach()
