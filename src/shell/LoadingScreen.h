// The loading screen of a game run: a black screen, the word for "loading..." and a bar that fills
// as the pictures, sprite sheets, sound effects and animations of five name lists come in.
#pragma once

#include "cocos2d.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class CustomLabel;

class LoadingScreen : public cocos2d::Layer {
public:
    // The five lists, by index.
    enum List : int { Pictures = 0, Sheets = 1, SoundEffects = 2, Names = 3, Animations = 4, ListCount = 5 };

    // Not autoreleased: the caller holds the reference of construction plus one more, and
    // releases both when it is done with the screen.
    static LoadingScreen* create(const std::function<void()>& onFinished);
    ~LoadingScreen() override;

    virtual bool initWithCallback(const std::function<void()>& onFinished);

    void addNames(int list, const std::vector<std::string>& names);
    // Called once, after the lists were filled and the layer added to the scene.
    void startLoading();
    void update(float dt) override;
    void onItemLoaded(cocos2d::Texture2D* texture);
    void onTextureLoaded(cocos2d::Texture2D* texture, const std::string& sheet);
    void onExit() override;

    // The archives searched, in order, for a picture that is not a loose file.
    static const std::vector<std::string> kArchives;
    // Builds and caches the animation `name` from frames name_0000.png (or from name_0001.png
    // when there is no 0000) upward; cached even without frames.
    static cocos2d::Animation* buildNumberedAnimation(const std::string& name);
    // The archive of kArchives that holds `file`, "" when none does.
    static std::string findArchiveFor(const std::string& file);

    cocos2d::Node* backdrop = nullptr;
    CustomLabel* label = nullptr;
    cocos2d::Sprite* progressBar = nullptr;
    int totalItems = 0;
    int loadedItems = 0;
    int currentList = 0;
    int currentItem = 0;
    std::array<std::vector<std::string>, ListCount> workingNames;
    std::array<std::vector<std::string>, ListCount> requestedNames;
    std::function<void()> onFinished;
    bool sheetsDone = false;
    int sheetsLoaded = 0;
    // The pictures read from an archive whose completion is still to come.
    cocos2d::Vector<cocos2d::Texture2D*> archivePictures;

protected:
    LoadingScreen() = default;
    // The next list from `from` on (2, 3 or 4) that holds items, or 5.
    int nextWorkList(int from) const;
    void startPictureLoad(int list, const std::string& name, int order);
    // The label's displayed width, which the full bar matches.
    float labelWidth() const;
};
