target_sources(game PRIVATE
  input/GameController.cpp
  input/InputNames.cpp
  input/PadProfile.cpp
  # TEMPORARY until the settings code defines these; delete with the file.
  input/SettingsStandIn.cpp
)
