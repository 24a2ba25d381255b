# The second processor's image test runs it on the emulated ARM940T and disassembles it.
if(TARGET test_arm_image)
  target_link_libraries(test_arm_image PRIVATE kor_arm940_emu)
  target_compile_definitions(test_arm_image PRIVATE KOR_ARM940_ELF="${KOR_ARM940_ELF}"
                             KOR_ARM940_BIN="${KOR_ARM940_BIN}" KOR_ARM_OBJDUMP="${KOR_ARM_OBJDUMP}")
endif()
