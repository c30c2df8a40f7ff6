# Installs the build into a fresh prefix, then builds and runs the consumer project against it twice:
# through find_package(ZYLR3DPredicates2Imp2 CONFIG REQUIRED), with the guide's example programs, and
# through the pkg-config file.
# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=... -DEXTRA_FLAGS=... -P CheckInstall.cmake
# Cross builds add -DTOOLCHAIN=<toolchain file> and -DEMULATOR=<program|arg|...> to run the consumers.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " cmd "${ARGN}")
    message(FATAL_ERROR "failed (${rc}): ${cmd}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# The public headers only: nothing internal, nothing of GMP.
file(GLOB headers ${prefix}/include/ZYLR3DPredicates2Imp2/*.h)
list(LENGTH headers nheaders)
if(nheaders EQUAL 0)
  message(FATAL_ERROR "no headers installed")
endif()
foreach(h IN LISTS headers)
  file(READ ${h} text)
  if(text MATCHES "#include [<\"](gmp|platform/|frame/|arith/)")
    message(FATAL_ERROR "${h} includes an internal header")
  endif()
endforeach()

string(REPLACE "|" ";" emulator "${EMULATOR}")
set(toolchain_arg "")
if(TOOLCHAIN)
  set(toolchain_arg "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}")
endif()

set(flags_arg "")
if(EXTRA_FLAGS)
  set(flags_arg "-DCMAKE_CXX_FLAGS=${EXTRA_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${EXTRA_FLAGS}")
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/consumer -B ${WORK_DIR}/consumer -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX} ${toolchain_arg} ${flags_arg}
  -DZYLR3D_DOC_EXAMPLES_DIR=${SOURCE_DIR}/docs/examples)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
run(${emulator} ${WORK_DIR}/consumer/consumer)
message(STATUS "find_package consumer: ${run_output}")
# The guide's examples, built by the consumer project on the installed package.
file(GLOB doc_examples ${SOURCE_DIR}/docs/examples/*.cpp)
foreach(source IN LISTS doc_examples)
  get_filename_component(name ${source} NAME_WE)
  run(${emulator} ${WORK_DIR}/consumer/doc_${name})
endforeach()

# pkg-config, with the library found through the prefix it was installed to.
file(GLOB_RECURSE pcfiles ${prefix}/*/ZYLR3DPredicates2Imp2.pc)
if(NOT pcfiles)
  message(FATAL_ERROR "no pkg-config file installed")
endif()
list(GET pcfiles 0 pc)
get_filename_component(pcdir ${pc} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pcdir})
run(pkg-config --cflags ZYLR3DPredicates2Imp2)
string(STRIP "${run_output}" cflags)
run(pkg-config --libs ZYLR3DPredicates2Imp2)
string(STRIP "${run_output}" libs)
run(pkg-config --variable=libdir ZYLR3DPredicates2Imp2)
string(STRIP "${run_output}" libdir)
if(NOT EXISTS ${libdir}/libZYLR3DPredicates2Imp2.so)
  message(FATAL_ERROR "pkg-config libdir ${libdir} does not hold the library")
endif()
separate_arguments(cflags_list UNIX_COMMAND "${cflags}")
separate_arguments(libs_list UNIX_COMMAND "${libs}")
separate_arguments(extra_list UNIX_COMMAND "${EXTRA_FLAGS}")
run(${CXX} -std=c++17 ${extra_list} ${cflags_list} ${SOURCE_DIR}/tests/consumer/consumer.cpp -o
  ${WORK_DIR}/consumer_pc ${libs_list} -Wl,-rpath,${libdir})
run(${emulator} ${WORK_DIR}/consumer_pc)
message(STATUS "pkg-config consumer: ${run_output}")
