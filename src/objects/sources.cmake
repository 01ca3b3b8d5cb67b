target_sources(game PRIVATE
  objects/MapTP.cpp
)
