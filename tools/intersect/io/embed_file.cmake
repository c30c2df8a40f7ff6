# Writes a C++ source that holds the bytes of INPUT as a char array named NAME (with NAME Size), in the
# namespace zylr3d_tool::io. Run with cmake -DINPUT=... -DOUTPUT=... -DNAME=... -P embed_file.cmake.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# 16 bytes a line.
string(REPEAT "[0-9a-f][0-9a-f]" 16 line_pattern)
string(REGEX REPLACE "(${line_pattern})" "\\1\n" lines "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${lines}")
get_filename_component(input_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${input_name} at build time: do not edit.\n"
  "#include <cstddef>\n\n"
  "namespace zylr3d_tool {\nnamespace io {\n\n"
  "extern const unsigned char ${NAME}[];\nextern const size_t ${NAME}Size;\n"
  "const unsigned char ${NAME}[] = {\n${bytes}\n0};\n"
  "const size_t ${NAME}Size = ${size};\n\n"
  "}  // namespace io\n}  // namespace zylr3d_tool\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
