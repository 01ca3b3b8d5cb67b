target_sources(engine PRIVATE
  renderer/GLContext.cpp
  renderer/Texture2D.cpp
  renderer/TextureCache.cpp
  renderer/QuadProgram.cpp
  renderer/Renderer.cpp
  renderer/Screenshot.cpp
)
