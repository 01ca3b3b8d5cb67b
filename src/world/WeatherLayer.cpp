// The weather layers' shared area, switch and rain flag.
#include "world/WeatherLayer.h"

#include "world/Camera2D.h"
#include "world/GameRoom.h"

USING_NS_CC;

bool WeatherLayer::rainActive = false;

WeatherLayer::~WeatherLayer() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

bool WeatherLayer::initArea(float& level, Camera2D* cam, float scale) {
    if (!cam || !Sprite::init()) return false;
    camera = cam;
    const Vec2 low = areaLow(), high = areaHigh();
    setContentSize(Size(high.x - low.x, high.y - low.y));
    centre = (low + high) / 2.0f;
    level = clampedFloat(Value(level), 0.0f, float(kMaxIntensity), source(kind()), "MeteoIntensity");
    intensity = int(level);
    dropScale = scale;
    active = false;
    return true;
}

std::string WeatherLayer::source(const char* kind) {
    auto* room = dynamic_cast<GameRoom*>(LayersGesture::current);
    return (room ? room->source() : std::string("no room")) + ", " + kind;
}

// The camera keeps its area as a rectangle whose origin is the lowest corner and whose size fields
// hold the highest one.
Vec2 WeatherLayer::areaLow() const {
    return camera->getBounds().origin;
}

Vec2 WeatherLayer::areaHigh() const {
    const Rect bounds = camera->getBounds();
    return Vec2(bounds.size.width, bounds.size.height);
}

void WeatherLayer::activate(int priority) {
    active = true;
    setVisible(true);
    Director::getInstance()->getScheduler()->scheduleUpdate(this, priority, false);
}

void WeatherLayer::deactivate() {
    active = false;
    setVisible(false);
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}
