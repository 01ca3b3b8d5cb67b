target_sources(game PRIVATE
  input/GameController.cpp
  input/InputNames.cpp
  input/PadProfile.cpp
)
