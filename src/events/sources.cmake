target_sources(game PRIVATE
  events/StartingGame.cpp
)
