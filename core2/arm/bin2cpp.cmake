# bin2cpp.cmake -- writes the second processor's raw image as a C++ source of constant data:
# its bytes, its length and the address of its idle poll (read from the image's symbol table).
# cmake -DBIN=image.bin -DELF=image.elf -DNM=arm-none-eabi-nm -DOUT=arm940_image_data.cpp -P bin2cpp.cmake
file(READ ${BIN} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR bytes "${digits} / 2")
if(bytes LESS 64 OR NOT bytes LESS 65536)
  message(FATAL_ERROR "second-core image of ${bytes} bytes: the vectors and loop cannot be in it, or it runs into its stack")
endif()
math(EXPR rem "${bytes} % 4")
if(NOT rem EQUAL 0)
  message(FATAL_ERROR "second-core image of ${bytes} bytes: the loader copies whole words")
endif()
execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE syms RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT syms MATCHES "(^|\n)([0-9a-fA-F]+) T KOR_Arm940IdlePoll\n")
  message(FATAL_ERROR "no idle poll in the second-core image's symbols")
endif()
set(idle_pc ${CMAKE_MATCH_2})
# Sixteen bytes a line.
set(body "")
foreach(pos RANGE 0 ${digits} 32)
  string(SUBSTRING "${hex}" ${pos} 32 line)
  if(line)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," line "${line}")
    string(APPEND body "    ${line}\n")
  endif()
endforeach()
file(WRITE ${OUT} "// Generated from the second processor's image: do not edit.\n"
  "#include \"arm940_image.h\"\n\n"
  "alignas(4) const u8 g_ucARM940_IMAGE[] = {\n${body}};\n"
  "const u32 g_nARM940_IMAGE_SIZE = sizeof(g_ucARM940_IMAGE);\n"
  "const u32 g_ulARM940_IMAGE_IDLE_PC = 0x${idle_pc};\n"
  "static_assert(sizeof(g_ucARM940_IMAGE) == ${bytes});\n")
