// Interval actions on the target's opacity: FadeTo, FadeIn and FadeOut.
//
// FadeIn and FadeOut always run over the whole range: FadeIn from 0 to 255 and FadeOut from 255 to 0,
// whatever the opacity is when they start (their first step sets 0, respectively 255). To fade from the
// current opacity, use FadeTo, which starts from the target's opacity at start.
#pragma once

#include "actions/ActionInterval.h"
#include "base/Types.h"

namespace cocos2d {

class FadeTo final : public ActionInterval {
public:
    static FadeTo* create(float duration, GLubyte opacity);
    bool initWithDuration(float duration, GLubyte opacity);

    FadeTo* clone() const override;
    // Null: a fade to a value has no reverse.
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    FadeTo() = default;

    GLubyte _fromOpacity = 255;
    GLubyte _toOpacity = 255;
};

class FadeIn final : public ActionInterval {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    // A FadeOut of the same duration.
    ActionInterval* reverse() const override;
    void update(float t) override;

private:
    FadeIn() = default;
};

class FadeOut final : public ActionInterval {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    // A FadeIn of the same duration.
    ActionInterval* reverse() const override;
    void update(float t) override;

private:
    FadeOut() = default;
};

} // namespace cocos2d
