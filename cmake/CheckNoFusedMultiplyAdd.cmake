# Checks that the library holds no fused multiply-add instruction (the formulas round every product and
# sum on its own; -ffp-contract=off must keep the compiler from fusing them). First proves on a control
# object, compiled with contraction allowed, that the pattern recognises this processor's fused
# instructions.
# cmake -DOBJDUMP=<objdump> -DCXX=<compiler> -DLIBRARY=<.so> -DWORK_DIR=<dir> -P CheckNoFusedMultiplyAdd.cmake
# aarch64: fmadd, fmsub, fnmadd, fnmsub and the vector fmla, fmls; x86-64: the vfmadd/vfmsub/vfnmadd/
# vfnmsub families.
set(fused "\t(f(n)?m(add|sub)|fml[as]|vf(n)?m(add|sub)[0-9a-z]*)[ \t]")

function(disassemble file out)
  execute_process(COMMAND ${OBJDUMP} -d ${file} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${file}")
  endif()
  set(${out} "${listing}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/contracted.cpp "double MulAdd(double a, double b, double c) { return a * b + c; }\n")
set(fma_flag "")
execute_process(COMMAND ${CXX} -dumpmachine OUTPUT_VARIABLE machine OUTPUT_STRIP_TRAILING_WHITESPACE)
if(machine MATCHES "x86_64|i.86")
  set(fma_flag -mfma)
endif()
execute_process(COMMAND ${CXX} -O2 -ffp-contract=fast ${fma_flag} -c ${WORK_DIR}/contracted.cpp
  -o ${WORK_DIR}/contracted.o RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "control object not compiled: ${err}")
endif()
disassemble(${WORK_DIR}/contracted.o control)
if(NOT control MATCHES "${fused}")
  message(FATAL_ERROR "the pattern does not recognise the control's fused instruction:\n${control}")
endif()

disassemble(${LIBRARY} listing)
string(REGEX MATCHALL "[^\n]*${fused}[^\n]*" found "${listing}")
list(LENGTH found n)
if(n GREATER 0)
  string(REPLACE ";" "\n  " lines "${found}")
  message(FATAL_ERROR "${n} fused multiply-add instructions in ${LIBRARY}:\n  ${lines}")
endif()
message(STATUS "no fused multiply-add in ${LIBRARY} (${machine})")
