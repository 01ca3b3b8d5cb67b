// Recorded stand-ins of the game run.
#include "ui/RunStandIns.h"

#include "core/GameRun.h"

USING_NS_CC;

std::vector<std::string> RunStandIns::calls;

void RunStandIns::record(const std::string& call) {
    calls.push_back(call);
}

void RunStandIns::reset() {
    calls.clear();
}

void RunStandIns::showFading(Node* node, Vec2 position, float fade, float hold) {
    record("GameHUD::showFading");
    if (!node) return;
    GameRun* run = GameRun::running();
    Node* place = run ? run->hudPlace() : nullptr;
    if (!node->getParent() && place) place->addChild(node, 10);
    node->stopAllActions();
    node->setPosition(position);
    node->setCascadeOpacityEnabled(true);
    node->setOpacity(0);
    if (hold < 0) {
        node->runAction(FadeIn::create(fade));
    } else {
        node->runAction(Sequence::create(FadeIn::create(fade), DelayTime::create(hold), FadeOut::create(fade),
                                         RemoveSelf::create(), nullptr));
    }
}

void RunStandIns::fadeOutAndRemove(float fade, Node* node) {
    record("GameHUD::fadeOutAndRemove");
    if (!node) return;
    node->stopAllActions();
    if (!node->getParent()) return;
    node->runAction(Sequence::create(FadeOut::create(fade), RemoveSelf::create(), nullptr));
}
