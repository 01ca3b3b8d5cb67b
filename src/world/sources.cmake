target_sources(game PRIVATE
  world/LayersGesture.cpp
  world/ObjectRegistry.cpp
  world/RepopArea.cpp
)
