target_sources(game PRIVATE
  shell/AppDelegate.cpp
  shell/Brambleway.cpp
  shell/BramblewayMaps.cpp
  shell/BramblewayDeath.cpp
  shell/BramblewayTransitions.cpp
  shell/FakeStartUp.cpp
  shell/ObjectClasses.cpp
  shell/StartUp.cpp
)
target_sources(game PRIVATE
  shell/Game.cpp
  shell/GameTexts.cpp
  shell/LoadingScreen.cpp
  shell/Preloading.cpp
  shell/RunEntry.cpp
)
