target_sources(game PRIVATE
  objects/DiagoObject.cpp
  objects/EdenFloor.cpp
  objects/OnewayBloc.cpp
  objects/OnewayDownbloc.cpp
  objects/OnewayUpbloc.cpp
  objects/PushableObject.cpp
  objects/Rope.cpp
  objects/SquareObject.cpp
  objects/TiledBlock.cpp
  objects/TwowayUpdownBloc.cpp
)
