target_sources(engine PRIVATE
  2d/Node.cpp
  2d/Scene.cpp
  2d/Layer.cpp
)
