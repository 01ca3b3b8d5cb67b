target_sources(game PRIVATE
  objects/ColorLight.cpp
  objects/DiagoObject.cpp
  objects/EdenFloor.cpp
  objects/LightObject.cpp
  objects/LucioleDeco.cpp
  objects/OnewayBloc.cpp
  objects/OnewayDownbloc.cpp
  objects/OnewayUpbloc.cpp
  objects/PushableObject.cpp
  objects/Rope.cpp
  objects/SquareObject.cpp
  objects/TwowayUpdownBloc.cpp
  objects/DropImpact.cpp
  objects/Water.cpp
  objects/WaterDepth.cpp
  objects/WaterPiece.cpp
)
