target_sources(game PRIVATE
  world/LayersGesture.cpp
)
