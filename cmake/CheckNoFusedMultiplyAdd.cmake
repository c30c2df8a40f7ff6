# Checks that the compiler fused no multiply and add of the library into one instruction (the formulas
# round every product and sum on its own; -ffp-contract=off must keep it from fusing them). FILES are
# the objects to read, joined by "|": the library, or, where fma() is one instruction and the error-free
# products call it on purpose, a copy of its objects compiled with fma() left as a call. First proves on
# a control object, compiled with contraction allowed, that the pattern recognises this processor's
# fused instructions; then reports how many the library itself holds (the explicit fma() calls).
# cmake -DOBJDUMP=<objdump> -DCXX=<compiler> -DFILES=<a|b|...> -DLIBRARY=<.so> -DWORK_DIR=<dir>
#       -P CheckNoFusedMultiplyAdd.cmake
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

function(count_fused file out_count out_lines)
  disassemble(${file} listing)
  string(REGEX MATCHALL "[^\n]*${fused}[^\n]*" found "${listing}")
  list(LENGTH found n)
  set(${out_count} ${n} PARENT_SCOPE)
  set(${out_lines} "${found}" PARENT_SCOPE)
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
count_fused(${WORK_DIR}/contracted.o n lines)
if(n EQUAL 0)
  message(FATAL_ERROR "the pattern does not recognise the control's fused instruction")
endif()

string(REPLACE "|" ";" files "${FILES}")
set(total 0)
foreach(file IN LISTS files)
  count_fused(${file} n lines)
  if(n GREATER 0)
    string(REPLACE ";" "\n  " shown "${lines}")
    message(SEND_ERROR "${n} fused multiply-add instructions in ${file}:\n  ${shown}")
  endif()
  math(EXPR total "${total} + ${n}")
endforeach()
list(LENGTH files nfiles)
if(total GREATER 0)
  message(FATAL_ERROR "the compiler fused multiplies and adds")
endif()
count_fused(${LIBRARY} explicit lines)
message(STATUS "no fused multiply-add in ${nfiles} file(s) (${machine}); the library holds ${explicit} from fma() calls")
