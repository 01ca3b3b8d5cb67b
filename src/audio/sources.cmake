pkg_check_modules(BW_SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer sdl2)

target_sources(game PRIVATE
  audio/AudioStrut.cpp
  audio/FadeInValue.cpp
  audio/SdlAudioMixer.cpp
  audio/SoundEngine.cpp
  audio/SoundEngineImplDesktop.cpp
)
target_link_libraries(game PRIVATE PkgConfig::BW_SDL2_MIXER)
