target_sources(engine PRIVATE
  renderer/GLContext.cpp
  renderer/Texture2D.cpp
  renderer/TextureCoverage.cpp
  renderer/TextureCache.cpp
  renderer/GLProgram.cpp
  renderer/GLProgramState.cpp
  renderer/GLProgramCache.cpp
  renderer/Renderer.cpp
  renderer/FillCounter.cpp
  renderer/Screenshot.cpp
)
