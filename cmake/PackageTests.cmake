# Tests of the package as a caller receives it: the exported symbols of the shared library, and an
# installed copy consumed by a separate project through CMake and through pkg-config.
add_test(NAME Package.ExportsExactly
  COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:ZYLR3DPredicates2Imp2>
    -DEXPECTED=${PROJECT_SOURCE_DIR}/cmake/exports.expected -P ${PROJECT_SOURCE_DIR}/cmake/CheckExports.cmake)

set(ZYLR3D_CONSUMER_FLAGS "")
if(ZYLR3D_SANITIZE)
  set(ZYLR3D_CONSUMER_FLAGS "-fsanitize=address,undefined")
endif()
add_test(NAME Package.InstallAndConsume
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DWORK_DIR=${PROJECT_BINARY_DIR}/install-check -DCXX=${CMAKE_CXX_COMPILER}
    "-DEXTRA_FLAGS=${ZYLR3D_CONSUMER_FLAGS}" -P ${PROJECT_SOURCE_DIR}/cmake/CheckInstall.cmake)
set_tests_properties(Package.InstallAndConsume PROPERTIES TIMEOUT 240)
