// The engine's umbrella header: game code includes this and writes USING_NS_CC.
#pragma once

#include "base/Base64.h"
#include "base/Data.h"
#include "base/Director.h"
#include "base/Macros.h"
#include "base/Map.h"
#include "base/Ref.h"
#include "base/Scheduler.h"
#include "base/Types.h"
#include "base/Value.h"
#include "base/Vector.h"
#include "math/Geometry.h"
#include "math/Mat4.h"
#include "math/Vec2.h"

#include "actions/Action.h"
#include "actions/ActionManager.h"

#include "2d/Layer.h"
#include "2d/Node.h"
#include "2d/Scene.h"

#include "platform/Application.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"
#include "platform/Image.h"
#include "renderer/Renderer.h"
