// The loading screen: pictures decode in the background, one sound or animation is done per
// frame so the screen keeps drawing, and the animations wait until every sheet is in.
#include "shell/LoadingScreen.h"

#include "audio/SoundEngine.h"
#include "effects/CustomLabel.h"
#include "platform/ZipArchive.h"
#include "shell/GameTexts.h"
#include "core/ResourceArchives.h"

#include <cstdio>

// Works through lists of names and reports progress on a bar. startLoading counts the requested
// names and starts the pictures and sheets, while update takes the other lists one name per frame.
// Both ways end in onItemLoaded, which counts the item and, at the last one, fades the screen and
// calls the finish callback. Names have to be added before startLoading, because it works on a
// copy.
USING_NS_CC;

namespace {

constexpr float kArchiveCompletionStep = 0.04f;
constexpr float kLoadingFadeOutDuration = 0.5f;
constexpr float kLabelScale = 0.65f;

// Pads the index with zeros to four digits: "walk" and 7 give "walk_0007.png".
std::string frameName(const std::string& name, int index) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", index);
    return name + "_" + digits + ".png";
}

} // namespace

// The order matters: findArchiveFor stops at the first archive that holds the file.
const std::vector<std::string> LoadingScreen::kArchives = {"player.dat",  "npcs.dat",      "materials.dat",
                                                           "musicom.dat", "interface.dat", "fxs.dat",
                                                           "plimbo.dat",  "assets.dat",    "divers.dat"};

LoadingScreen* LoadingScreen::create(const std::function<void()>& onFinished) {
    auto* screen = new LoadingScreen();
    if (!screen->initWithCallback(onFinished)) {
        delete screen;
        return nullptr;
    }
    screen->retain();
    return screen;
}

LoadingScreen::~LoadingScreen() = default;

bool LoadingScreen::initWithCallback(const std::function<void()>& finished) {
    if (!Layer::init()) return false;
    Director* director = Director::getInstance();
    const Size window = director->getWinSize();
    const Size visible = director->getVisibleSize();

    backdrop = LayerColor::create(Color4B(0, 0, 0, 255), window.width, window.height);
    backdrop->setPosition(-window.width / 2, -window.height / 2);
    addChild(backdrop);

    label = CustomLabel::create(gameText("Menus", "loading..."), 0);
    label->setScale(kLabelScale);
    // Leaves 4 units free at the right edge: with a view 480 wide and a label 60 wide, the middle
    // lies at 240 - 4 - 30 = 206 and the label ends at 236.
    label->setPosition(visible.width / 2 - 4 - labelWidth() / 2, -visible.height / 2 + 10);
    addChild(label);

    progressBar = createSpriteFromArchive("divers.dat", "WhiteBackground.png");
    // An empty sprite keeps the bar usable without its picture; onItemLoaded checks for a zero
    // width before dividing by it.
    if (!progressBar) progressBar = Sprite::create();
    progressBar->setScaleY(0.05f);
    progressBar->setScaleX(0.0f);
    addChild(progressBar);

    onFinished = finished;
    totalItems = loadedItems = currentList = currentItem = 0;
    return true;
}

float LoadingScreen::labelWidth() const {
    return label ? label->getScaleX() * label->getContentSize().width : 0.0f;
}

void LoadingScreen::addNames(int list, const std::vector<std::string>& names) {
    CC_GUARD(list >= 0 && list < ListCount, , "LoadingScreen::addNames: no list %d", list);
    // Appends, so repeated calls add up, and a name given twice is loaded and counted twice.
    requestedNames[size_t(list)].insert(requestedNames[size_t(list)].end(), names.begin(), names.end());
}

// Skips empty lists, so update can index its list without a size check. ListCount means no
// per-frame work is left, and update then idles while pictures may still arrive.
int LoadingScreen::nextWorkList(int from) const {
    for (int list = from; list <= Animations; ++list)
        if (!workingNames[size_t(list)].empty()) return list;
    return ListCount;
}

void LoadingScreen::startLoading() {
    workingNames = requestedNames;
    currentList = nextWorkList(SoundEffects);
    currentItem = 0;
    totalItems = 0;
    for (const auto& names : workingNames)
        totalItems += int(names.size());
    loadedItems = 0;

    if (totalItems > 0) {
        setVisible(true);
        setOpacity(255);
        scheduleUpdateWithPriority(0);
    } else if (onFinished) {
        onFinished();
    }

    // Without sheets no completion would ever set this flag, and the animations would wait
    // forever.
    sheetsDone = workingNames[Sheets].empty();
    sheetsLoaded = 0;

    // Numbering runs on from pictures to sheets, which spaces out the archive completions: two
    // pictures and three sheets get 1 to 5, so 0.04 to 0.20 seconds.
    int order = 0;
    // Copies: a completion that arrives at once must not see the list change under the loop.
    const std::vector<std::string> pictures = workingNames[Pictures];
    const std::vector<std::string> sheets = workingNames[Sheets];
    for (const std::string& name : pictures)
        startPictureLoad(Pictures, name, ++order);
    for (const std::string& name : sheets)
        startPictureLoad(Sheets, name, ++order);
}

std::string LoadingScreen::findArchiveFor(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    for (const std::string& archive : kArchives) {
        const std::string path = files->fullPathForFilename(archive);
        if (path.empty()) continue;
        std::unique_ptr<ZipArchive> zip = ZipArchive::openFile(path);
        if (zip && zip->hasEntry(file)) return archive;
    }
    return "";
}

void LoadingScreen::startPictureLoad(int list, const std::string& name, int order) {
    const std::string file = name + ".png";
    // A sheet has to register its frames before it counts, so it takes the detour through
    // onTextureLoaded.
    auto complete = [this, list, name](Texture2D* texture) {
        if (list == Sheets)
            onTextureLoaded(texture, name);
        else
            onItemLoaded(texture);
    };

    // A loose file wins over an archived one of the same name.
    if (FileUtils::getInstance()->isFileExist(file)) {
        // The screen may be gone before the loader thread answers; keep it until then.
        retain();
        Director::getInstance()->getTextureCache()->addImageAsync(file, [this, complete](Texture2D* texture) {
            complete(texture);
            // Comes last, since it may drop the final reference to the screen.
            release();
        });
        return;
    }

    const std::string archive = findArchiveFor(file);
    Texture2D* texture = nullptr;
    if (archive.empty())
        // Nothing to wait for: it counts as done (without a picture) so the loading still ends.
        CCLOG("loading screen: %s is neither a file nor in any archive", file.c_str());
    else
        texture = getTextureFromArchive(archive, file);
    // The screen holds the picture until its turn comes: a screen taken away before then (the
    // run ended while it loaded) gives it back with its actions, never having counted it.
    if (texture) archivePictures.pushBack(texture);
    runAction(Sequence::create(DelayTime::create(float(order) * kArchiveCompletionStep),
                               CallFunc::create([this, complete, texture] {
                                   complete(texture);
                                   // Dropped only after complete has used it. One entry goes per
                                   // call, so a picture requested twice keeps its other entry.
                                   if (texture) archivePictures.eraseObject(texture);
                               }),
                               nullptr));
}

// Numbering may start at 0 or 1 and ends at the first gap: frames 1, 2 and 4 give an animation of
// two. With no frame at all, an empty animation is cached under the name.
Animation* LoadingScreen::buildNumberedAnimation(const std::string& name) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    Vector<SpriteFrame*> list;
    int index = 0;
    SpriteFrame* frame = frames->getSpriteFrameByName(frameName(name, 0));
    if (!frame) frame = frames->getSpriteFrameByName(frameName(name, index = 1));
    while (frame) {
        list.pushBack(frame);
        frame = frames->getSpriteFrameByName(frameName(name, ++index));
    }
    Animation* animation = Animation::createWithSpriteFrames(list);
    AnimationCache::getInstance()->addAnimation(animation, name);
    return animation;
}

void LoadingScreen::update(float /*dt*/) {
    // Also keeps ListCount from being used as an index below. Animations are held back until
    // sheetsDone, because their frames come from the sheets.
    if (!(currentList == SoundEffects || currentList == Names || (currentList == Animations && sheetsDone)))
        return;

    const std::vector<std::string>& names = workingNames[size_t(currentList)];
    const std::string name = names[size_t(currentItem)];
    if (currentList == SoundEffects) {
        if (SoundEngine* sound = SoundEngine::getInstance())
            sound->loadEffect(FileUtils::getInstance()->fullPathForFilename(name));
    } else if (currentList == Animations) {
        buildNumberedAnimation(name);
    }

    if (size_t(++currentItem) >= names.size()) {
        currentItem = 0;
        currentList = nextWorkList(currentList + 1);
    }
    // Counts the item even when nothing was loaded for it, as with Names or without a sound
    // engine; otherwise the total would never be reached.
    onItemLoaded(nullptr);
}

void LoadingScreen::onTextureLoaded(Texture2D* texture, const std::string& sheet) {
    if (texture) {
        // Nearest-pixel filtering keeps the sheet's pixels sharp when scaled.
        texture->setAliasTexParameters();
        addSpriteFramesWithTexture(sheet, texture);
    }
    // A sheet that failed still counts, so the animations are not blocked by it.
    ++sheetsLoaded;
    if (sheetsLoaded == int(workingNames[Sheets].size())) sheetsDone = true;
    onItemLoaded(texture);
}

void LoadingScreen::onItemLoaded(Texture2D* /*texture*/) {
    ++loadedItems;

    if (progressBar) {
        const Size visible = Director::getInstance()->getVisibleSize();
        const float width = labelWidth();
        const float barWidth = progressBar->getContentSize().width;
        const float fraction = totalItems > 0 ? float(loadedItems) / float(totalItems) : 1.0f;
        // Full width equals the label's: with a label of 60, a bar picture of 20 and 3 of 12 items
        // done, the scale is 60 / 20 * 0.25 = 0.75, so 15 units show.
        progressBar->setScaleX(barWidth > 0 ? width / barWidth * fraction : 0.0f);
        // Left edge under the label's left edge, growing to the right.
        const float shown = barWidth * progressBar->getScaleX();
        progressBar->setPosition(visible.width / 2 - 4 - width + shown / 2, -visible.height / 2 + 5);
    }

    if (loadedItems == totalItems) {
        unscheduleUpdate();
        // The action carries its own copy of the callback, which runs after the half-second fade.
        auto finished = onFinished;
        runAction(Sequence::create(FadeOut::create(kLoadingFadeOutDuration), Hide::create(),
                                   CallFunc::create([finished] {
                                       if (finished) finished();
                                   }),
                                   nullptr));
    }
}

void LoadingScreen::onExit() {
    Layer::onExit();
    unscheduleUpdate();
    if (label) label->removeFromParentAndCleanup(true);
    if (progressBar) progressBar->removeFromParentAndCleanup(true);
    // Cleared because a picture may still arrive after the exit; labelWidth and onItemLoaded check
    // these pointers.
    label = nullptr;
    progressBar = nullptr;
    setOpacity(0);
    setVisible(false);
}
