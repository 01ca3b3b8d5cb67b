// The silhouettes and motions of the placeholder art. Every shape is drawn facing right, standing
// on the frame's base line (params "base", default the bottom row) and sized from the frame.
#include "ShapePainter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace resbuild {

namespace {

const double kPi = 3.14159265358979323846;

// How a motion poses a shape at one frame.
struct Pose {
    double dx = 0, dy = 0;        // whole-shape offset, pixels (y down)
    double lean = 0;              // shear: positive leans the top forward
    // Applied about the foot point (cx, base), so a figure tips over where it stands; spin turns
    // the shape about the middle of the picture, whatever its base line is.
    double rot = 0;               // rotation about the base centre
    double spin = 0;              // rotation about the frame centre
    // A negative sx mirrors the shape: "turn" ends on -1, and "look" holds -1 for the second half
    // of its loop.
    double sx = 1, sy = 1;        // scale about the base centre
    // The sign says which leg leads: humanoid gives one leg this value and the other its negative.
    // "run" goes to 1.5 for a longer stride, so users of the field must not assume that it stops
    // at 1. Frog and gargoyle add it to a foot position as plain pixels.
    double legs = 0;              // walk cycle, -1..1
    double tuck = 0;              // legs drawn up, 0..1
    // Only the humanoid's legs read this. Without it, tuck lifts the feet off the base line as
    // well as bending the knees.
    bool planted = false;         // bent knees with the feet kept on the base line (crouching)
    // The humanoid raises its hips by this and leaves its feet down. For the other shapes paint()
    // turns it into a whole-shape upward offset before the transform is built.
    double bob = 0;               // the body rising in a stride, pixels up
    double arm = 0.35;            // front arm angle from hanging down, radians (positive forward)
    double arm2 = 0.15;           // back arm angle
    double open = 0;              // doors, chests, books, mouths: 0 shut .. 1 open
    double wing = 0;              // -1..1
    double mouth = 0;             // 0..1
    // Burst-like shapes take their radius and thickness from this. Motions that don't set it leave
    // 0, which ring() reads as "not animated" and draws at full size.
    double progress = 0;          // one-shot effects: 0..1
    // Shapes feed this into whole turns or whole spacings, so that the value 1, which loopT stops
    // short of, would give the picture of 0 again and the loop closes without a jump.
    double phase = 0;             // looping phase 0..1 (waves, snakes)
    // alpha and flash are not read by the shapes. paint() applies them to the finished canvas,
    // after the outline, so the outline whitens and fades with the rest.
    double alpha = 1;
    double flash = 0;             // mix toward white
    // A sword or a spear appears in the humanoid's hand only while this is set, which "swing" and
    // "thrust" do. A staff or a shield is drawn in each motion.
    bool weaponOut = false;
};

// What a shape function works with: the canvas, the recipe, the pose at this frame and the frame's
// measures. paint() fills it in, with base and cx set after the motion has run, and the shape must
// call use() before drawing so that the pose takes effect. The canvas is held by reference, so a
// copied Ctx still paints on the same picture; statue() relies on that to draw a figure with
// another base line.
struct Ctx {
    Canvas& c;
    const PaintSpec& s;
    Pose p;
    double w, h, base, cx;
    Transform root;  // the pose transform
    // A recipe names just the colours it wants to change; a missing role takes the default that
    // the shape passes in, so one role may have different defaults in different shapes.
    Rgba col(const std::string& role, Rgba fallback) const {
        auto it = s.colors.find(role);
        return it == s.colors.end() ? fallback : it->second;
    }
    // The fallback covers a missing key only. Text that is present but not a number goes through
    // atof and gives 0, not the fallback.
    double num(const std::string& key, double fallback) const {
        auto it = s.params.find(key);
        return it == s.params.end() ? fallback : std::atof(it->second.c_str());
    }
    std::string str(const std::string& key, const std::string& fallback) const {
        auto it = s.params.find(key);
        return it == s.params.end() ? fallback : it->second;
    }
    // The rightmost transform acts first: local moves a part within the shape, then root poses the
    // whole. Each call replaces the transform set before it, so a shape that turned one part must
    // call use() again before it draws the next.
    void use(const Transform& local) { c.setTransform(root * local); }
    void use() { c.setTransform(root); }
};

const Rgba kWhite{255, 255, 255, 255};
const Rgba kBlack{16, 16, 24, 255};
const Rgba kGrey{128, 128, 140, 255};

// ---------------------------------------------------------------- motions

using MotionFn = std::function<void(Pose&, int i, int n)>;

// Position in a loop, stopping one step short of 1 because frame 0 follows the last frame. Four
// frames give 0, 0.25, 0.5 and 0.75; reaching 1 would show the same pose twice in a row.
double loopT(int i, int n) { return n > 0 ? double(i) / n : 0; }
// Position in a motion that plays once, reaching 1 on its last frame: four frames give 0, 1/3, 2/3
// and 1. A single frame counts as the end, so "open" with one frame shows the thing fully open.
double onceT(int i, int n) { return n > 1 ? double(i) / (n - 1) : 1; }

// Built on first use and shared by paint() and the name queries, so a motion added here is known
// to all of them. Each entry receives a fresh Pose and changes just the fields it needs; the rest
// keep their defaults, which is why "still" can be empty.
const std::map<std::string, MotionFn>& motionTable() {
    static const std::map<std::string, MotionFn> table = {
        {"still", [](Pose&, int, int) {}},
        {"idle", [](Pose& p, int i, int n) {
             double t = loopT(i, n);
             // A breath: the cosine term runs from 0 to 1 and back, so the height goes from 1 at t
             // = 0 down to 0.95 at t = 0.5. Scaling about the foot point keeps the feet still.
             p.sy = 1 - 0.05 * (0.5 - 0.5 * std::cos(2 * kPi * t));
             p.arm = 0.25 + 0.1 * std::sin(2 * kPi * t);
         }},
        {"walk", [](Pose& p, int i, int n) {
             double t = loopT(i, n);
             p.legs = std::sin(2 * kPi * t);
             p.lean = 0.08;
             // The absolute value gives two rises in a cycle, one for each step. With four frames
             // the sine is 0, 1, 0, -1 and the bob 0, 1, 0, 1 pixels.
             p.bob = std::fabs(std::sin(2 * kPi * t)) * 1.0;
             // The front arm swings against the leg drawn on its side: legs at 1 puts it at -0.2,
             // slightly back, and legs at -1 at 0.8, well forward.
             p.arm = 0.3 - 0.5 * p.legs;
             p.arm2 = 0.3 + 0.5 * p.legs;
         }},
        {"run", [](Pose& p, int i, int n) {
             double t = loopT(i, n);
             p.legs = 1.5 * std::sin(2 * kPi * t);
             p.lean = 0.22;
             // Negative dy is up. Unlike the walk's bob this lifts the feet too, by up to 2 pixels
             // twice in a cycle, so a runner leaves the ground between steps.
             p.dy = -std::fabs(std::sin(2 * kPi * t)) * 2.0;
             p.arm = 0.8 - 0.6 * std::sin(2 * kPi * t);
             p.arm2 = 0.8 + 0.6 * std::sin(2 * kPi * t);
         }},
        {"jump", [](Pose& p, int i, int n) {
             double u = onceT(i, n);
             // Starts stretched, 1.08 high and 0.94 wide, and settles to 0.98 and 1 while the legs
             // draw up from 0.3 to 0.8. Being played once, the last frame is the pose of a jump at
             // its top.
             p.sy = 1.08 - 0.1 * u;
             p.sx = 0.94 + 0.06 * u;
             p.tuck = 0.3 + 0.5 * u;
             p.arm = 2.2 - 0.8 * u;
             p.arm2 = 2.0 - 0.8 * u;
         }},
        {"fall", [](Pose& p, int i, int n) {
             double t = loopT(i, n);
             p.tuck = 0.2;
             p.legs = 0.3 * std::sin(2 * kPi * t);
             // Arm angles are measured from hanging down, so values near pi point up. Both arms
             // are held high and wave a little in opposite phase.
             p.arm = 2.6 + 0.2 * std::sin(2 * kPi * t);
             p.arm2 = 2.4 - 0.2 * std::sin(2 * kPi * t);
         }},
        {"swing", [](Pose& p, int i, int n) {
             double u = onceT(i, n);
             p.weaponOut = true;
             p.arm = 3.0 - 3.6 * u;  // from raised behind the head to low in front
             // sin(pi * u) is 0 at both ends and 1 in the middle. The lean therefore goes 0.05,
             // 0.2, 0.05: the body follows the blow and comes back with it.
             p.lean = 0.05 + 0.15 * std::sin(kPi * u);
             p.legs = 0.4;
             p.mouth = 1;
         }},
        {"thrust", [](Pose& p, int i, int n) {
             double u = onceT(i, n);
             p.weaponOut = true;
             // About a quarter turn from hanging down, so the arm is level. The weapon takes the
             // same angle and points straight ahead while dx carries the body up to 3 pixels
             // forward and back.
             p.arm = 1.57;
             p.dx = 3 * std::sin(kPi * u);
             p.lean = 0.2 * std::sin(kPi * u);
             p.legs = 0.6;
         }},
        {"hurt", [](Pose& p, int i, int n) {
             double u = onceT(i, n);
             // The recoil is strongest on the first frame and has gone by the last. Because onceT
             // gives 1 for a single frame, a one-frame "hurt" shows no recoil, just the flash and
             // the raised arms.
             p.lean = -0.25 * (1 - u);
             p.dx = -2 * (1 - u);
             p.flash = (i % 2 == 0) ? 0.7 : 0;
             p.arm = 1.6;
             p.arm2 = 1.2;
         }},
        {"die", [](Pose& p, int i, int n) {
             double u = onceT(i, n);
             // The factor 1.4 with the cap lays the shape flat before the end, so it rests there
             // while it fades. With six frames the share of the quarter turn is 0, 0.28, 0.56,
             // 0.84, then 1 for the last two.
             p.rot = -kPi / 2 * std::min(1.0, u * 1.4);
             p.alpha = 1 - 0.6 * u;
             p.flash = (i % 3 == 0) ? 0.4 : 0;
         }},
        {"crouch", [](Pose& p, int i, int n) {
             double t = loopT(i, n);
             // The scale squashes the whole figure to about two thirds, breathing by 0.02, and sx
             // widens it a little in return. The tuck bends the knees, and planted stops that same
             // tuck from pulling the feet up.
             p.sy = 0.68 + 0.02 * std::sin(2 * kPi * t);
             p.sx = 1.08;
             p.tuck = 0.4;
             p.planted = true;
         }},
        {"climb", [](Pose& p, int i, int n) {
             double t = loopT(i, n);
             p.arm = 2.8 + 0.3 * std::sin(2 * kPi * t);
             p.arm2 = 2.8 - 0.3 * std::sin(2 * kPi * t);
             p.legs = 0.5 * std::sin(2 * kPi * t);
             p.tuck = 0.3;
         }},
        {"push", [](Pose& p, int i, int n) {
             double t = loopT(i, n);
             p.lean = 0.3;
             p.arm = 1.5 + 0.1 * std::sin(2 * kPi * t);
             p.arm2 = 1.4 - 0.1 * std::sin(2 * kPi * t);
             p.legs = 0.8 * std::sin(2 * kPi * t);
         }},
        {"open", [](Pose& p, int i, int n) { p.open = onceT(i, n); p.progress = p.open; }},
        {"close", [](Pose& p, int i, int n) { p.open = 1 - onceT(i, n); p.progress = onceT(i, n); }},
        {"pulse", [](Pose& p, int i, int n) {
             // One factor for both axes keeps the proportions. It swings between 0.88 and 1.12
             // about the foot point, so a shape on the base line grows upward from it.
             double s = 1 + 0.12 * std::sin(2 * kPi * loopT(i, n));
             p.sx = p.sy = s;
             p.phase = loopT(i, n);
         }},
        {"spin", [](Pose& p, int i, int n) { p.spin = 2 * kPi * loopT(i, n); p.phase = loopT(i, n); }},
        {"flap", [](Pose& p, int i, int n) {
             double t = loopT(i, n);
             p.wing = std::sin(2 * kPi * t);
             // The extra 1 radian puts the body's rise and fall out of step with the wing beat, so
             // the two don't move as one.
             p.dy = 1.5 * std::sin(2 * kPi * t + 1);
             p.phase = t;
         }},
        {"burst", [](Pose& p, int i, int n) {
             // Counts from 1/n instead of 0, so the first frame already shows a spread: four
             // frames give 0.25, 0.5, 0.75 and 1. The opacity falls with the square, slowly at
             // first, and ends at 0.3.
             double u = n > 1 ? double(i + 1) / n : 1;
             p.progress = u;
             p.alpha = 1 - 0.7 * u * u;
         }},
        {"flow", [](Pose& p, int i, int n) { p.phase = loopT(i, n); }},
        {"sway", [](Pose& p, int i, int n) {
             double t = loopT(i, n);
             p.rot = 0.14 * std::sin(2 * kPi * t);
             p.phase = t;
             p.mouth = 0.5 + 0.5 * std::sin(2 * kPi * t);
         }},
        {"shoot", [](Pose& p, int i, int n) {
             double u = onceT(i, n);
             // Out and back: the mouth, the stretch and the recoil are all 0 at both ends and
             // strongest halfway, so the motion starts and ends at rest. progress alone keeps
             // growing from 0 to 1.
             p.mouth = std::sin(kPi * u);
             p.sx = 1 + 0.1 * std::sin(kPi * u);
             p.sy = 1 - 0.08 * std::sin(kPi * u);
             p.dx = -1.5 * std::sin(kPi * u);
             p.arm = 1.57 * std::sin(kPi * u) + 0.3;
             p.progress = u;
         }},
        {"blink", [](Pose& p, int i, int) { p.flash = (i % 2 == 1) ? 0.5 : 0; p.phase = i % 2; }},
        {"roll", [](Pose& p, int i, int n) {
             // One full turn in the loop about the frame's centre, not the foot point, with two
             // small hops of up to one pixel.
             p.spin = 2 * kPi * loopT(i, n);
             p.dy = -1 * std::fabs(std::sin(2 * kPi * loopT(i, n)));
         }},
        {"talk", [](Pose& p, int i, int n) {
             p.mouth = (i % 2 == 1) ? 1 : 0;
             p.sy = 1 - 0.03 * (i % 2);
             p.arm = 0.6 + 0.4 * std::sin(2 * kPi * loopT(i, n));
         }},
        {"turn", [](Pose& p, int i, int n) { p.sx = std::cos(kPi * onceT(i, n)); if (std::fabs(p.sx) < 0.15) p.sx = 0.15; }},
        {"fly", [](Pose& p, int i, int n) {
             double t = loopT(i, n);
             p.dy = 2 * std::sin(2 * kPi * t);
             // Twice the angle of the line above, so the wings beat two times while the body rises
             // and sinks once. Both are back at their start when the loop closes.
             p.wing = std::sin(4 * kPi * t);
             p.phase = t;
         }},
        {"hop", [](Pose& p, int i, int n) {
             double u = onceT(i, n);
             p.dy = -std::sin(kPi * u) * 4;
             // Stretched in the air, squashed near the ground: the 0.2 comes off in the first and
             // last 15 percent of the motion. At u = 0 the height is 0.8, at u = 0.5 it is 1.15.
             p.sy = 1 + 0.15 * std::sin(kPi * u) - 0.2 * (u < 0.15 || u > 0.85 ? 1 : 0);
             // Width and height add up to 2, so the shape seems to keep its volume: 0.8 high goes
             // with 1.2 wide, 1.15 high with 0.85 wide.
             p.sx = 2 - p.sy;
         }},
        {"squash", [](Pose& p, int i, int n) {
             double u = onceT(i, n);
             // Flattens by up to 35 percent and widens by up to 30 at the middle of the motion,
             // then returns to the normal size on the last frame.
             p.sy = 1 - 0.35 * std::sin(kPi * u);
             p.sx = 1 + 0.3 * std::sin(kPi * u);
         }},
        {"grow", [](Pose& p, int i, int n) { double u = onceT(i, n); p.sx = p.sy = 0.35 + 0.65 * u; p.progress = u; }},
        {"shrink", [](Pose& p, int i, int n) { double u = onceT(i, n); p.sx = p.sy = 1 - 0.65 * u; p.progress = u; }},
        {"fade", [](Pose& p, int i, int n) { p.alpha = 1 - 0.85 * onceT(i, n); p.progress = onceT(i, n); }},
        {"shake", [](Pose& p, int i, int n) { p.dx = (i % 2 == 0) ? -1 : 1; p.mouth = 1; p.phase = loopT(i, n); }},
        {"look", [](Pose& p, int i, int n) { double u = loopT(i, n); p.sx = u < 0.5 ? 1 : -1; p.arm = 0.6; }},
        {"play", [](Pose& p, int i, int n) {
             double t = loopT(i, n);
             p.arm = 1.3 + 0.3 * std::sin(2 * kPi * t);
             p.arm2 = 1.1 - 0.3 * std::sin(2 * kPi * t);
             p.dy = -std::fabs(std::sin(2 * kPi * t));
             p.mouth = 1;
         }},
    };
    return table;
}

// ---------------------------------------------------------------- shapes

using ShapeFn = std::function<void(Ctx&)>;

// Draws what the hand at (hx, hy) holds, along the arm's own angle, with len setting the scale.
// Angle 0 gives the direction (0, 1), straight down since y grows downward, and 1.57 gives (1, 0),
// straight ahead. A weapon name that matches no branch draws nothing and raises no error.
void drawWeapon(Ctx& k, double hx, double hy, double angle, double len) {
    std::string weapon = k.str("weapon", "none");
    if (weapon == "none") return;
    // The arm angle is measured from hanging down, positive toward the front (+x).
    double dx = std::sin(angle), dy = std::cos(angle);
    Rgba metal = k.col("metal", Rgba{214, 218, 232, 255});
    Rgba grip = k.col("detail", Rgba{110, 70, 40, 255});
    if (weapon == "sword") {
        // The lower bounds on the thickness, here and in the branches below, keep thin parts
        // visible on small frames, where a plain share of len would fall under a pixel.
        k.c.fillCapsule(hx, hy, hx + dx * len, hy + dy * len, std::max(0.8, len * 0.09), metal);
        // (-dy, dx) is at right angles to the blade's direction, so stepping 0.18 of the length
        // both ways from the hand gives the cross-guard, whatever the angle of the swing.
        k.c.fillCapsule(hx - dy * len * 0.18, hy + dx * len * 0.18, hx + dy * len * 0.18, hy - dx * len * 0.18,
                        std::max(0.6, len * 0.06), grip);
    } else if (weapon == "staff") {
        // The shaft starts behind the hand, at -0.3 of the length, so the staff looks gripped
        // partway along and not by its end.
        k.c.fillCapsule(hx - dx * len * 0.3, hy - dy * len * 0.3, hx + dx * len, hy + dy * len, std::max(0.7, len * 0.06), grip);
        k.c.fillEllipse(hx + dx * len, hy + dy * len, len * 0.16, len * 0.16, k.col("glow", Rgba{255, 120, 60, 255}));
    } else if (weapon == "spear") {
        // The shaft ends at 1.2 and the head's base lies at 1.1, so the two overlap and leave no
        // gap. The point itself reaches 1.5 times the length.
        k.c.fillCapsule(hx - dx * len * 0.4, hy - dy * len * 0.4, hx + dx * len * 1.2, hy + dy * len * 1.2, std::max(0.6, len * 0.05), grip);
        k.c.fillPolygon({hx + dx * len * 1.5, hy + dy * len * 1.5, hx + dx * len * 1.1 - dy * 2, hy + dy * len * 1.1 + dx * 2,
                         hx + dx * len * 1.1 + dy * 2, hy + dy * len * 1.1 - dx * 2},
                        metal);
    } else if (weapon == "shield") {
        k.c.fillEllipse(hx + dx * 2, hy + dy * 2, len * 0.25, len * 0.4, metal);
    }
}

void humanoid(Ctx& k) {
    double H = k.num("tall", 0.8) * k.h;
    double x = k.cx, b = k.base;
    Rgba skin = k.col("skin", Rgba{240, 200, 160, 255});
    Rgba cloth = k.col("body", Rgba{60, 110, 170, 255});
    Rgba hair = k.col("accent", Rgba{140, 80, 40, 255});
    Rgba legsC = k.col("detail", shade(cloth, 0.7));
    double legLen = 0.36 * H, torso = 0.34 * H, headR = 0.16 * H;
    // A stride lifts the hips, not the feet: walking, one foot stays on the ground.
    double hipY = b - legLen - k.p.bob, shoulderY = hipY - torso;
    // At least one pixel, so that arms and legs don't vanish on a small figure.
    double limb = std::max(1.0, 0.06 * H);
    auto leg = [&](double side, double swing, Rgba c) {
        // side keeps the two feet 0.06 H apart on each side of the centre at rest; swing then
        // moves the foot by up to 0.16 H for a value of 1.
        double fx = x + side * 0.06 * H + swing * 0.16 * H;
        // The foot sits one limb above the base to leave room for its thickness. tuck raises it
        // unless the pose is planted, and a negative swing, the trailing leg, raises it by a
        // further 0.06 H. With legs at 1 the leading foot stays down and the other one lifts.
        double fy = b - limb - (k.p.planted ? 0.0 : k.p.tuck * 0.25 * H) - std::max(0.0, -swing) * 0.06 * H;
        // Halfway between hip and foot, then pushed toward +x so that the knee bends the way the
        // figure faces. A larger tuck pushes it further.
        double kneeX = (x + fx) / 2 + 0.04 * H * (1 + k.p.tuck);
        double kneeY = hipY + legLen * 0.5 - k.p.tuck * 0.12 * H;
        k.c.fillCapsule(x + side * 0.06 * H, hipY, kneeX, kneeY, limb, c);
        k.c.fillCapsule(kneeX, kneeY, fx, fy, limb, c);
        k.c.fillEllipse(fx + 0.04 * H, fy + limb * 0.4, limb * 1.6, limb, shade(c, 0.6));
    };
    auto arm = [&](double angle, Rgba c, bool front) {
        double len = 0.3 * H;
        double sx = x + (front ? 0.04 : -0.04) * H, sy = shoulderY + limb;
        double hx = sx + std::sin(angle) * len, hy = sy + std::cos(angle) * len;
        // The weapon belongs to the front arm and is drawn before it, so that the arm and the hand
        // cover the grip. The back arm passes front = false and stays empty-handed.
        if (front && (k.p.weaponOut || k.str("weapon", "none") == "staff" || k.str("weapon", "none") == "shield"))
            drawWeapon(k, hx, hy, angle, k.num("reach", 0.5) * H);
        k.c.fillCapsule(sx, sy, hx, hy, limb, c);
        k.c.fillEllipse(hx, hy, limb * 1.2, limb * 1.2, skin);
    };
    k.use();
    // The sign is turned here: a positive arm2 moves the far arm behind the body. At rest the
    // front arm hangs at 0.35 and this one at -0.15, so both show on either side of the torso.
    arm(-k.p.arm2, shade(cloth, 0.75), false);
    // The legs get opposite swings from the one legs value. The far leg is painted first and
    // darker, which sets it apart where the two cross.
    leg(-1, -k.p.legs, shade(legsC, 0.8));
    leg(1, k.p.legs, legsC);
    // Torso and a belt.
    k.c.fillEllipse(x, hipY - torso * 0.45, 0.15 * H, torso * 0.62, cloth);
    k.c.fillRect(x - 0.14 * H, hipY - torso * 0.12, x + 0.14 * H, hipY, shade(cloth, 0.8));
    if (k.str("cape", "") == "1")
        k.c.fillPolygon({x - 0.1 * H, shoulderY, x - 0.3 * H, hipY + 0.1 * H, x - 0.05 * H, hipY}, k.col("accent", hair));
    // Head, hair or helmet, eye.
    double hy = shoulderY - headR * 0.9;
    k.c.fillEllipse(x, hy, headR, headR * 1.05, skin);
    // Names other than the four tested below end in the last branch, so an unknown head style
    // shows hair and not a bare skull.
    std::string top = k.str("head", "hair");
    if (top == "helm") {
        k.c.fillEllipse(x, hy - headR * 0.2, headR * 1.1, headR * 0.95, k.col("metal", kGrey));
        k.c.fillRect(x + headR * 0.1, hy - headR * 0.3, x + headR * 1.0, hy + headR * 0.05, kBlack);
    } else if (top == "hood") {
        // The hood is a disc over the whole head; the smaller skin disc after it opens the face
        // again toward the front. The two must stay in this order.
        k.c.fillEllipse(x - headR * 0.15, hy - headR * 0.1, headR * 1.15, headR * 1.15, hair);
        k.c.fillEllipse(x + headR * 0.35, hy + headR * 0.05, headR * 0.6, headR * 0.7, skin);
    } else if (top == "hat") {
        // The tip is 2.6 head radii above the head's centre, much taller than the other styles. A
        // recipe with a larger tall value has to leave room for it.
        k.c.fillPolygon({x - headR * 1.3, hy - headR * 0.5, x + headR * 1.3, hy - headR * 0.5, x, hy - headR * 2.6}, hair);
    } else if (top == "ears") {
        k.c.fillEllipse(x - headR * 0.5, hy - headR * 1.1, headR * 0.3, headR * 0.6, skin);
        k.c.fillEllipse(x + headR * 0.3, hy - headR * 1.1, headR * 0.3, headR * 0.6, skin);
    } else {
        k.c.fillEllipse(x - headR * 0.25, hy - headR * 0.35, headR * 0.95, headR * 0.75, hair);
        if (k.str("ponytail", "") == "1")
            k.c.fillCapsule(x - headR * 0.9, hy - headR * 0.2, x - headR * 1.6, hy + headR * 0.6 + k.p.legs * 0.5, headR * 0.3, hair);
    }
    double eye = std::max(0.6, headR * 0.18);
    k.c.fillEllipse(x + headR * 0.45, hy, eye, eye * 1.3, kBlack);
    // The mouth is either drawn whole or left out, since in-between sizes would be lost at this
    // scale. "sway" passes the 0.5 mark for about half its loop.
    if (k.p.mouth > 0.5) k.c.fillRect(x + headR * 0.35, hy + headR * 0.45, x + headR * 0.8, hy + headR * 0.65, kBlack);
    // Painted last, so that a raised or swinging arm passes in front of the torso and the head.
    arm(k.p.arm, cloth, true);
}

// The centre is one vertical radius above the base line, so the body rests on it whatever the tall
// parameter is. wide and tall scale the two radii separately, which lets one shape serve for flat
// and upright items.
void blob(Ctx& k) {
    double rx = 0.42 * k.w * k.num("wide", 1.0), ry = 0.36 * k.h * k.num("tall", 1.0);
    double cy = k.base - ry;
    Rgba body = k.col("body", Rgba{90, 200, 90, 255});
    k.use();
    k.c.fillEllipse(k.cx, cy, rx, ry, body);
    k.c.fillEllipse(k.cx - rx * 0.3, cy - ry * 0.4, rx * 0.25, ry * 0.2, shade(body, 1.35));
    double er = std::max(1.0, rx * 0.16);
    // Items drawn as blobs (a purse, a tunic) are not creatures: `eyes=0` leaves the eyes out.
    for (double side : {0.1, 0.55}) {
        if (k.str("eyes", "1") == "0") break;
        k.c.fillEllipse(k.cx + rx * side, cy - ry * 0.15, er, er * 1.3, kWhite);
        k.c.fillEllipse(k.cx + rx * side + er * 0.3, cy - ry * 0.1, er * 0.55, er * 0.8, kBlack);
    }
    // The added 0.6 keeps a barely open mouth from being thinner than a pixel, and below 0.1 it is
    // not drawn at all.
    if (k.p.mouth > 0.1)
        k.c.fillEllipse(k.cx + rx * 0.35, cy + ry * 0.35, rx * 0.25, ry * 0.18 * k.p.mouth + 0.6, kBlack);
    // Three spikes at -0.5, 0 and 0.5 of the horizontal radius. Their feet lie at 0.8 of the
    // vertical radius, inside the body at the middle, and their tips at 1.3.
    if (k.str("spikes", "") == "1")
        for (int i = 0; i < 3; ++i)
            k.c.fillPolygon({k.cx - rx * 0.5 + i * rx * 0.5 - 2, cy - ry * 0.8, k.cx - rx * 0.5 + i * rx * 0.5 + 2, cy - ry * 0.8,
                             k.cx - rx * 0.5 + i * rx * 0.5, cy - ry * 1.3},
                            k.col("accent", shade(body, 0.6)));
}

// Placed by the middle of the frame instead of the base line, since it hangs in the air; the base
// parameter therefore affects only the pivot of its pose.
void flyer(Ctx& k) {
    double cy = k.h * 0.5, r = std::min(k.w, k.h) * 0.2;
    Rgba body = k.col("body", Rgba{70, 50, 90, 255});
    Rgba wingC = k.col("accent", shade(body, 0.75));
    k.use();
    double span = k.w * 0.45;
    for (double side : {-1.0, 1.0}) {
        // A wing value of 1 lifts the tips by 0.3 of the frame height, -1 lowers them as far. The
        // roots at the body stay put, and side mirrors the same outline for the second wing.
        double tipY = cy - k.p.wing * k.h * 0.3;
        k.c.fillPolygon({k.cx + side * r * 0.3, cy - r * 0.4, k.cx + side * span, tipY, k.cx + side * span * 0.7,
                         tipY + k.h * 0.18, k.cx + side * r * 0.5, cy + r * 0.5},
                        wingC);
    }
    // The body comes after the wings to cover their roots, then the eye, set toward +x like the
    // beak; the stinger goes on the other side.
    k.c.fillEllipse(k.cx, cy, r * 1.1, r, body);
    k.c.fillEllipse(k.cx + r * 0.45, cy - r * 0.2, r * 0.28, r * 0.32, kWhite);
    k.c.fillEllipse(k.cx + r * 0.55, cy - r * 0.15, r * 0.14, r * 0.2, kBlack);
    if (k.str("beak", "") == "1")
        k.c.fillPolygon({k.cx + r * 0.9, cy - r * 0.2, k.cx + r * 1.8, cy + r * 0.1, k.cx + r * 0.9, cy + r * 0.3},
                        k.col("detail", Rgba{240, 180, 40, 255}));
    if (k.str("stinger", "") == "1")
        k.c.fillPolygon({k.cx - r * 0.9, cy - r * 0.2, k.cx - r * 1.8, cy + r * 0.3, k.cx - r * 0.8, cy + r * 0.4},
                        k.col("detail", kBlack));
}

void frog(Ctx& k) {
    double rx = 0.36 * k.w, ry = 0.28 * k.h;
    double cy = k.base - ry * 0.9;
    Rgba body = k.col("body", Rgba{80, 170, 70, 255});
    k.use();
    // Folded back leg and front foot.
    k.c.fillEllipse(k.cx - rx * 0.6, k.base - ry * 0.5, rx * 0.45, ry * 0.5, shade(body, 0.8));
    // legs is used here as a pixel offset, so the front foot slides about one pixel in a walk
    // while the body stays where it is.
    k.c.fillEllipse(k.cx + rx * 0.6 + k.p.legs, k.base - 1, rx * 0.25, ry * 0.15, shade(body, 0.7));
    k.c.fillEllipse(k.cx, cy, rx, ry, body);
    k.c.fillEllipse(k.cx, cy + ry * 0.35, rx * 0.7, ry * 0.4, k.col("detail", Rgba{230, 230, 160, 255}));
    for (double side : {-0.1, 0.45}) {
        k.c.fillEllipse(k.cx + rx * side, cy - ry * 0.9, rx * 0.22, rx * 0.22, body);
        k.c.fillEllipse(k.cx + rx * side + 1, cy - ry * 0.9, rx * 0.12, rx * 0.14, kBlack);
    }
    // The tongue's length follows the mouth value: fully open on a 32-pixel wide frame it reaches
    // 14.4 pixels ahead. With "shoot" it goes out and comes back, since that motion's mouth ends
    // at 0.
    if (k.p.mouth > 0.1)
        k.c.fillCapsule(k.cx + rx * 0.8, cy, k.cx + rx * 0.8 + k.p.mouth * k.w * 0.45, cy - 1,
                        std::max(0.8, ry * 0.12), k.col("accent", Rgba{230, 80, 110, 255}));
}

void snake(Ctx& k) {
    Rgba body = k.col("body", Rgba{70, 140, 200, 255});
    k.use();
    // Two is the least that works, because the position along the body divides by segs - 1.
    int segs = std::max(2, static_cast<int>(k.num("segments", 7)));
    double r = std::min(k.w, k.h) * 0.1 + 0.5;
    double hx = 0, hy = 0;
    for (int i = 0; i < segs; ++i) {
        double u = double(i) / (segs - 1);
        double x = k.w * (0.12 + 0.68 * u);
        // The body climbs toward the head by the share rise of the free height; a rise of 0 lays
        // it flat. The sine adds a wave whose place depends on phase + u, so it travels along the
        // body, and phase going from 0 to 1 brings it back to where it began.
        double y = k.base - r - (k.h - 2 * r - 2) * u * k.num("rise", 0.7) +
                   std::sin(2 * kPi * (k.p.phase + u)) * k.h * 0.08;
        // Segments grow from 0.7 r at the tail to 1.1 r at the head and alternate in tone, so the
        // overlapping discs read as bands.
        k.c.fillEllipse(x, y, r * (0.7 + 0.4 * u), r * (0.7 + 0.4 * u), i % 2 ? body : shade(body, 0.85));
        // After the loop these hold the last segment, which is the head; the eye and the jaws are
        // placed from them.
        hx = x;
        hy = y;
    }
    k.c.fillEllipse(hx + r * 0.5, hy - r * 0.2, r * 0.3, r * 0.35, kWhite);
    k.c.fillEllipse(hx + r * 0.6, hy - r * 0.2, r * 0.15, r * 0.2, kBlack);
    // Half the height of the opening is 0.4 r when shut and 0.8 r when fully open. With fangs set
    // to "1" the wedge stays visible even with the mouth shut.
    if (k.p.mouth > 0.1 || k.str("fangs", "") == "1")
        k.c.fillPolygon({hx + r, hy, hx + r * 2, hy - r * 0.4 * (1 + k.p.mouth), hx + r * 2, hy + r * 0.4 * (1 + k.p.mouth)}, kBlack);
}

void fish(Ctx& k) {
    Rgba body = k.col("body", Rgba{230, 140, 60, 255});
    double cy = k.h * 0.5, rx = k.w * 0.3, ry = k.h * 0.25;
    k.use();
    // Added to both outer points of the tail but not to its root, so the fin beats while the body
    // holds still.
    double wag = std::sin(2 * kPi * k.p.phase) * ry * 0.6;
    k.c.fillPolygon({k.cx - rx * 0.7, cy, k.cx - rx * 1.55, cy - ry + wag, k.cx - rx * 1.55, cy + ry + wag}, shade(body, 0.8));
    k.c.fillEllipse(k.cx, cy, rx, ry, body);
    k.c.fillPolygon({k.cx - rx * 0.2, cy - ry * 0.8, k.cx + rx * 0.3, cy - ry * 1.5, k.cx + rx * 0.4, cy - ry * 0.7}, shade(body, 0.8));
    k.c.fillEllipse(k.cx + rx * 0.55, cy - ry * 0.2, ry * 0.25, ry * 0.28, kWhite);
    k.c.fillEllipse(k.cx + rx * 0.6, cy - ry * 0.2, ry * 0.12, ry * 0.15, kBlack);
    if (k.p.mouth > 0.1) k.c.fillEllipse(k.cx + rx * 0.9, cy + ry * 0.25, ry * 0.25, ry * 0.25 * k.p.mouth + 0.5, kBlack);
}

void plant(Ctx& k) {
    Rgba stem = k.col("detail", Rgba{60, 140, 60, 255});
    Rgba head = k.col("body", Rgba{220, 60, 60, 255});
    Rgba centre = k.col("accent", Rgba{250, 220, 80, 255});
    double top = k.base - k.h * 0.62;
    double r = std::min(k.w, k.h) * 0.22;
    k.use();
    k.c.fillCapsule(k.cx, k.base, k.cx, top, std::max(0.8, k.w * 0.05), stem);
    k.c.fillEllipse(k.cx - k.w * 0.15, k.base - k.h * 0.25, k.w * 0.14, k.h * 0.06, stem);
    k.c.fillEllipse(k.cx + k.w * 0.15, k.base - k.h * 0.35, k.w * 0.14, k.h * 0.06, stem);
    for (int i = 0; i < 6; ++i) {
        // Six petals 60 degrees apart, and a whole loop of phase turns them by exactly one
        // spacing. The picture at phase 1 equals the one at 0, so the flower seems to turn on
        // without a jump.
        double a = i * kPi / 3 + k.p.phase * kPi / 3;
        k.c.fillEllipse(k.cx + std::cos(a) * r * 0.8, top + std::sin(a) * r * 0.8, r * 0.55, r * 0.55, head);
    }
    k.c.fillEllipse(k.cx, top, r * 0.55, r * 0.55, centre);
    if (k.p.mouth > 0.1) k.c.fillEllipse(k.cx + r * 0.1, top + r * 0.1, r * 0.35, r * 0.3 * k.p.mouth + 0.3, kBlack);
}

void tree(Ctx& k) {
    Rgba leaves = k.col("body", Rgba{40, 120, 70, 255});
    Rgba trunk = k.col("detail", Rgba{110, 70, 40, 255});
    k.use();
    double tw = k.w * 0.12;
    k.c.fillRect(k.cx - tw, k.base - k.h * 0.2, k.cx + tw, k.base, trunk);
    for (int i = 0; i < 3; ++i) {
        // Three tiers from the bottom up: they start at 0.15, 0.4 and 0.65 of the frame height
        // above the base and narrow from 0.45 to 0.25 of the width on each side. Each is 0.38 high
        // but just 0.25 above the last, so they overlap.
        double by = k.base - k.h * (0.15 + 0.25 * i), half = k.w * (0.45 - 0.1 * i);
        k.c.fillPolygon({k.cx - half, by, k.cx + half, by, k.cx, by - k.h * 0.38}, i % 2 ? shade(leaves, 1.1) : leaves);
    }
    if (k.str("face", "") == "1") {
        double ey = k.base - k.h * 0.38;
        k.c.fillEllipse(k.cx - k.w * 0.06, ey, 1, 1.5, kBlack);
        k.c.fillEllipse(k.cx + k.w * 0.12, ey, 1, 1.5, kBlack);
        if (k.p.mouth > 0.5) k.c.fillRect(k.cx, ey + 3, k.cx + k.w * 0.1, ey + 4, kBlack);
    }
}

void crystal(Ctx& k) {
    Rgba body = k.col("body", Rgba{140, 200, 255, 255});
    k.use();
    // A smaller tall lowers the point. The shoulders hang 0.3 of the frame height below it, so a
    // very small value would bring them under the base.
    double top = k.base - k.h * 0.9 * k.num("tall", 1.0);
    k.c.fillPolygon({k.cx, top, k.cx + k.w * 0.32, top + k.h * 0.3, k.cx + k.w * 0.22, k.base, k.cx - k.w * 0.22, k.base,
                     k.cx - k.w * 0.32, top + k.h * 0.3},
                    body);
    k.c.fillPolygon({k.cx, top + 2, k.cx + k.w * 0.1, top + k.h * 0.3, k.cx, k.base - 2, k.cx - k.w * 0.1, top + k.h * 0.3},
                    shade(body, 1.3));
    if (k.str("eyes", "") == "1") {
        double ey = top + k.h * 0.45;
        k.c.fillEllipse(k.cx + k.w * 0.05, ey, 1.2, 1.6, kBlack);
        k.c.fillEllipse(k.cx + k.w * 0.16, ey, 1.2, 1.6, kBlack);
    }
}

// A carved figure on a plinth: the figure is a humanoid in the sheet's stone colours, standing on
// the plinth's top instead of the frame's base line.
void statue(Ctx& k) {
    Rgba stone = k.col("body", Rgba{150, 150, 150, 255});
    double plinth = k.h * 0.2;
    k.use();
    k.c.fillRect(k.cx - k.w * 0.36, k.base - plinth, k.cx + k.w * 0.36, k.base, shade(stone, 0.8));
    k.c.fillRect(k.cx - k.w * 0.42, k.base - plinth, k.cx + k.w * 0.42, k.base - plinth + 2, shade(stone, 0.95));
    k.c.fillRect(k.cx - k.w * 0.42, k.base - 2, k.cx + k.w * 0.42, k.base, shade(stone, 0.7));
    // The copy shares the canvas and the pose transform and changes the base line and the height.
    // On a 50-pixel frame the plinth takes 10, so the figure stands at y = 40 and is sized as if
    // in a 40-pixel frame. Its colours come from the same recipe, which is how the stone tones
    // reach it.
    Ctx figure = k;
    figure.base = k.base - plinth;
    figure.h = k.h - plinth;
    humanoid(figure);
    // What the statue holds out: dark while it waits, lit once it has been given its gem.
    if (k.str("gem", "") == "1") {
        // Placed from the figure's own height, so the gem stays in front of its chest when the
        // frame's size changes.
        double hx = k.cx + figure.h * 0.22, hy = figure.base - figure.h * 0.48;
        k.c.fillEllipse(hx, hy, std::max(1.5, k.w * 0.08), std::max(1.5, k.w * 0.08), k.col("glow", Rgba{90, 90, 110, 255}));
    }
}

// A squat stone beast: folded bat wings behind, haunches, a horned head and a red maw.
void gargoyle(Ctx& k) {
    Rgba stone = k.col("body", Rgba{138, 138, 160, 255});
    Rgba dark = k.col("detail", shade(stone, 0.65));
    Rgba maw = k.col("accent", Rgba{208, 64, 64, 255});
    double H = k.h * 0.8, x = k.cx, b = k.base;
    k.use();
    // The wings, folded up behind the shoulders; they lift a little as it crouches to leap.
    double lift = k.p.tuck * H * 0.1 + (k.p.sy < 1 ? (1 - k.p.sy) * H * 0.6 : 0);
    // lift moves the three outer points and leaves the roots fixed, so the wings unfold from the
    // shoulders. For "crouch" at rest, tuck 0.4 adds 0.04 H and the height 0.68 adds 0.192 H.
    k.c.fillPolygon({x - H * 0.05, b - H * 0.55, x - H * 0.48, b - H * 0.95 - lift, x - H * 0.42, b - H * 0.7 - lift,
                     x - H * 0.5, b - H * 0.62 - lift, x - H * 0.38, b - H * 0.45, x - H * 0.44, b - H * 0.36, x - H * 0.15, b - H * 0.3},
                    dark);
    // Haunch and hind foot, then the chest and the front legs.
    k.c.fillEllipse(x - H * 0.2, b - H * 0.2, H * 0.22, H * 0.2, shade(stone, 0.85));
    k.c.fillEllipse(x - H * 0.12, b - H * 0.03, H * 0.18, H * 0.04, dark);
    k.c.fillEllipse(x + H * 0.02, b - H * 0.38, H * 0.2, H * 0.26, stone);
    // The lower end of the leg and the foot below take the same offset, so they stay joined as the
    // creature steps.
    k.c.fillCapsule(x + H * 0.12, b - H * 0.3, x + H * 0.16 + k.p.legs, b - H * 0.04, std::max(1.0, H * 0.06), shade(stone, 0.9));
    k.c.fillEllipse(x + H * 0.2 + k.p.legs, b - H * 0.03, H * 0.09, H * 0.04, dark);
    // The head: a blunt muzzle, two backswept horns, a glowing eye and the maw.
    double hx = x + H * 0.18, hy = b - H * 0.66;
    k.c.fillPolygon({hx - H * 0.06, hy - H * 0.08, hx - H * 0.22, hy - H * 0.3, hx - H * 0.02, hy - H * 0.12}, dark);
    k.c.fillPolygon({hx + H * 0.04, hy - H * 0.1, hx - H * 0.08, hy - H * 0.32, hx + H * 0.1, hy - H * 0.12}, dark);
    // The head covers the roots of both horns, so it has to follow them; the muzzle and the maw
    // then go on top of it.
    k.c.fillEllipse(hx, hy, H * 0.15, H * 0.13, stone);
    k.c.fillRect(hx + H * 0.05, hy - H * 0.02, hx + H * 0.24, hy + H * 0.1, stone);
    k.c.fillEllipse(hx + H * 0.05, hy - H * 0.05, std::max(0.8, H * 0.03), std::max(0.8, H * 0.03), maw);
    // The lower bound leaves a thin red slit when the mouth is shut.
    double open = std::max(0.15, k.p.mouth);
    k.c.fillRect(hx + H * 0.1, hy + H * 0.04, hx + H * 0.24, hy + H * 0.04 + H * 0.08 * open, maw);
}

// A walking skull under a ribbed shell, on short legs; its jaw drops when it spits.
void skullShell(Ctx& k) {
    Rgba shell = k.col("body", Rgba{160, 106, 90, 255});
    Rgba bone = k.col("detail", Rgba{232, 226, 208, 255});
    // Shifted a little to the back, because the skull sticks out in front of the shell and the
    // whole would otherwise sit too far forward.
    double H = k.h * k.num("tall", 0.8), x = k.cx - k.w * 0.04, b = k.base;
    k.use();
    double legY = b - H * 0.22;
    for (int i = 0; i < 3; ++i) {
        // The two outer legs swing together and the middle one the other way, so the creature
        // keeps an alternate footing from three legs.
        double lx = x - H * 0.28 + i * H * 0.26, swing = (i % 2 ? 1 : -1) * k.p.legs * H * 0.08;
        k.c.fillCapsule(lx, legY, lx + swing, b - 1, std::max(0.8, H * 0.05), shade(shell, 0.6));
    }
    // The shell: a dome with ribs over the back.
    k.c.fillEllipse(x - H * 0.12, legY - H * 0.1, H * 0.42, H * 0.34, shell);
    k.c.fillRect(x - H * 0.56, legY - H * 0.1, x + H * 0.32, legY + H * 0.06, shade(shell, 0.75));
    for (int i = 0; i < 3; ++i) {
        double rx = x - H * 0.38 + i * H * 0.22;
        // The rib over the middle rises to 0.36 H and its neighbours to 0.3 H, following the curve
        // of the dome.
        k.c.fillCapsule(rx, legY - H * 0.04, rx + H * 0.06, legY - H * 0.36 + std::fabs(i - 1) * H * 0.06, std::max(0.6, H * 0.025),
                        shade(shell, 0.7));
    }
    // The skull in front: a round cranium, dark sockets, a nose hole and a row of teeth.
    double sx = x + H * 0.36, sy = legY - H * 0.14, r = H * 0.2;
    k.c.fillEllipse(sx, sy, r, r * 0.95, bone);
    k.c.fillRect(sx - r * 0.3, sy + r * 0.4, sx + r * 0.9, sy + r * 0.9, bone);
    k.c.fillEllipse(sx + r * 0.05, sy - r * 0.05, r * 0.28, r * 0.32, kBlack);
    k.c.fillEllipse(sx + r * 0.62, sy - r * 0.05, r * 0.24, r * 0.3, kBlack);
    k.c.fillEllipse(sx + r * 0.38, sy + r * 0.35, r * 0.1, r * 0.14, kBlack);
    // How far the lower teeth drop: half the skull's radius when the mouth is fully open. With H =
    // 40 the radius is 8 and the drop 4 pixels.
    double jaw = r * 0.5 * k.p.mouth;
    for (int i = 0; i < 3; ++i) {
        double tx = sx + r * (0.0 + 0.3 * i);
        k.c.fillRect(tx - r * 0.08, sy + r * 0.9 + jaw, tx + r * 0.08, sy + r * 0.9 + jaw + r * 0.18, bone);
    }
    // Fills the space between the skull and the dropped teeth. Up to half a pixel of opening it is
    // left out.
    if (jaw > 0.5) k.c.fillRect(sx - r * 0.3, sy + r * 0.9, sx + r * 0.9, sy + r * 0.9 + jaw, kBlack);
}

void floatingHead(Ctx& k) {
    Rgba body = k.col("body", Rgba{200, 200, 120, 255});
    double r = std::min(k.w, k.h) * 0.38, cy = k.h * 0.5;
    k.use();
    k.c.fillEllipse(k.cx, cy, r, r, body);
    k.c.fillEllipse(k.cx + r * 0.3, cy - r * 0.2, r * 0.2, r * 0.25, kWhite);
    k.c.fillEllipse(k.cx - r * 0.2, cy - r * 0.2, r * 0.2, r * 0.25, kWhite);
    k.c.fillEllipse(k.cx + r * 0.35, cy - r * 0.18, r * 0.1, r * 0.12, kBlack);
    k.c.fillEllipse(k.cx - r * 0.15, cy - r * 0.18, r * 0.1, r * 0.12, kBlack);
    // The mouth goes from a line of 0.08 r to an oval of 0.23 r; it does not vanish when shut.
    k.c.fillEllipse(k.cx + r * 0.05, cy + r * 0.4, r * 0.35, r * (0.08 + 0.15 * k.p.mouth), kBlack);
}

void spider(Ctx& k) {
    Rgba body = k.col("body", Rgba{60, 40, 60, 255});
    double cy = k.base - k.h * 0.35, r = std::min(k.w, k.h) * 0.22;
    k.use();
    for (int i = 0; i < 4; ++i)
        for (double side : {-1.0, 1.0}) {
            // Each leg has two parts: up from the body to a knee above it, then down to a foot
            // near the base line. Higher i sets both further out, which fans the four pairs.
            double kx = k.cx + side * (r * 0.6 + i * r * 0.25), ky = cy - r * 0.9;
            // Neighbouring pairs step in opposite directions, by up to 1.5 pixels for a legs value
            // of 1; the knees stay in place.
            double fx = k.cx + side * (r * 1.2 + i * r * 0.35) + (i % 2 ? 1 : -1) * k.p.legs * 1.5;
            k.c.fillCapsule(k.cx, cy, kx, ky, 0.7, shade(body, 0.8));
            k.c.fillCapsule(kx, ky, fx, k.base - 1, 0.7, shade(body, 0.8));
        }
    k.c.fillEllipse(k.cx - r * 0.5, cy, r, r * 0.85, body);
    k.c.fillEllipse(k.cx + r * 0.6, cy + r * 0.1, r * 0.55, r * 0.5, body);
    k.c.fillEllipse(k.cx + r * 0.8, cy, r * 0.12, r * 0.12, k.col("accent", Rgba{255, 60, 60, 255}));
}

void ghost(Ctx& k) {
    Rgba body = k.col("body", Rgba{220, 230, 255, 200});
    double top = k.h * 0.15, bottom = k.h * 0.85, half = k.w * 0.32;
    k.use();
    k.c.fillEllipse(k.cx, top + half, half, half, body);
    // The outline starts across the shoulders from left to right, and the loop then adds the hem
    // from right to left. Keeping this direction stops the polygon from crossing itself.
    std::vector<double> pts = {k.cx - half, top + half, k.cx + half, top + half};
    for (int i = 0; i <= 4; ++i) {
        double x = k.cx + half - i * half / 2;
        // Odd points sit 3 pixels higher, which makes the hem ragged, and adding i to the angle
        // lets each point move at its own moment, so the hem ripples instead of bobbing as one.
        double y = bottom - (i % 2 ? 3 : 0) + std::sin(2 * kPi * k.p.phase + i) * 1.5;
        pts.push_back(x);
        pts.push_back(y);
    }
    k.c.fillPolygon(pts, body);
    k.c.fillEllipse(k.cx + half * 0.2, top + half, 1.5, 2.2, kBlack);
    k.c.fillEllipse(k.cx + half * 0.6, top + half, 1.5, 2.2, kBlack);
}

void door(Ctx& k) {
    Rgba frame = k.col("detail", Rgba{90, 70, 60, 255});
    Rgba leaf = k.col("body", Rgba{150, 100, 60, 255});
    k.use();
    // span: the share of the picture's width the door takes, centred (a door's picture may be wider
    // than the door drawn in it).
    const double span = k.num("span", 0.8);
    // Equal margins on both sides: a span of 0.8 on a 40-pixel picture gives x from 4 to 36.
    double x0 = k.w * (1 - span) / 2, x1 = k.w * (1 + span) / 2, y0 = k.h * 0.05;
    k.c.fillRect(x0, y0, x1, k.base, frame);
    k.c.fillRect(x0 + 2, y0 + 2, x1 - 2, k.base, kBlack);
    // The leaf narrows toward its left side instead of turning. Inside a door 32 wide it is 28
    // when shut and 4.2 when open, a strip that reads as a leaf seen edge-on.
    double leafW = (x1 - x0 - 4) * (1 - 0.85 * k.p.open);
    if (leafW > 0.5) {
        k.c.fillRect(x0 + 2, y0 + 2, x0 + 2 + leafW, k.base, leaf);
        for (double yy = y0 + 6; yy < k.base - 2; yy += 6)
            k.c.fillRect(x0 + 2, yy, x0 + 2 + leafW, yy + 1, shade(leaf, 0.8));
        if (leafW > 4) k.c.fillEllipse(x0 + leafW - 1, k.h * 0.55, 1.2, 1.2, k.col("accent", Rgba{230, 200, 80, 255}));
    }
    std::string lock = k.str("lock", "");
    // The value of lock isn't looked at beyond being non-empty. The disc disappears once the door
    // is half open, when there would be no leaf behind it.
    if (!lock.empty() && k.p.open < 0.5)
        k.c.fillEllipse(k.cx, k.h * 0.45, (x1 - x0) * 0.175, (x1 - x0) * 0.175, k.col("accent", Rgba{230, 200, 80, 255}));
}

void chest(Ctx& k) {
    Rgba wood = k.col("body", Rgba{160, 100, 50, 255});
    Rgba band = k.col("detail", Rgba{230, 190, 70, 255});
    double x0 = k.w * 0.1, x1 = k.w * 0.9, lidY = k.base - k.h * 0.45;
    k.use();
    k.c.fillRect(x0, lidY, x1, k.base, wood);
    k.c.fillRect(x0, lidY + 1, x1, lidY + 2, band);
    k.c.fillRect(k.cx - 1, lidY, k.cx + 1, lidY + 4, band);
    // The lid turns about its back hinge.
    k.use(Transform::rotateAbout(-k.p.open * 1.9, x0, lidY));
    // Drawn under the lid's own transform, in the coordinates of the shut lid. A fully open lid
    // has turned by 1.9 radians, about 109 degrees, so it leans back past upright.
    k.c.fillRect(x0, lidY - k.h * 0.22, x1, lidY, shade(wood, 1.15));
    k.c.fillRect(x0, lidY - k.h * 0.22, x1, lidY - k.h * 0.22 + 1, band);
    // Back to the pose alone, or the shine from inside would turn with the lid.
    k.use();
    if (k.p.open > 0.3) k.c.fillEllipse(k.cx, lidY - 1, k.w * 0.2 * k.p.open, 2, k.col("accent", Rgba{255, 240, 150, 255}));
}

// Tiles of a tile set: variant is the tile id. Block tiles 0..15 mark exposed sides (1 top, 2 bottom,
// 4 left, 8 right); 16..19 are the slopes (16 rises to the right, 17 to the left, 18 and 19 the
// ceiling pieces); platform and rope sets have their own few ids.
void tile(Ctx& k) {
    Rgba body = k.col("body", Rgba{120, 100, 80, 255});
    Rgba top = k.col("accent", Rgba{90, 170, 70, 255});
    Rgba dark = shade(body, 0.7);
    std::string kind = k.str("kind", "bloc");
    int v = k.s.variant;
    int W = int(k.w), Hh = int(k.h);
    k.use();
    // Fills the box and then scatters dark dots: a row each 4 pixels, a dot each 6, with odd rows
    // moved by 3. The dots run over the whole tile, not just the box passed in.
    auto texture = [&](double x0, double y0, double x1, double y1) {
        k.c.fillRect(x0, y0, x1, y1, body);
        for (int y = 0; y < Hh; y += 4)
            for (int x = ((y / 4) % 2) * 3; x < W; x += 6) k.c.fillRect(x, y, x + 1, y + 1, dark);
    };
    if (kind == "rope") {
        k.c.fillRect(k.w * 0.4, 0, k.w * 0.6, k.h, k.col("body", Rgba{170, 130, 80, 255}));
        // Strands lie 4 pixels apart and odd ids start 2 lower, so two pieces with neighbouring
        // ids differ. Id 1 also gets a bar across its top.
        for (int y = (v % 2) * 2; y < Hh; y += 4) k.c.fillRect(k.w * 0.4, y, k.w * 0.6, y + 1, dark);
        if (v == 1) k.c.fillRect(k.w * 0.2, 0, k.w * 0.8, 2, dark);
        return;
    }
    if (kind == "uni") {
        // 0 left end, 1 middle, 2 right end, 3 single.
        double x0 = (v == 0 || v == 3) ? 1 : 0, x1 = (v == 2 || v == 3) ? k.w - 1 : k.w;
        // The platform fills just the upper 42 percent of the cell. An end piece is drawn in by
        // one pixel at its free side, while a side that meets a neighbour runs to the cell's edge.
        k.c.fillRect(x0, 0, x1, k.h * 0.42, body);
        k.c.fillRect(x0, 0, x1, 2, top);
        k.c.fillRect(x0, k.h * 0.42 - 1, x1, k.h * 0.42, dark);
        return;
    }
    if (v >= 16 && v <= 19) {
        std::vector<double> tri;
        // Each triangle is the solid half of the cell. Id 16 has its corners at bottom left, top
        // right and bottom right, so the surface rises to the right; 18 and 19 hang from the top
        // edge. The walkable surfaces of 16 and 17 get the accent colour below.
        if (v == 16) tri = {0, k.h, k.w, 0, k.w, k.h};
        if (v == 17) tri = {0, 0, k.w, k.h, 0, k.h};
        if (v == 18) tri = {0, 0, k.w, 0, 0, k.h};
        if (v == 19) tri = {0, 0, k.w, 0, k.w, k.h};
        k.c.fillPolygon(tri, body);
        if (v == 16) k.c.fillCapsule(0, k.h - 1, k.w - 1, 0, 1, top);
        if (v == 17) k.c.fillCapsule(0, 0, k.w - 1, k.h - 1, 1, top);
        return;
    }
    texture(0, 0, k.w, k.h);
    // The id is a sum of side bits, tested one by one: 5 is 1 + 4, so it gets the surface colour
    // along the top and a dark column on the left. Id 0 lies inside the solid and shows the
    // texture alone.
    if (v & 1) k.c.fillRect(0, 0, k.w, 3, top);
    if (v & 2) k.c.fillRect(0, k.h - 1, k.w, k.h, dark);
    if (v & 4) k.c.fillRect(0, 0, 1, k.h, dark);
    if (v & 8) k.c.fillRect(k.w - 1, 0, k.w, k.h, dark);
}

void block(Ctx& k) {
    Rgba body = k.col("body", Rgba{150, 120, 90, 255});
    k.use();
    // A margin on the sides and the top of at least one pixel; the bottom has none, so that the
    // block stands on its base line.
    double m = std::max(1.0, k.w * 0.06);
    k.c.fillRect(m, m, k.w - m, k.base, body);
    k.c.fillRect(m, m, k.w - m, m + 1, shade(body, 1.3));
    k.c.fillRect(m, k.base - 1, k.w - m, k.base, shade(body, 0.6));
    std::string mark = k.str("mark", "");
    if (mark == "cross") {
        k.c.fillCapsule(m + 2, m + 2, k.w - m - 2, k.base - 2, 0.7, shade(body, 0.6));
        k.c.fillCapsule(k.w - m - 2, m + 2, m + 2, k.base - 2, 0.7, shade(body, 0.6));
    } else if (mark == "crack") {
        k.c.fillCapsule(k.cx, m + 1, k.cx - 2, k.h * 0.5, 0.6, kBlack);
        k.c.fillCapsule(k.cx - 2, k.h * 0.5, k.cx + 2, k.base - 1, 0.6, kBlack);
    } else if (mark == "arrow") {
        // With y growing downward, 1 puts the arrow's tip at a quarter of the height, pointing up,
        // and -1 at three quarters, pointing down. The arrow flips when open passes the middle.
        double up = k.p.open > 0.5 ? -1 : 1;
        k.c.fillPolygon({k.cx, k.h * 0.5 - up * k.h * 0.25, k.cx - k.w * 0.2, k.h * 0.5 + up * 0.1, k.cx + k.w * 0.2,
                         k.h * 0.5 + up * 0.1},
                        k.col("accent", kWhite));
    }
    // Only blocks with lit set to "1" brighten, up to 60 percent toward white. The patch is
    // painted last, so it covers the mark.
    if (k.p.progress > 0 && k.str("lit", "") == "1")
        k.c.fillRect(m + 2, m + 2, k.w - m - 2, k.base - 2, mix(body, kWhite, k.p.progress * 0.6));
}

void orb(Ctx& k) {
    Rgba body = k.col("body", Rgba{100, 180, 255, 255});
    double r = std::min(k.w, k.h) * 0.4 * k.num("size", 1.0);
    double cy = k.h * 0.5;
    k.use();
    if (k.str("halo", "") == "1") {
        Rgba halo = body;
        // Low opacity for the larger disc, painted first so that the orb itself stays solid in
        // front of its glow.
        halo.a = 90;
        k.c.fillEllipse(k.cx, cy, r * 1.3, r * 1.3, halo);
    }
    k.c.fillEllipse(k.cx, cy, r, r, body);
    // The highlight drifts sideways by about a tenth of the radius in a loop, which suggests
    // turning on a shape that otherwise stays the same.
    double hx = std::cos(2 * kPi * k.p.phase) * r * 0.35;
    k.c.fillEllipse(k.cx - r * 0.3 + hx * 0.3, cy - r * 0.35, r * 0.3, r * 0.25, shade(body, 1.5));
}

void gem(Ctx& k) {
    Rgba body = k.col("body", Rgba{80, 220, 200, 255});
    double cy = k.h * 0.5, rx = k.w * 0.35, ry = k.h * 0.42;
    k.use();
    // Widest a quarter of the way up from the centre, so the lower part tapers longer than the
    // upper. The brighter facet after it shares the top point.
    k.c.fillPolygon({k.cx, cy - ry, k.cx + rx, cy - ry * 0.25, k.cx, cy + ry, k.cx - rx, cy - ry * 0.25}, body);
    k.c.fillPolygon({k.cx, cy - ry, k.cx + rx * 0.4, cy - ry * 0.25, k.cx, cy + ry * 0.3, k.cx - rx * 0.4, cy - ry * 0.25},
                    shade(body, 1.3));
}

void key(Ctx& k) {
    Rgba gold = k.col("body", Rgba{240, 200, 60, 255});
    double cy = k.h * 0.5;
    k.use();
    k.c.fillRing(k.w * 0.3, cy, k.h * 0.25, k.h * 0.12, gold);
    k.c.fillRect(k.w * 0.5, cy - 1, k.w * 0.92, cy + 1, gold);
    k.c.fillRect(k.w * 0.72, cy, k.w * 0.78, cy + k.h * 0.2, gold);
    k.c.fillRect(k.w * 0.84, cy, k.w * 0.9, cy + k.h * 0.16, gold);
}

void sword(Ctx& k) {
    // A sword on the diagonal, its point up and forward: blade, cross-guard, grip and pommel.
    Rgba blade = k.col("body", Rgba{200, 206, 220, 255});
    Rgba hilt = k.col("detail", Rgba{110, 75, 45, 255});
    double s = std::min(k.w, k.h) * 0.9;
    double x0 = k.cx - s * 0.5, y0 = k.h * 0.5 + s * 0.5; // the lower back corner (y down)
    // Turns a share t of the diagonal into a point, 0 at the lower back corner and 1 at the upper
    // front one. On a 20 x 20 frame s is 18 and the line runs from (1, 19) to (19, 1).
    auto along = [&](double t, double& x, double& y) {
        x = x0 + s * t;
        y = y0 - s * t;
    };
    double ax, ay, bx, by;
    k.use();
    along(0.4, ax, ay);
    along(0.95, bx, by);
    k.c.fillCapsule(ax, ay, bx, by, s * 0.08, blade);
    // Runs along the other diagonal and crosses the sword at t = 0.37. It thus covers the small
    // gap between the grip, which ends at 0.38, and the blade, which starts at 0.4.
    k.c.fillCapsule(x0 + s * 0.22, y0 - s * 0.52, x0 + s * 0.52, y0 - s * 0.22, s * 0.06, hilt);
    along(0.14, ax, ay);
    along(0.38, bx, by);
    k.c.fillCapsule(ax, ay, bx, by, s * 0.05, hilt);
    along(0.1, ax, ay);
    k.c.fillEllipse(ax, ay, s * 0.08, s * 0.08, hilt);
}

void star(Ctx& k) {
    Rgba body = k.col("body", Rgba{255, 230, 90, 255});
    double cy = k.h * 0.5, ro = std::min(k.w, k.h) * 0.45, ri = ro * 0.45;
    std::vector<double> pts;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, alternately on the outer and the inner radius. Starting at
        // -pi / 2 sets the first point straight up, as y grows downward.
        double a = -kPi / 2 + i * kPi / 5;
        double r = (i % 2) ? ri : ro;
        pts.push_back(k.cx + std::cos(a) * r);
        pts.push_back(cy + std::sin(a) * r);
    }
    k.use();
    k.c.fillPolygon(pts, body);
}

void heart(Ctx& k) {
    Rgba body = k.col("body", Rgba{230, 50, 70, 255});
    double r = k.w * 0.24, cy = k.h * 0.38;
    k.use();
    k.c.fillEllipse(k.cx - r * 0.9, cy, r, r, body);
    k.c.fillEllipse(k.cx + r * 0.9, cy, r, r, body);
    // The triangle's upper edge nearly spans both discs, so it fills the notch below where they
    // meet and carries their outline down to the point.
    k.c.fillPolygon({k.cx - r * 1.85, cy + r * 0.3, k.cx + r * 1.85, cy + r * 0.3, k.cx, k.h * 0.92}, body);
}

void particles(Ctx& k) {
    Rgba body = k.col("body", Rgba{255, 240, 200, 255});
    int count = int(k.num("count", 8));
    double maxR = std::min(k.w, k.h) * 0.45;
    // The dots fly outward from 0.15 to the full radius while the next line shrinks them. At least
    // 0.7 is kept, so the last frames still show something.
    double r = maxR * (0.15 + 0.85 * k.p.progress);
    double size = std::max(0.7, maxR * 0.22 * (1.1 - k.p.progress));
    k.use();
    for (int i = 0; i < count; ++i) {
        // Even spacing round the circle, turned by 0.3 so the first dot is not exactly on the
        // axis. A count of 0 skips the loop, so nothing is divided by it.
        double a = 2 * kPi * i / count + 0.3;
        k.c.fillEllipse(k.cx + std::cos(a) * r, k.h * 0.5 + std::sin(a) * r, size, size, i % 2 ? body : k.col("accent", body));
    }
    // A white core for the start: its radius is 0.4 of the largest at progress 0 and 0.08 when it
    // stops being drawn. Without the limit the factor would turn negative past the halfway mark.
    if (k.p.progress < 0.4) k.c.fillEllipse(k.cx, k.h * 0.5, maxR * 0.4 * (1 - k.p.progress * 2), maxR * 0.4 * (1 - k.p.progress * 2), kWhite);
}

void ring(Ctx& k) {
    Rgba body = k.col("body", Rgba{255, 255, 255, 255});
    double maxR = std::min(k.w, k.h) * 0.46;
    // Progress 0 stands for a motion that doesn't set it and gives the full ring. "burst" starts
    // above 0, so its first frame is a small ring that then grows.
    double ro = maxR * (k.p.progress > 0 ? 0.3 + 0.7 * k.p.progress : 1.0);
    // The band thins as the ring spreads, from about 0.3 of the largest radius to 0.05, but keeps
    // at least one pixel. The outer max stops the hole's radius from going below 0 on tiny frames,
    // where the ring becomes a disc.
    double ri = std::max(0.0, ro - std::max(1.0, maxR * 0.25 * (1.2 - k.p.progress)));
    k.use();
    k.c.fillRing(k.cx, k.h * 0.5, ro, ri, body);
}

void puff(Ctx& k) {
    Rgba body = k.col("body", Rgba{230, 230, 220, 220});
    // A still puff is drawn at 0.4 of its size, and progress brings it up to the whole. All
    // offsets below are multiples of r, so the three balls stay together and on the base line.
    double g = 0.4 + 0.6 * k.p.progress;
    double r = std::min(k.w, k.h) * 0.22 * g;
    k.use();
    k.c.fillEllipse(k.cx - r, k.base - r, r, r, body);
    k.c.fillEllipse(k.cx + r, k.base - r * 0.9, r * 0.9, r * 0.9, body);
    k.c.fillEllipse(k.cx, k.base - r * 1.7, r * 1.1, r * 1.1, shade(body, 1.05));
}

void spark(Ctx& k) {
    Rgba body = k.col("body", Rgba{255, 255, 210, 255});
    double r = std::min(k.w, k.h) * 0.45 * (k.p.sx > 0 ? 1 : 1);
    double cy = k.h * 0.5;
    double th = std::max(0.6, r * 0.15);
    k.use();
    // Two narrow diamonds, one upright and one lying, cross at the centre to make a four-pointed
    // star.
    k.c.fillPolygon({k.cx - th, cy, k.cx, cy - r, k.cx + th, cy, k.cx, cy + r}, body);
    k.c.fillPolygon({k.cx, cy - th, k.cx + r, cy, k.cx, cy + th, k.cx - r, cy}, body);
}

void water(Ctx& k) {
    Rgba body = k.col("body", Rgba{60, 120, 220, 170});
    Rgba foam = k.col("accent", Rgba{200, 230, 255, 230});
    k.use();
    double surface = k.num("surface", 0.25) * k.h;
    for (int x = 0; x < int(k.w); ++x) {
        // One column at a time, with exactly one wave across the width, so copies laid side by
        // side join at the same height. On a 40-pixel high frame the surface lies around 10 with a
        // swing of 3.2; small frames keep at least one pixel of swing.
        double y = surface + std::sin(2 * kPi * (double(x) / k.w + k.p.phase)) * std::max(1.0, k.h * 0.08);
        k.c.fillRect(x, y, x + 1, k.h, body);
        k.c.fillRect(x, y, x + 1, y + 1, foam);
    }
}

void fall(Ctx& k) {  // a falling stream of water or sand
    Rgba body = k.col("body", Rgba{70, 130, 230, 190});
    k.use();
    k.c.fillRect(k.w * 0.1, 0, k.w * 0.9, k.h, body);
    for (int i = 0; i < 3; ++i) {
        // Three streaks a third of the height apart move down with phase, and fmod brings each
        // back to the top. Phase 1 would match phase 0, so the stream runs on without a jump.
        double y = std::fmod(k.p.phase * k.h + i * k.h / 3, k.h);
        k.c.fillRect(k.w * (0.2 + 0.25 * i), y, k.w * (0.3 + 0.25 * i), y + k.h * 0.2, shade(body, 1.35));
    }
}

void panel(Ctx& k) {
    Rgba body = k.col("body", Rgba{30, 30, 50, 230});
    Rgba border = k.col("accent", Rgba{220, 210, 180, 255});
    double r = std::min(k.w, k.h) * k.num("round", 0.2);
    k.use();
    auto rounded = [&](double x0, double y0, double x1, double y1, double rr, Rgba c) {
        // Two crossing rectangles leave the corner squares free, and a disc in each rounds it off.
        // With rr = 0 they both become the whole box.
        k.c.fillRect(x0 + rr, y0, x1 - rr, y1, c);
        k.c.fillRect(x0, y0 + rr, x1, y1 - rr, c);
        for (double cx : {x0 + rr, x1 - rr})
            for (double cy : {y0 + rr, y1 - rr}) k.c.fillEllipse(cx, cy, rr, rr, c);
    };
    double edge = k.num("border", 1);
    // `open=top|bottom|both` leaves those edges without a border line, so that pieces stacked
    // one under another read as one frame (the intro's friezes) instead of a pile of boxes.
    const std::string open = k.str("open", "");
    const bool openTop = open == "top" || open == "both";
    const bool openBottom = open == "bottom" || open == "both";
    // Rounded corners would leave notches where one piece meets the next, so an open edge squares
    // the whole panel.
    if (openTop || openBottom) r = 0;
    rounded(0, 0, k.w, k.h, r, border);
    // The inside replaces the border fill, so a translucent body shows what lies under the panel
    // (a clear body leaves only the frame, as the level selection's glow needs).
    k.c.setBlending(false);
    // The inner radius is smaller by the border's width, which keeps the border even round the
    // corners: an outer 4 with an edge of 1 gives 3. On an open side the inside runs to the
    // picture's edge, so no border shows there.
    rounded(edge, openTop ? 0 : edge, k.w - edge, openBottom ? k.h : k.h - edge, std::max(0.0, r - edge), body);
    // The switch belongs to the canvas and not to this shape, so it is put back for whatever draws
    // on it next.
    k.c.setBlending(true);
}

void book(Ctx& k) {
    Rgba cover = k.col("body", Rgba{60, 120, 60, 255});
    Rgba pages = k.col("detail", Rgba{245, 240, 220, 255});
    // The cover doubles in width as the book opens, from 0.22 to 0.44 of the frame on each side of
    // the spine.
    double cy = k.h * 0.55, half = k.w * 0.22 * (1 + k.p.open);
    k.use();
    k.c.fillRect(k.cx - half - 1, cy - k.h * 0.3, k.cx + half + 1, cy + k.h * 0.3, cover);
    // Above this small threshold there are two pages with a gap for the spine. Shut, just a strip
    // of page edges shows at the front, and the glow waits until the book is more than half open.
    if (k.p.open > 0.05) {
        k.c.fillRect(k.cx - half + 1, cy - k.h * 0.26, k.cx - 0.5, cy + k.h * 0.26, pages);
        k.c.fillRect(k.cx + 0.5, cy - k.h * 0.26, k.cx + half - 1, cy + k.h * 0.26, pages);
        if (k.p.open > 0.5) {
            Rgba glow = k.col("accent", Rgba{255, 240, 160, 180});
            k.c.fillEllipse(k.cx, cy - k.h * 0.35, k.w * 0.25 * k.p.open, k.h * 0.12, glow);
        }
    } else {
        k.c.fillRect(k.cx + half - 2, cy - k.h * 0.26, k.cx + half, cy + k.h * 0.26, pages);
    }
}

void light(Ctx& k) {
    // A soft radial gradient, written directly (the outline would spoil it).
    Rgba c = k.col("body", kWhite);
    // No use() call in this shape: pixels are set by frame coordinates, without the pose
    // transform. The flash and the fade that paint() applies afterwards still reach it.
    if (k.num("ray", 0) != 0) {
        // A beam's lower end: lit evenly across the whole width on its top row, so the stretched
        // white strip laid on top of it runs on without a seam, then thinning and fading out to
        // nothing at its foot.
        for (int y = 0; y < int(k.h); ++y) {
            double t = (y + 0.5) / k.h;
            double fade = (1 - t) * (1 - t);
            double soft = k.w * 0.5 * t; // how far in from each side the edge softens at this row
            for (int x = 0; x < int(k.w); ++x) {
                // Distance from the pixel's centre to the nearer side. On a 20 x 10 frame the top
                // row softens over 0.5, so even its outermost pixel, at 0.5, gets the full value;
                // in row 5 the width is 5.5 and the same pixel gets about 0.09.
                double edge = std::min(x + 0.5, k.w - x - 0.5);
                double a = fade * (soft > 0 ? std::min(1.0, edge / soft) : 1.0);
                Rgba o = c;
                // The factor stays between 0 and 1, so the rounded product fits the byte.
                o.a = uint8_t(std::lround(c.a * a));
                k.c.set(x, y, o);
            }
        }
        return;
    }
    double r = std::min(k.w, k.h) * 0.5;
    for (int y = 0; y < int(k.h); ++y)
        for (int x = 0; x < int(k.w); ++x) {
            double d = std::hypot(x + 0.5 - k.w / 2, y + 0.5 - k.h / 2) / r;
            // Squaring makes the light gather in the middle: halfway out a quarter of the opacity
            // is left. From the radius outward it is 0, which also leaves the corners clear.
            double a = d >= 1 ? 0 : (1 - d) * (1 - d);
            Rgba o = c;
            o.a = uint8_t(std::lround(c.a * a));
            k.c.set(x, y, o);
        }
}

void fill(Ctx& k) {
    k.use();
    k.c.fillRect(0, 0, k.w, k.h, k.col("body", kWhite));
}

// The keyboard's four direction keys, an inverted T of small caps each marked with its arrow.
void arrowKeys(Ctx& k, Rgba body, Rgba mark) {
    // Three keys must fit across and two down, so the tighter direction sets the size. A 32 x 22
    // frame gives 10 both ways, so the keys are 9 wide with steps of 10; the rows start at y = 1
    // and 11, and the lower row runs from x = 1.5 to 30.5.
    const double side = std::min((k.w - 2) / 3, (k.h - 2) / 2) - 1;  // one key, with a gap of 1
    const double step = side + 1;
    const double top = k.h * 0.5 - step, bottom = k.h * 0.5;
    // (x of the key's left edge, y of its top edge, arrow direction as a unit step)
    const struct { double x, y, dx, dy; } keys[4] = {{k.cx - side / 2, top, 0, -1},
                                                     {k.cx - side / 2 - step, bottom, -1, 0},
                                                     {k.cx - side / 2, bottom, 0, 1},
                                                     {k.cx + side / 2 + 1, bottom, 1, 0}};
    for (const auto& key : keys) {
        k.c.fillRect(key.x, key.y, key.x + side, key.y + side, body);
        // The centre of the key and the arrow's half size, 0.3 of the key, which leaves a rim of
        // the cap's colour on all sides.
        const double mx = key.x + side / 2, my = key.y + side / 2, a = side * 0.3;
        // The arrow's point leads in its direction; its base lies across it.
        k.c.fillPolygon({mx + key.dx * a, my + key.dy * a, mx - key.dx * a + key.dy * a, my - key.dy * a + key.dx * a,
                         mx - key.dx * a - key.dy * a, my - key.dy * a - key.dx * a},
                        mark);
    }
}

void button(Ctx& k) {
    // An input button or a rune stone: a round or square cap with a simple inner mark whose form
    // is picked by the variant, so that each button reads differently. A square cap takes the
    // frame's whole width (a key cap wide enough for a key's name); `form=arrows` draws the four
    // direction keys instead.
    Rgba body = k.col("body", Rgba{70, 70, 80, 255});
    Rgba mark = k.col("accent", kWhite);
    double r = std::min(k.w, k.h) * 0.45, cy = k.h * 0.5;
    k.use();
    const std::string form = k.str("form", "round");
    if (form == "arrows") {
        arrowKeys(k, body, mark);
        return;
    }
    if (form == "square") k.c.fillRect(k.w * 0.05, cy - r, k.w * 0.95, cy + r, body);
    else k.c.fillEllipse(k.cx, cy, r, r, body);
    double m = r * 0.5;
    // Marks repeat after six: variant 7 shows the same triangle as variant 1. Recipes that need
    // more distinct buttons have to change the colours or the form too.
    switch (k.s.variant % 6) {
    case 0: k.c.fillRing(k.cx, cy, m, m * 0.5, mark); break;
    case 1: k.c.fillPolygon({k.cx, cy - m, k.cx + m, cy + m * 0.8, k.cx - m, cy + m * 0.8}, mark); break;
    case 2: k.c.fillRect(k.cx - m * 0.7, cy - m * 0.7, k.cx + m * 0.7, cy + m * 0.7, mark); break;
    case 3:
        k.c.fillCapsule(k.cx - m, cy - m, k.cx + m, cy + m, 0.8, mark);
        k.c.fillCapsule(k.cx + m, cy - m, k.cx - m, cy + m, 0.8, mark);
        break;
    case 4: k.c.fillRect(k.cx - m, cy - 0.8, k.cx + m, cy + 0.8, mark); k.c.fillRect(k.cx - 0.8, cy - m, k.cx + 0.8, cy + m, mark); break;
    default: k.c.fillEllipse(k.cx, cy, m * 0.5, m * 0.5, mark); break;
    }
}

void furniture(Ctx& k) {  // a table, a window, a lamp, a shelf or a lectern for rooms; a house, a mill's tower, mill sails or a game pad
    // The item name picks one of the branches below, and a name that matches none of them gives
    // the table.
    std::string what = k.str("item", "table");
    Rgba body = k.col("body", Rgba{140, 95, 60, 255});
    k.use();
    if (what == "house") {
        // Walls on the base line, a pitched roof, a door and a lit window.
        Rgba wall = k.col("detail", Rgba{220, 200, 160, 255});
        double top = k.h * 0.45, left = k.w * 0.12, right = k.w * 0.88;
        k.c.fillRect(left, top, right, k.base, wall);
        // The eaves go one pixel below the top of the walls, so rounding can't open a gap between
        // roof and wall.
        k.c.fillPolygon({k.w * 0.02, top + 1, k.w * 0.98, top + 1, k.cx, k.h * 0.06}, body);
        k.c.fillRect(k.w * 0.62, k.h * 0.12, k.w * 0.72, k.h * 0.3, shade(body, 0.8));  // the chimney
        k.c.fillRect(k.w * 0.2, k.base - k.h * 0.3, k.w * 0.38, k.base, shade(body, 0.7));  // the door
        double wx = k.w * 0.52, wy = top + k.h * 0.1;
        k.c.fillRect(wx, wy, wx + k.w * 0.24, wy + k.h * 0.18, shade(body, 0.7));
        // The pane is one pixel smaller on each side than the darker box under it; what remains of
        // that box is the window's frame.
        k.c.fillRect(wx + 1, wy + 1, wx + k.w * 0.24 - 1, wy + k.h * 0.18 - 1, k.col("accent", Rgba{255, 224, 160, 255}));
    } else if (what == "sails") {
        // Four sails round the hub at the picture's centre, which the picture turns about.
        double cy = k.h * 0.5, len = std::min(k.w, k.h) * 0.48, width = len * 0.28;
        for (int i = 0; i < 4; ++i) {
            double a = i * kPi / 2 + k.p.spin;
            // (nx, ny) is the arm's direction turned by a quarter. The cloth is laid out along it
            // from one side of the arm, beginning a quarter of the way out, which leaves the hub
            // clear.
            double dx = std::cos(a), dy = std::sin(a), nx = -dy, ny = dx;
            k.c.fillCapsule(k.cx, cy, k.cx + dx * len, cy + dy * len, 0.8, shade(body, 0.7));
            k.c.fillPolygon({k.cx + dx * len * 0.25, cy + dy * len * 0.25, k.cx + dx * len, cy + dy * len,
                             k.cx + dx * len + nx * width, cy + dy * len + ny * width,
                             k.cx + dx * len * 0.25 + nx * width, cy + dy * len * 0.25 + ny * width},
                            k.col("accent", Rgba{240, 232, 210, 255}));
        }
        k.c.fillEllipse(k.cx, cy, len * 0.1, len * 0.1, shade(body, 0.6));
    } else if (what == "mill") {
        // The windmill's tower, standing on the base line and narrowing to the cap its sails turn
        // on (the top centre of the picture): a door and one small window.
        Rgba wall = k.col("detail", Rgba{224, 212, 190, 255});
        double bottomHalf = k.w * 0.42, topHalf = k.w * 0.2, top = k.h * 0.12;
        k.c.fillPolygon({k.cx - bottomHalf, k.base, k.cx + bottomHalf, k.base, k.cx + topHalf, top, k.cx - topHalf, top}, wall);
        k.c.fillPolygon({k.cx - topHalf * 1.4, top + 1, k.cx + topHalf * 1.4, top + 1, k.cx, 0}, body);
        k.c.fillRect(k.cx - k.w * 0.1, k.base - k.h * 0.16, k.cx + k.w * 0.1, k.base, shade(body, 0.7));
        k.c.fillRect(k.cx - k.w * 0.07, k.h * 0.4, k.cx + k.w * 0.07, k.h * 0.48, shade(body, 0.6));
    } else if (what == "pad") {
        // A game pad lying at the bottom of the picture: two grips, a cross and two buttons.
        double h = k.h * 0.32, y0 = k.base - h, w = k.w * 0.8, x0 = k.cx - w / 2;
        k.c.fillEllipse(x0 + h * 0.5, y0 + h * 0.55, h * 0.55, h * 0.5, body);
        k.c.fillEllipse(x0 + w - h * 0.5, y0 + h * 0.55, h * 0.55, h * 0.5, body);
        k.c.fillRect(x0 + h * 0.4, y0, x0 + w - h * 0.4, y0 + h * 0.8, body);
        double cx = x0 + w * 0.25, cy = y0 + h * 0.4, arm = h * 0.28;
        k.c.fillRect(cx - arm, cy - 0.5, cx + arm, cy + 0.5, kBlack);
        k.c.fillRect(cx - 0.5, cy - arm, cx + 0.5, cy + arm, kBlack);
        Rgba button = k.col("accent", Rgba{220, 70, 70, 255});
        k.c.fillEllipse(x0 + w * 0.7, cy + 0.5, 1.1, 1.1, button);
        k.c.fillEllipse(x0 + w * 0.8, cy - 0.8, 1.1, 1.1, button);
    } else if (what == "lectern") {
        // A reading stand: a foot, a post and a slanted desk with an open book on it.
        k.c.fillRect(k.cx - k.w * 0.3, k.base - 2, k.cx + k.w * 0.3, k.base, shade(body, 0.8));
        k.c.fillRect(k.cx - 1.5, k.h * 0.4, k.cx + 1.5, k.base - 2, body);
        k.c.fillPolygon({k.cx - k.w * 0.42, k.h * 0.46, k.cx + k.w * 0.42, k.h * 0.3, k.cx + k.w * 0.42, k.h * 0.38,
                         k.cx - k.w * 0.42, k.h * 0.54},
                        body);
        Rgba page = k.col("accent", Rgba{240, 232, 210, 255});
        k.c.fillPolygon({k.cx - k.w * 0.34, k.h * 0.4, k.cx, k.h * 0.28, k.cx, k.h * 0.35, k.cx - k.w * 0.34, k.h * 0.47}, page);
        k.c.fillPolygon({k.cx + k.w * 0.02, k.h * 0.28, k.cx + k.w * 0.36, k.h * 0.22, k.cx + k.w * 0.36, k.h * 0.29,
                         k.cx + k.w * 0.02, k.h * 0.35},
                        shade(page, 0.9));
    } else if (what == "window") {
        k.c.fillRect(1, 1, k.w - 1, k.h - 1, body);
        k.c.fillRect(3, 3, k.w - 3, k.h - 3, k.col("accent", Rgba{150, 200, 240, 255}));
        k.c.fillRect(k.cx - 0.5, 3, k.cx + 0.5, k.h - 3, body);
        k.c.fillRect(3, k.h * 0.5 - 0.5, k.w - 3, k.h * 0.5 + 0.5, body);
    } else if (what == "lamp") {
        k.c.fillRect(k.cx - 0.5, 0, k.cx + 0.5, k.h * 0.5, body);
        k.c.fillPolygon({k.cx - k.w * 0.4, k.h * 0.8, k.cx + k.w * 0.4, k.h * 0.8, k.cx + k.w * 0.2, k.h * 0.5, k.cx - k.w * 0.2,
                         k.h * 0.5},
                        k.col("accent", Rgba{250, 220, 120, 255}));
    } else if (what == "shelf") {
        // Three boards with four books on each, the books darkening from 1 to 0.64 along the row
        // so that they can be told apart.
        for (int i = 0; i < 3; ++i) {
            double y = k.h * (0.3 + 0.33 * i);
            k.c.fillRect(0, y, k.w, y + 2, body);
            for (int j = 0; j < 4; ++j)
                k.c.fillRect(2 + j * k.w / 4.5, y - k.h * 0.2, 2 + j * k.w / 4.5 + 2, y, shade(k.col("accent", Rgba{180, 60, 60, 255}), 1 - 0.12 * j));
        }
    } else {
        k.c.fillRect(0, k.h * 0.3, k.w, k.h * 0.45, body);
        k.c.fillRect(2, k.h * 0.45, 4, k.base, shade(body, 0.8));
        k.c.fillRect(k.w - 4, k.h * 0.45, k.w - 2, k.base, shade(body, 0.8));
    }
}

void sky(Ctx& k) {
    // A vertical gradient from body (top) to accent (bottom), with rolling hills in detail when
    // "hills" is set: backdrops, title pictures, cut-scene panels.
    Rgba top = k.col("body", Rgba{90, 150, 220, 255}), bottom = k.col("accent", Rgba{200, 230, 250, 255});
    k.use();
    // Dividing by the height less one makes the last row exactly the bottom colour. A picture one
    // pixel high takes the top colour, which avoids a division by zero.
    for (int y = 0; y < int(k.h); ++y) k.c.fillRect(0, y, k.w, y + 1, mix(top, bottom, k.h > 1 ? y / (k.h - 1) : 0));
    double hills = k.num("hills", 0);
    if (hills > 0) {
        Rgba land = k.col("detail", Rgba{70, 120, 70, 255});
        for (int x = 0; x < int(k.w); ++x) {
            // hills is the share of the height covered by land: 0.3 puts the line around 70
            // percent down. Two whole waves cross the width, and the variant shifts them, so that
            // pictures from one recipe get different skylines.
            double y = k.h * (1 - hills) + std::sin((x / k.w + k.p.phase + k.s.variant * 0.37) * 2 * kPi * 2) * k.h * 0.05;
            k.c.fillRect(x, y, x + 1, k.h, land);
        }
    }
}

// A number in [0, 1) drawn from (i, seed) alone, so the same recipe paints the same picture.
double hashed(int i, int seed) {
    // Unsigned 32-bit arithmetic wraps round by definition, so the result is the same on each
    // platform. Callers add a different offset to i for each property, such as i + 400 and i +
    // 420, to draw a position and a size that don't follow each other.
    uint32_t h = uint32_t(i) * 2654435761u ^ (uint32_t(seed) + 0x9e3779b9u) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Keeps the low 24 bits and divides by 2 to the 24th, so the result stays below 1.
    return double(h & 0xffffff) / double(0x1000000);
}

// One layer of a room's scenery behind the parallax ("kind" cave, hall or ice; "layer" back, mid or
// front), in body (top) and accent (bottom) for the wall, detail for what stands before it and glow
// for lit windows. Layers are laid side by side without end, so each piece that crosses one edge is
// painted again across the other: the picture has no seam.
void backdrop(Ctx& k) {
    const std::string kind = k.str("kind", "cave"), layer = k.str("layer", "back");
    const Rgba top = k.col("body", Rgba{60, 60, 70, 255}), bottom = k.col("accent", Rgba{30, 30, 40, 255});
    const Rgba detail = k.col("detail", shade(top, 0.7));
    const int seed = int(k.num("seed", 1));
    const double W = k.w, H = k.h;
    k.use();
    // Clamped because stones may be centred a little above or below the picture, and their colour
    // is still taken from the wall at that height.
    auto wallAt = [&](double y) { return mix(top, bottom, H > 1 ? std::clamp(y / (H - 1), 0.0, 1.0) : 0); };
    // Paints `draw(dx)` at its place and one picture width to each side.
    auto wrapped = [&](const std::function<void(double)>& draw) {
        // Three copies are enough as long as a piece is narrower than the picture. The random
        // values must be drawn outside the callback, as the callers do, or the copies would differ
        // and the seam would show.
        for (double dx : {-W, 0.0, W}) draw(dx);
    };
    // A ragged edge along the top (from the top edge down to it) or the bottom: whole waves across
    // the width, so it meets itself at the seam.
    auto edge = [&](double depth, double rough, bool fromTop, Rgba c) {
        for (int x = 0; x < int(W); ++x) {
            const double t = x / W * 2 * kPi;
            // The weights 0.6 and 0.4 add up to 1, so the depth stays within rough of its mean.
            // The 3 and 7 waves are whole numbers; a fraction would break the join at the sides.
            const double d = depth + rough * (0.6 * std::sin(3 * t + seed) + 0.4 * std::sin(7 * t + 2 * seed));
            if (fromTop)
                k.c.fillRect(x, 0, x + 1, d, c);
            else
                k.c.fillRect(x, H - d, x + 1, H, c);
        }
    };
    if (layer == "back") {
        for (int y = 0; y < int(H); ++y) k.c.fillRect(0, y, W, y + 1, wallAt(y));
        if (kind == "cave") {
            // Rough stones set in the rock, a shade lighter or darker than the wall around them.
            const double rowH = 26, colW = 40;
            // One row more than the height needs, since the jitter can pull a stone up by 4 pixels
            // and leave bare wall at the bottom.
            for (int row = 0; row * rowH < H + rowH; ++row)
                for (int col = 0; col < int(W / colW); ++col) {
                    const int n = row * 64 + col;
                    // Odd rows move by half a column, as in laid stone, and the jitter adds up to
                    // 5 pixels either way.
                    const double x = col * colW + (row % 2) * colW / 2 + (hashed(n, seed) - 0.5) * 10;
                    const double y = row * rowH + (hashed(n + 7, seed) - 0.5) * 8;
                    const double rx = colW * (0.34 + 0.14 * hashed(n + 11, seed));
                    const double ry = rowH * (0.36 + 0.14 * hashed(n + 13, seed));
                    const Rgba c = shade(wallAt(y), 0.86 + 0.2 * hashed(n + 17, seed));
                    wrapped([&](double dx) {
                        k.c.fillEllipse(x + dx, y, rx, ry, c);
                        k.c.fillEllipse(x + dx - rx * 0.2, y - ry * 0.35, rx * 0.5, ry * 0.3, shade(c, 1.06));
                    });
                }
            // A few cracks running down the rock.
            for (int i = 0; i < 6; ++i) {
                double x = hashed(i + 300, seed) * W, y = hashed(i + 310, seed) * H * 0.6;
                for (int step = 0; step < 5; ++step) {
                    // Each crack is a chain of short strokes going down 12 pixels with up to 9
                    // sideways. Multiplying i by 8 gives each crack its own block of numbers,
                    // which holds while there are at most 8 steps.
                    const double nx = x + (hashed(i * 8 + step + 320, seed) - 0.5) * 18, ny = y + 12;
                    wrapped([&](double dx) { k.c.fillCapsule(x + dx, y, nx + dx, ny, 0.6, shade(wallAt(y), 0.7)); });
                    x = nx;
                    y = ny;
                }
            }
        } else if (kind == "hall") {
            // Courses of dressed blocks, each its own tone, with darker joints.
            const double rowH = 18, colW = 40;
            for (int row = 0; row * rowH < H; ++row) {
                const double y0 = row * rowH;
                k.c.fillRect(0, y0, W, y0 + 1, shade(wallAt(y0), 0.72));
                // One column more than fits, because odd rows start half a block to the left and
                // would otherwise end short of the right edge.
                for (int col = 0; col <= int(W / colW); ++col) {
                    const double x0 = col * colW - (row % 2) * colW / 2;
                    const Rgba c = shade(wallAt(y0 + rowH / 2), 0.92 + 0.12 * hashed(row * 64 + col, seed));
                    k.c.fillRect(x0 + 1, y0 + 1, x0 + colW, y0 + rowH, c);
                    k.c.fillRect(x0, y0 + 1, x0 + 1, y0 + rowH, shade(wallAt(y0), 0.72));
                }
            }
            // Tall arched windows, lit from outside, between where the columns stand.
            const Rgba glow = k.col("glow", shade(top, 1.6));
            for (int i = 0; i < 4; ++i) {
                // Window centres at 60, 180, 300 and 420 fall halfway between the middle layer's
                // columns at 0, 120, 240 and 360. Both sets are fixed for a picture 480 wide, so a
                // change of spacing or width has to be made in both places.
                const double cx = 60 + i * 120, hw = 14, y0 = H * 0.2, y1 = H * 0.62;
                const Rgba frame = shade(wallAt(y0), 0.6);
                k.c.fillRect(cx - hw - 3, y0, cx + hw + 3, y1 + 3, frame);
                k.c.fillEllipse(cx, y0, hw + 3, hw + 3, frame);
                k.c.fillRect(cx - hw, y0, cx + hw, y1, glow);
                // The disc at the window's top edge makes the arch. Frame first, then glass, then
                // the bars, each over the last.
                k.c.fillEllipse(cx, y0, hw, hw, glow);
                k.c.fillRect(cx - 1, y0 - hw, cx + 1, y1, frame);
                k.c.fillRect(cx - hw, (y0 + y1) / 2, cx + hw, (y0 + y1) / 2 + 2, frame);
                k.c.fillRect(cx - hw - 5, y1 + 3, cx + hw + 5, y1 + 7, shade(wallAt(y1), 1.12));
            }
        } else {
            // Ice: tall frozen facets, each lit a little differently, and pale cracks.
            for (int i = 0; i < 22; ++i) {
                const double x = hashed(i, seed) * W, wdt = 30 + 40 * hashed(i + 40, seed);
                // Tips lie between 15 and 60 percent of the way down while each facet runs to the
                // bottom edge. Later facets cover earlier ones, which gives the layered look.
                const double tip = H * (0.15 + 0.45 * hashed(i + 80, seed));
                const Rgba c = shade(wallAt(tip), 0.9 + 0.26 * hashed(i + 120, seed));
                wrapped([&](double dx) {
                    k.c.fillPolygon({x + dx - wdt / 2, H, x + dx - wdt * 0.4, tip + 30, x + dx, tip, x + dx + wdt * 0.4,
                                     tip + 24, x + dx + wdt / 2, H},
                                    c);
                    // A slightly lighter face on the right half, sharing the tip and the right
                    // shoulder with the facet, makes it look folded.
                    k.c.fillPolygon({x + dx, tip, x + dx + wdt * 0.4, tip + 24, x + dx + wdt * 0.12, H}, shade(c, 1.08));
                });
            }
            const Rgba crack = mix(wallAt(0), Rgba{255, 255, 255, 255}, 0.35);
            for (int i = 0; i < 8; ++i) {
                double x = hashed(i + 200, seed) * W, y = hashed(i + 220, seed) * H * 0.5;
                for (int step = 0; step < 4; ++step) {
                    const double nx = x + (hashed(i * 8 + step + 240, seed) - 0.5) * 30, ny = y + 14;
                    wrapped([&](double dx) { k.c.fillCapsule(x + dx, y, nx + dx, ny, 0.5, crack); });
                    x = nx;
                    y = ny;
                }
            }
        }
        return;
    }
    if (layer == "mid") {
        if (kind == "cave") {
            // The cave's roof and floor, hanging and rising rocks.
            edge(H * 0.08, 10, true, detail);
            edge(H * 0.1, 12, false, detail);
            for (int i = 0; i < 16; ++i) {
                const double x = hashed(i + 400, seed) * W, wdt = 10 + 16 * hashed(i + 420, seed);
                const double len = 18 + 60 * hashed(i + 440, seed);
                // Even numbers hang from the roof and odd ones rise from the floor, eight of each;
                // the risers get 0.7 of the length.
                const bool down = i % 2 == 0;
                wrapped([&](double dx) {
                    if (down)
                        k.c.fillPolygon({x + dx - wdt / 2, H * 0.08, x + dx + wdt / 2, H * 0.08, x + dx + wdt * 0.1,
                                         H * 0.08 + len},
                                        detail);
                    else
                        k.c.fillPolygon({x + dx - wdt / 2, H - H * 0.1, x + dx + wdt / 2, H - H * 0.1,
                                         x + dx - wdt * 0.1, H - H * 0.1 - len * 0.7},
                                        detail);
                });
            }
        } else if (kind == "hall") {
            // Columns under a frieze, on a plinth.
            const Rgba light = shade(detail, 1.18), dark = shade(detail, 0.78);
            k.c.fillRect(0, 0, W, H * 0.1, detail);
            k.c.fillRect(0, H * 0.1, W, H * 0.1 + 3, dark);
            for (int x = 0; x < int(W); x += 24) k.c.fillRect(x + 4, H * 0.03, x + 16, H * 0.07, light);
            k.c.fillRect(0, H * 0.9, W, H, detail);
            k.c.fillRect(0, H * 0.9, W, H * 0.9 + 3, light);
            // The first column stands on the left edge, half outside. wrapped() paints its other
            // half at the right edge, so the columns go on evenly from one picture to the next.
            for (int i = 0; i < 4; ++i) {
                const double cx = i * 120, hw = 13;
                wrapped([&](double dx) {
                    const double x = cx + dx;
                    k.c.fillRect(x - hw, H * 0.1, x + hw, H * 0.9, detail);
                    k.c.fillRect(x - hw, H * 0.1, x - hw + 4, H * 0.9, light);
                    k.c.fillRect(x + hw - 4, H * 0.1, x + hw, H * 0.9, dark);
                    for (double f = -6; f <= 6; f += 6) k.c.fillRect(x + f - 0.5, H * 0.16, x + f + 0.5, H * 0.84, dark);
                    // The wider blocks at the head and the foot come after the shaft, its lit and
                    // dark sides and its flutes, and cover their ends.
                    k.c.fillRect(x - hw - 5, H * 0.1 + 3, x + hw + 5, H * 0.16, light);
                    k.c.fillRect(x - hw - 5, H * 0.84, x + hw + 5, H * 0.9, light);
                });
            }
        } else {
            // Icicles from the roof, ice spikes from the floor, each with a lit edge.
            const Rgba lit = mix(detail, Rgba{255, 255, 255, 255}, 0.4);
            edge(H * 0.06, 6, true, detail);
            edge(H * 0.07, 8, false, detail);
            for (int i = 0; i < 30; ++i) {
                const double x = hashed(i + 500, seed) * W, wdt = 6 + 10 * hashed(i + 530, seed);
                const double len = 14 + 50 * hashed(i + 560, seed);
                // Two of three hang and one rises, so the 30 pieces give 20 icicles and 10 spikes,
                // the spikes a fifth shorter for the same draw.
                const bool down = i % 3 != 0;
                const double y = down ? H * 0.06 : H - H * 0.07;
                const double tipY = down ? y + len : y - len * 0.8;
                wrapped([&](double dx) {
                    k.c.fillPolygon({x + dx - wdt / 2, y, x + dx + wdt / 2, y, x + dx, tipY}, detail);
                    // The lit edge takes the left third of the base and runs to the same tip, so
                    // it narrows with the icicle.
                    k.c.fillPolygon({x + dx - wdt / 2, y, x + dx - wdt / 6, y, x + dx, tipY}, lit);
                });
            }
        }
        return;
    }
    // The front layer: a few large near shapes at the edges, sparse so the room stays readable.
    const Rgba nearC = shade(detail, 0.7);
    if (kind == "cave") {
        for (int i = 0; i < 5; ++i) {
            // The centre lies 0.35 r below the picture, so just the upper 0.65 of each boulder
            // shows: about 17 to 34 pixels for radii from 26 to 52.
            const double x = hashed(i + 600, seed) * W, r = 26 + 26 * hashed(i + 610, seed);
            wrapped([&](double dx) { k.c.fillEllipse(x + dx, H + r * 0.35, r * 1.4, r, nearC); });
        }
        for (int i = 0; i < 4; ++i) {
            const double x = hashed(i + 620, seed) * W, wdt = 24 + 20 * hashed(i + 630, seed);
            const double len = 30 + 40 * hashed(i + 640, seed);
            wrapped([&](double dx) { k.c.fillPolygon({x + dx - wdt / 2, 0, x + dx + wdt / 2, 0, x + dx, len}, nearC); });
        }
    } else if (kind == "ice") {
        for (int i = 0; i < 5; ++i) {
            const double x = hashed(i + 700, seed) * W, wdt = 22 + 24 * hashed(i + 710, seed);
            const double len = 40 + 50 * hashed(i + 720, seed);
            // Partly transparent, unlike the cave's near shapes, so the layers behind show through
            // the ice.
            const Rgba c = Rgba{nearC.r, nearC.g, nearC.b, 200};
            wrapped([&](double dx) { k.c.fillPolygon({x + dx - wdt / 2, H, x + dx + wdt / 2, H, x + dx + wdt * 0.15, H - len}, c); });
        }
    }
    // A hall's front layer stays clear: its columns are the nearest thing behind the room.
}

// The keys are the names used in recipes and needn't match the functions: "head" draws
// floatingHead. A new shape needs an entry here and, if it should have no outline, its name in
// outlined() as well.
const std::map<std::string, ShapeFn>& shapeTable() {
    static const std::map<std::string, ShapeFn> table = {
        {"humanoid", humanoid}, {"blob", blob},       {"flyer", flyer},     {"frog", frog},
        {"snake", snake},       {"fish", fish},       {"plant", plant},     {"tree", tree},
        {"crystal", crystal},   {"head", floatingHead}, {"spider", spider}, {"ghost", ghost},
        {"door", door},         {"chest", chest},     {"tile", tile},       {"block", block},
        {"orb", orb},           {"gem", gem},         {"key", key},         {"star", star},
        {"heart", heart},       {"particles", particles}, {"ring", ring},   {"puff", puff},
        {"spark", spark},       {"water", water},     {"fall", fall},       {"panel", panel},
        {"book", book},         {"light", light},     {"fill", fill},       {"button", button},
        {"furniture", furniture}, {"sky", sky}, {"sword", sword}, {"statue", statue},
        {"gargoyle", gargoyle}, {"skullshell", skullShell},
        {"backdrop", backdrop},
    };
    return table;
}

// Shapes that paint their own soft edges and get no outline.
bool outlined(const std::string& shape) {
    // Compared with the recipe's name, so these must be spelled as in the table's keys.
    return shape != "light" && shape != "fill" && shape != "tile" && shape != "water" && shape != "fall" && shape != "panel" &&
           shape != "sky" && shape != "backdrop";
}

} // namespace

// Looks in the same table as paint(), so a name accepted here won't be refused there.
bool ShapePainter::knowsShape(const std::string& shape) { return shapeTable().count(shape) != 0; }

bool ShapePainter::knowsMotion(const std::string& motion) { return motionTable().count(motion) != 0; }

// The names come out sorted, since the table is an ordered map, so a listing made from them is
// stable.
std::vector<std::string> ShapePainter::shapes() {
    std::vector<std::string> out;
    for (const auto& e : shapeTable()) out.push_back(e.first);
    return out;
}

std::vector<std::string> ShapePainter::motions() {
    std::vector<std::string> out;
    for (const auto& e : motionTable()) out.push_back(e.first);
    return out;
}

// Runs the whole job for one frame: look up both names, clear the canvas, let the motion fill the
// pose, build the transform, draw, then outline, flash and fade. Both lookups come before the
// canvas is replaced, so after an unknown name out keeps its old content and error says which name
// it was.
bool ShapePainter::paint(const PaintSpec& spec, Canvas& out, std::string& error) {
    auto shapeIt = shapeTable().find(spec.shape);
    if (shapeIt == shapeTable().end()) {
        error = "unknown shape \"" + spec.shape + "\"";
        return false;
    }
    auto motionIt = motionTable().find(spec.motion);
    if (motionIt == motionTable().end()) {
        error = "unknown motion \"" + spec.motion + "\"";
        return false;
    }
    out = Canvas(spec.width, spec.height);
    // The values follow the order of the fields in Ctx, so a field added there must be added here
    // in the same place. base and cx start at 0 and are set below, because reading their
    // parameters needs the finished Ctx.
    Ctx k{out, spec, Pose{}, double(spec.width), double(spec.height), 0, 0, Transform{}};
    // At least one frame is passed on, so a recipe that gives 0 frames gets the single-frame pose.
    motionIt->second(k.p, spec.frame, std::max(1, spec.frames));
    // Shapes without legs rise whole; a figure lifts its own body above its feet.
    if (spec.shape != "humanoid") k.p.dy -= k.p.bob;
    // Where the feet go, counted in pixels from the top; the default is the full height. It is
    // also the pivot for scale, lean and rot, so it must be set before the transform is built.
    k.base = k.num("base", k.h);
    k.cx = k.w / 2 + k.num("shift", 0);
    // Lean and scale about the foot point, spin about the frame centre, then the offsets.
    Transform pose = Transform::translate(k.p.dx, k.p.dy) * Transform::rotateAbout(k.p.spin, k.w / 2, k.h / 2) *
                     Transform::translate(k.cx, k.base) * Transform::rotate(k.p.rot) * Transform::shearX(-k.p.lean) *
                     Transform::scale(k.p.sx, k.p.sy) * Transform::translate(-k.cx, -k.base);
    // The mirror is put in front, so it acts last and turns the finished pose over, offsets
    // included: on a 32-pixel frame x becomes 32 - x, and a lunge to the right becomes one to the
    // left. Shapes can therefore be written for one direction.
    if (k.str("facing", "right") == "left") pose = Transform::scaleAbout(-1, 1, k.w / 2, 0) * pose;
    k.root = pose;
    shapeIt->second(k);
    // The outline goes on before the tint and the fade, so that it changes with the shape. Done
    // the other way round, a dying figure would fade inside a solid dark line.
    if (outlined(spec.shape)) out.outline(k.col("outline", Rgba{20, 18, 28, 255}));
    if (k.p.flash > 0) out.tint(Rgba{255, 255, 255, 255}, k.p.flash);
    if (k.p.alpha < 1) out.fade(k.p.alpha);
    return true;
}

} // namespace resbuild
