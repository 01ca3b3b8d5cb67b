target_sources(game PRIVATE
  shell/GameRandom.cpp
)
