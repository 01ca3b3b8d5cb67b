target_sources(game PRIVATE
  world/Camera2D.cpp
  world/LayersGesture.cpp
  world/ObjectFactory.cpp
  world/ObjectRegistry.cpp
  world/RepopArea.cpp
  world/TiledSprite.cpp
  world/TiledStandardSprite.cpp
  world/WorldServices.cpp
)
