target_sources(game PRIVATE
  core/GameRandom.cpp
  core/GameGlobals.cpp
  core/LanguageCodes.cpp
  core/ResourceArchives.cpp
  core/AnimationBuilder.cpp
  core/SharedSheets.cpp
  core/Settings.cpp
  core/SaveSlots.cpp
  core/SteamManager.cpp
  core/CSteamAchievements.cpp
  core/GameWindow.cpp
)
