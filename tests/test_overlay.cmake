# The overlay's tests count its calls into the player: the linker sends the calls that the
# overlay's objects make through the test's own functions, which pass each on to the player.
if(TARGET test_overlay)
  target_link_options(test_overlay PRIVATE
    -Wl,--wrap=_Z20TinyMenu_TogglePausei -Wl,--wrap=_Z21TinyMenu_VolumeUpdatev)
endif()
