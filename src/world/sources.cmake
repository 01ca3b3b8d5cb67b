target_sources(game PRIVATE
  world/ObjectFactory.cpp
  world/TiledSprite.cpp
  world/TiledStandardSprite.cpp
  world/WorldServices.cpp
)
