target_sources(game PRIVATE
  shell/AppDelegate.cpp
  shell/Brambleway.cpp
  shell/BramblewayMaps.cpp
  shell/BramblewayDeath.cpp
  shell/BramblewayTransitions.cpp
  shell/FakeStartUp.cpp
  shell/Game.cpp
  shell/GameTexts.cpp
  shell/LoadingScreen.cpp
  shell/ObjectClasses.cpp
  shell/Preloading.cpp
  shell/RunEntry.cpp
  shell/StartUp.cpp
)
