# The console's queue test compares the emulated second processor's frames with the engine run on
# this host.
if(TARGET gpe_test_dualcore)
  target_link_libraries(gpe_test_dualcore PRIVATE kor_core2)
endif()
