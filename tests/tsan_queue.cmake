# The queue tests once more under ThreadSanitizer: the queue, its thread and the engine they run
# are compiled with it, the rest of the program is linked as it is. Not beside the address
# sanitizer, which cannot share a program with it.
if(NOT KOR_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_executable(test_dualcore_tsan ${CMAKE_CURRENT_SOURCE_DIR}/test_dualcore.cpp
    ${CMAKE_SOURCE_DIR}/hwlib/kor_lowLevelWin_dualcore.cpp
    ${CMAKE_SOURCE_DIR}/core2/main940t.cpp
    ${CMAKE_SOURCE_DIR}/core2/main940t_desktop.cpp)
  target_compile_options(test_dualcore_tsan PRIVATE -fsanitize=thread)
  target_link_options(test_dualcore_tsan PRIVATE -fsanitize=thread)
  target_include_directories(test_dualcore_tsan PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(test_dualcore_tsan PRIVATE kor_all GTest::gtest GTest::gtest_main)
  gtest_discover_tests(test_dualcore_tsan TEST_PREFIX "tsan." DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;TSAN_OPTIONS=halt_on_error=1")
endif()
