target_sources(engine PRIVATE
  base/Log.cpp
  base/Ref.cpp
  base/Value.cpp
  base/Types.cpp
  base/Data.cpp
  base/Scheduler.cpp
  base/Director.cpp
  math/Geometry.cpp
  math/Mat4.cpp
  actions/Action.cpp
  actions/ActionManager.cpp
  platform/GLView.cpp
  platform/Application.cpp
  platform/FileUtils.cpp
  platform/Image.cpp
  base/Base64.cpp
)
