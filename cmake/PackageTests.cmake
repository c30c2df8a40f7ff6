# Tests of the package as a caller receives it: the exported symbols of the shared library, no fused
# multiply-add in its code, and an installed copy consumed by a separate project through CMake and
# through pkg-config.
add_test(NAME Package.ExportsExactly
  COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:ZYLR3DPredicates2Imp2>
    -DEXPECTED=${PROJECT_SOURCE_DIR}/cmake/exports.expected -P ${PROJECT_SOURCE_DIR}/cmake/CheckExports.cmake)

if(TARGET zylr3d_objects_fma_calls)
  set(ZYLR3D_FMA_CHECKED "$<JOIN:$<TARGET_OBJECTS:zylr3d_objects_fma_calls>,|>")
else()
  set(ZYLR3D_FMA_CHECKED "$<TARGET_FILE:ZYLR3DPredicates2Imp2>")
endif()
add_test(NAME Package.NoFusedMultiplyAdd
  COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DCXX=${CMAKE_CXX_COMPILER}
    "-DFILES=${ZYLR3D_FMA_CHECKED}" -DLIBRARY=$<TARGET_FILE:ZYLR3DPredicates2Imp2>
    -DWORK_DIR=${PROJECT_BINARY_DIR}/fma-check -P ${PROJECT_SOURCE_DIR}/cmake/CheckNoFusedMultiplyAdd.cmake)

set(ZYLR3D_CONSUMER_FLAGS "")
if(ZYLR3D_SANITIZE)
  set(ZYLR3D_CONSUMER_FLAGS "-fsanitize=address,undefined")
endif()
# A cross build configures the consumer with the same toolchain file and runs it with the same emulator
# (its arguments joined by "|", since a list would be split on the way).
set(ZYLR3D_CONSUMER_TOOLCHAIN "")
if(CMAKE_TOOLCHAIN_FILE)
  get_filename_component(ZYLR3D_CONSUMER_TOOLCHAIN ${CMAKE_TOOLCHAIN_FILE} ABSOLUTE BASE_DIR ${PROJECT_BINARY_DIR})
endif()
string(REPLACE ";" "|" ZYLR3D_CONSUMER_EMULATOR "${CMAKE_CROSSCOMPILING_EMULATOR}")
add_test(NAME Package.InstallAndConsume
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DWORK_DIR=${PROJECT_BINARY_DIR}/install-check -DCXX=${CMAKE_CXX_COMPILER}
    "-DEXTRA_FLAGS=${ZYLR3D_CONSUMER_FLAGS}" "-DTOOLCHAIN=${ZYLR3D_CONSUMER_TOOLCHAIN}"
    "-DEMULATOR=${ZYLR3D_CONSUMER_EMULATOR}" -P ${PROJECT_SOURCE_DIR}/cmake/CheckInstall.cmake)
set_tests_properties(Package.InstallAndConsume PROPERTIES TIMEOUT 240)
