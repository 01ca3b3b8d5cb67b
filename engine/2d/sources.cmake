target_sources(engine PRIVATE
  2d/Node.cpp
  2d/Scene.cpp
  2d/Layer.cpp
  2d/LayerColor.cpp
  2d/SpriteFrame.cpp
  2d/SpriteFrameCache.cpp
  2d/Sprite.cpp
  2d/SpriteBatchNode.cpp
  2d/AnimationFrame.cpp
  2d/Animation.cpp
  2d/AnimationCache.cpp
  2d/Animate.cpp
  2d/FontAtlas.cpp
  2d/FontAtlasCache.cpp
  2d/Label.cpp
  2d/RenderTexture.cpp
)
