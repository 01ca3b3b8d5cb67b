target_sources(game PRIVATE
  shell/AppDelegate.cpp
  shell/Brambleway.cpp
  shell/CSteamAchievements.cpp
  shell/FakeStartUp.cpp
  shell/GameBase64.cpp
  shell/GameGlobals.cpp
  shell/GameRandom.cpp
  shell/GameWindow.cpp
  shell/LanguageCodes.cpp
  shell/SaveSlots.cpp
  shell/Settings.cpp
  shell/StartUp.cpp
  shell/SteamManager.cpp
)
target_sources(game PRIVATE
  shell/ResourceArchives.cpp
  shell/AnimationBuilder.cpp
  shell/OneShotEffects.cpp
)
target_sources(game PRIVATE
  shell/Game.cpp
  shell/GameTexts.cpp
  shell/LoadingScreen.cpp
  shell/Preloading.cpp
  shell/RunEntry.cpp
  shell/RunStandIns.cpp
)
