target_sources(game PRIVATE
  input/GameController.cpp
)
