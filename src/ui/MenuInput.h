// What every menu screen does with the controller it was lent: an action counts on the frame it is
// first held, and pads plugged in while a menu is open are found once a second.
#pragma once

class GameController;

#include <functional>
#include <string>

class CustomLabel;

namespace MenuInput {
// The menu effects of the effect table.
constexpr int kEffectCursor = 0;
constexpr int kEffectValidate = 2;
constexpr int kEffectCancel = 3;
constexpr int kEffectSave = 4;

// The "Menus" text under the English key; the key itself (logged) when the language lacks it, so
// a menu never shows an empty box.
std::string text(const std::string& key);
// A label of that text.
CustomLabel* label(const std::string& key, int hAlign);
// True on the frame the action starts being held; false without a controller.
bool pressed(GameController* controller, int action);
// The two answers every menu reads alike. A menu that gives Ok, Enter, Back or Cancel a meaning of
// its own keeps it; everywhere else confirming is Ok or Enter (L or Return, the pad's A or Start)
// and backing out is Back or Cancel (K or Escape, the pad's B or Select).
bool confirmPressed(GameController* controller);
bool backPressed(GameController* controller);
// The full pad scan and refresh, on frames whose total count is a multiple of 60.
void refreshPadsEvery60Frames();
// Lets go of a screen's own controller (its place in the controllers' list and the screen's
// reference) and clears the pointer; the controllers of other screens and of a run stay.
void releaseController(GameController*& controller);
// Every controller let go (a screen leaving for another), the screen's own pointer cleared.
void releaseAllControllers(GameController*& controller);
// Plays the menu effect at its full level, whatever the master and effect fades are at.
void playUnfaded(int effect);
// Plays the menu effect through the fades.
void play(int effect);
} // namespace MenuInput

namespace cocos2d {
class Node;
class Sprite;
class Vec2;
} // namespace cocos2d

namespace MenuInput {
// The confirmation panel of the pause and death menus: the message box frame ("boite_dial.png",
// cascading opacity) holding the text of textKey at the centre + textOffset, fitted to the frame's
// width less widthMargin, and the Ok and Back prompts at the centre + (-/+ promptDx, promptDy).
cocos2d::Sprite* createConfirmPanel(const std::string& textKey, int hAlign, const cocos2d::Vec2& textOffset,
                                    float promptDx, float promptDy, float widthMargin);
// The same frame with only the text at its centre (the saved notice), opacity 0.
cocos2d::Sprite* createNoticePanel(const std::string& textKey, float widthMargin);
// A picture of the archive with nearest-neighbour filtering; an empty sprite when it is missing.
cocos2d::Sprite* archivePicture(const std::string& archive, const std::string& file);
// The saved notice's run: after 0.6 s the run stores its progress and writes the slot (the notice's
// text becomes "Save failed !" when the write failed), the notice fades in with the save sound
// (unfaded when asked), stays 1 s, fades out, and `done` is called.
void runSaveNotice(cocos2d::Sprite* notice, bool unfadedSound, std::function<void()> done);
// A sub-screen of the start menu going back: the cancel sound, the music faded out, every
// controller released, then the screen fades out over 1.2 s, the morning menu music comes back in,
// `onClose` is called and the screen leaves its parent.
void leaveSubScreen(cocos2d::Node* screen, GameController*& controller, std::function<void()> onClose);
// The tag of the text inside both panels.
constexpr int kPanelTextTag = 49;
} // namespace MenuInput
