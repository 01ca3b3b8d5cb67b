target_sources(game PRIVATE
  world/Camera2D.cpp
  world/GameMap.cpp
  world/GameRoom.cpp
  world/ObjectFactory.cpp
  world/ObjectRegistry.cpp
  world/RepopArea.cpp
  world/RoomAtmosphere.cpp
  world/RoomDeco.cpp
  world/SpriteBackgrounds.cpp
  world/TiledSprite.cpp
  world/TiledStandardSprite.cpp
  world/MapTP.cpp
  world/Rain.cpp
  world/RainImpacts.cpp
  world/Snow.cpp
  world/WeatherLayer.cpp
)
