target_sources(game PRIVATE
  effects/SpriteBatchShader.cpp
)
