// The per-frame step of the small pacers that watch a low strip around them (the crobz, the
// spider): a blocked way turns them about and cuts what they do; otherwise the strip follows them
// and, while they only wander, the heroine stepping into it turns them to her and cuts the wander,
// so that their next plan is the one for her.
#pragma once

class Collider;
class ForwardProbe;
class NeoEnnemi;

namespace PaceWatch {

// `wandering`: whether the plan that runs is the wander.
void step(NeoEnnemi* enemy, ForwardProbe& probe, Collider* area, bool wandering);

} // namespace PaceWatch
