# The simulated console runs the second processor's program in the ARM emulator.
if(TARGET kor_gpe_hwlib AND TARGET kor_arm940_emu)
  target_link_libraries(kor_gpe_hwlib PUBLIC kor_arm940_emu)
  target_link_libraries(kor_gpe_all INTERFACE kor_arm940_emu)
endif()
