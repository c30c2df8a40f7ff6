# Installs the build into a fresh prefix and runs the installed zylr3d-intersect on its default pair: it
# must find the library it was installed with (run path relative to the program) and print the report.
# cmake -DBUILD_DIR=... -DWORK_DIR=... -P check_installed_tool.cmake
# A cross build adds -DEMULATOR=<qemu-user|arg|...>: the tool runs under it, and its libraries are listed
# by the emulated loader (qemu-user's -E sets the guest's environment).
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${err}")
endif()
set(tool ${prefix}/bin/zylr3d-intersect)
if(NOT EXISTS ${tool})
  message(FATAL_ERROR "the tool was not installed to ${tool}")
endif()
# Moved away from the build, the program must still find its library (no build run path left).
file(RENAME ${prefix} ${WORK_DIR}/moved)
set(tool ${WORK_DIR}/moved/bin/zylr3d-intersect)
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} ${tool} --threads 2 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed tool failed (${rc}): ${err}")
endif()
if(NOT out MATCHES "polylines: [0-9]+ \\(closed [0-9]+")
  message(FATAL_ERROR "no report from the installed tool:\n${out}")
endif()
if(emulator)
  execute_process(COMMAND ${emulator} -E LD_TRACE_LOADED_OBJECTS=1 ${tool} OUTPUT_VARIABLE libraries)
else()
  execute_process(COMMAND ldd ${tool} OUTPUT_VARIABLE libraries)
endif()
if(NOT libraries MATCHES "libZYLR3DPredicates2Imp2[^\n]*${WORK_DIR}/moved/")
  message(FATAL_ERROR "the installed tool does not use the installed library:\n${libraries}")
endif()
message(STATUS "installed tool: ${out}")
