# arm_image.cmake -- the second processor's program image, built with the bare-metal ARM toolchain
# from the engine's own sources (core2/main940t.cpp) and our start-up and loop (core2/arm/),
# linked for address 0 and embedded in kor_data as g_ucARM940_IMAGE; and kor_arm940_emu, the
# emulated ARM940T that runs it on this host.
find_program(KOR_ARM_CXX arm-none-eabi-g++)
find_program(KOR_ARM_CC arm-none-eabi-gcc)
find_program(KOR_ARM_OBJCOPY arm-none-eabi-objcopy)
find_program(KOR_ARM_NM arm-none-eabi-nm)
find_program(KOR_ARM_OBJDUMP arm-none-eabi-objdump)
if(NOT KOR_ARM_CXX OR NOT KOR_ARM_CC OR NOT KOR_ARM_OBJCOPY OR NOT KOR_ARM_NM OR NOT KOR_ARM_OBJDUMP)
  message(FATAL_ERROR "The second processor's image needs the bare-metal ARM toolchain "
                      "(Debian package gcc-arm-none-eabi): run tools/setup.sh")
endif()
pkg_check_modules(UNICORN REQUIRED IMPORTED_TARGET unicorn)

set(KOR_ARM_SRC ${CMAKE_SOURCE_DIR}/core2/arm)
set(KOR_ARM_OUT ${CMAKE_BINARY_DIR}/arm940)
file(MAKE_DIRECTORY ${KOR_ARM_OUT})
# ARMv4T in ARM state, no C library, no start files; no library calls may creep in (the loop
# idioms that would become memset or memcpy stay loops).
# KOR_ARM940 marks the second processor's own build, for anything in the engine's sources that
# only the desktop may compile.
set(KOR_ARM_FLAGS -march=armv4t -marm -mfloat-abi=soft -ffreestanding -nostdlib -O2 -Wall -Wextra -DKOR_ARM940=1)
set(KOR_ARM_CXXFLAGS ${KOR_ARM_FLAGS} -std=c++20 -fno-exceptions -fno-rtti -fno-threadsafe-statics
    -fno-tree-loop-distribute-patterns -ffunction-sections -fno-common
    -I${CMAKE_SOURCE_DIR}/hwlib -I${CMAKE_SOURCE_DIR}/core2 -I${CMAKE_SOURCE_DIR}/data)
set(KOR_ARM_HEADERS ${CMAKE_SOURCE_DIR}/hwlib/kor_types.h ${CMAKE_SOURCE_DIR}/core2/main940t.h
    ${CMAKE_SOURCE_DIR}/data/arm940_image.h)

set(arm_objs "")
foreach(src ${KOR_ARM_SRC}/loop940.cpp ${CMAKE_SOURCE_DIR}/core2/main940t.cpp)
  get_filename_component(base ${src} NAME_WE)
  set(obj ${KOR_ARM_OUT}/${base}.o)
  add_custom_command(OUTPUT ${obj} COMMAND ${KOR_ARM_CXX} ${KOR_ARM_CXXFLAGS} -c ${src} -o ${obj}
                     DEPENDS ${src} ${KOR_ARM_HEADERS} COMMENT "Compiling ${base}.cpp for the ARM940T" VERBATIM)
  list(APPEND arm_objs ${obj})
endforeach()
add_custom_command(OUTPUT ${KOR_ARM_OUT}/start.o
                   COMMAND ${KOR_ARM_CC} ${KOR_ARM_FLAGS} -c ${KOR_ARM_SRC}/start.S -o ${KOR_ARM_OUT}/start.o
                   DEPENDS ${KOR_ARM_SRC}/start.S VERBATIM)
# The vectors' object goes first; the linker script puts them at address 0 in any case.
set(arm_elf ${KOR_ARM_OUT}/arm940.elf)
set(arm_bin ${KOR_ARM_OUT}/arm940.bin)
add_custom_command(OUTPUT ${arm_elf}
                   COMMAND ${KOR_ARM_CC} ${KOR_ARM_FLAGS} -T ${KOR_ARM_SRC}/image.ld -Wl,--gc-sections
                           ${KOR_ARM_OUT}/start.o ${arm_objs} -o ${arm_elf}
                   DEPENDS ${KOR_ARM_OUT}/start.o ${arm_objs} ${KOR_ARM_SRC}/image.ld
                   COMMENT "Linking the ARM940T image for address 0" VERBATIM)
add_custom_command(OUTPUT ${arm_bin} COMMAND ${KOR_ARM_OBJCOPY} -O binary ${arm_elf} ${arm_bin}
                   DEPENDS ${arm_elf} VERBATIM)
set(arm_cpp ${KOR_GEN_DIR}/arm940_image_data.cpp)
add_custom_command(OUTPUT ${arm_cpp}
                   COMMAND ${CMAKE_COMMAND} -DBIN=${arm_bin} -DELF=${arm_elf} -DNM=${KOR_ARM_NM}
                           -DOUT=${arm_cpp}
                           -P ${KOR_ARM_SRC}/bin2cpp.cmake
                   DEPENDS ${arm_bin} ${arm_elf} ${KOR_ARM_SRC}/bin2cpp.cmake
                   COMMENT "Embedding the ARM940T image" VERBATIM)
add_custom_target(kor_arm940_image DEPENDS ${arm_cpp})
add_dependencies(kor_generate kor_arm940_image)
list(APPEND generated ${arm_cpp})
# Where the tests find the linked image and the disassembler.
set(KOR_ARM940_ELF ${arm_elf} PARENT_SCOPE)
set(KOR_ARM940_BIN ${arm_bin} PARENT_SCOPE)
set(KOR_ARM_OBJDUMP ${KOR_ARM_OBJDUMP} PARENT_SCOPE)

# The emulated second processor: a host library over unicorn.
add_library(kor_arm940_emu STATIC ${CMAKE_CURRENT_SOURCE_DIR}/arm940_emu.cpp)
target_include_directories(kor_arm940_emu PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${KOR_INCLUDE_DIRS})
target_link_libraries(kor_arm940_emu PUBLIC PkgConfig::UNICORN)

# The benchmark folder is read after this one: link its image benchmark once it exists.
function(kor_link_arm940_bench)
  if(TARGET bench_arm_image)
    target_link_libraries(bench_arm_image PRIVATE kor_arm940_emu)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kor_link_arm940_bench)
