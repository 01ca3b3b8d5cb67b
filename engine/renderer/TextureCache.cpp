// The texture cache and its loader thread.
#include "renderer/TextureCache.h"

#include "base/Director.h"
#include "base/Scheduler.h"
#include "platform/FileUtils.h"
#include "platform/Image.h"
#include "renderer/Texture2D.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace cocos2d {

// Keeps textures by key and loads missing ones, either directly or through a loader thread that
// only reads and decodes files. addImage tries the map, then the spares, and goes to the disk
// last; removal by key or pointer moves textures from the map to the spares, and restoreTexture
// brings them back. _mutex guards _requests, _busy and _quit, but not the map or the spares, which
// belong to the main thread. The loader therefore hands each decoded image to the scheduler, and
// the texture is made there.
TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    removeSpareTextures();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set under the lock, so the loader cannot check the flag, miss the wake-up and then sleep
        // for good.
        _quit = true;
    }
    _wake.notify_all();
    // The loader uses this object's members, so it must end before they are destroyed; destroying
    // a joinable std::thread would also terminate the program.
    if (_loader.joinable()) _loader.join();
}

namespace {

// Whether some key is a path ending in "/name", as a full path of the name would be.
bool holdsKeyEndingWith(const Map<std::string, Texture2D*>& textures, const std::string& name) {
    for (const auto& entry : textures) {
        const std::string& key = entry.first;
        // The size test keeps the index from wrapping below zero, and the slash keeps out longer
        // file names: "bg.png" matches "/res/ui/bg.png" but not "/res/ui/mybg.png".
        if (key.size() > name.size() && key[key.size() - name.size() - 1] == '/' &&
            key.compare(key.size() - name.size(), name.size(), name) == 0)
            return true;
    }
    return false;
}

} // namespace

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    if (Texture2D* texture = _textures.at(key)) return texture;
    // A full path ends with "/" and the name: with no such key the search of the disk (a stat for
    // every search folder, often hundreds a lookup) cannot find anything.
    if (!holdsKeyEndingWith(_textures, key)) return nullptr;
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(key);
    // The suffix match only shows that a candidate exists; the file search decides which full path
    // the name stands for.
    return fullPath.empty() ? nullptr : _textures.at(fullPath);
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (Texture2D* texture = _textures.at(path)) return texture;
    // The name as given is tried in the map and the spares before the file search, which is the
    // slow step; the resolved path then gets the same two tries.
    if (Texture2D* texture = restoreTexture(path)) return texture;
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        CCLOG("TextureCache: %s not found", path.c_str());
        return nullptr;
    }
    if (Texture2D* texture = _textures.at(fullPath)) return texture;
    if (Texture2D* texture = restoreTexture(fullPath)) return texture;
    Image* image = new Image();
    Texture2D* texture = nullptr;
    if (image->initWithImageFile(fullPath)) {
        texture = addImage(image, path);
    } else {
        CCLOG("TextureCache: %s is not a readable picture", path.c_str());
    }
    // The texture has its own premultiplied copy of the pixels, so the decoded image can go.
    image->release();
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    // A key already in use wins: the image is ignored and the existing texture returned.
    if (Texture2D* texture = _textures.at(key)) return texture;
    CC_GUARD(image, nullptr, "TextureCache::addImage: the image for %s is null", key.c_str());
    Texture2D* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        CCLOG("TextureCache: the image for %s is empty", key.c_str());
        texture->release();
        return nullptr;
    }
    _textures.insert(key, texture);
    // Gives up the reference from new, leaving the map's. The returned pointer is not the caller's
    // to release.
    texture->release();
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback) {
    if (Texture2D* texture = getTextureForKey(path)) {
        if (callback) callback(texture);
        return;
    }
    // A name that resolves to nothing is queued all the same with an empty path, so its callback
    // also comes in a later frame and not from within this call.
    AsyncRequest request{path, FileUtils::getInstance()->fullPathForFilename(path), callback};
    std::lock_guard<std::mutex> lock(_mutex);
    // The thread starts with the first request that misses the cache.
    if (!_loader.joinable()) _loader = std::thread(&TextureCache::loaderLoop, this);
    _requests.push_back(std::move(request));
    _wake.notify_one();
}

void TextureCache::loaderLoop() {
    for (;;) {
        AsyncRequest request;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            // The condition is checked before sleeping and after each wake-up, so neither a
            // request queued earlier nor a spurious wake-up goes wrong.
            _wake.wait(lock, [this] { return _quit || !_requests.empty(); });
            // Quitting comes before the queue: requests still waiting are dropped without their
            // callbacks.
            if (_quit) return;
            request = std::move(_requests.front());
            _requests.pop_front();
            // Raised under the same lock as the pop. Otherwise waitForPendingLoads could see an
            // empty queue and nothing busy while this request was still being decoded.
            ++_busy;
        }
        // Plain file reading and decoding only: the file lookup happened on the main thread.
        Image* image = nullptr;
        if (!request.fullPath.empty()) {
            std::ifstream in(request.fullPath, std::ios::binary);
            std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
            image = new Image();
            // A file that cannot be opened yields no bytes and ends here too, as a null image.
            if (bytes.empty() ||
                !image->initWithImageData(bytes.data(), static_cast<ssize_t>(bytes.size()))) {
                image->release();
                image = nullptr;
            }
        }
        // The cache stays alive until the completion has run.
        retain();
        // Posted before _busy drops, so once waitForPendingLoads returns, the completions are
        // already with the scheduler. The lambda takes over the image's reference and releases it.
        Director::getInstance()->getScheduler()->performFunctionInCocosThread([this, request, image]() {
            Texture2D* texture = nullptr;
            if (image) {
                texture = addImage(image, request.key);
                image->release();
            } else {
                // A request for a key that another load has meanwhile filled still succeeds.
                texture = _textures.at(request.key);
                if (!texture) CCLOG("TextureCache: cannot load %s", request.key.c_str());
            }
            if (request.callback) request.callback(texture);
            release();
        });
        {
            std::lock_guard<std::mutex> lock(_mutex);
            --_busy;
        }
        _idle.notify_all();
    }
}

void TextureCache::waitForPendingLoads() {
    std::unique_lock<std::mutex> lock(_mutex);
    _idle.wait(lock, [this] { return _requests.empty() && _busy == 0; });
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = _textures.find(key);
    if (it == _textures.end() && holdsKeyEndingWith(_textures, key)) {
        const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(key);
        if (!fullPath.empty()) it = _textures.find(fullPath);
    }
    if (it == _textures.end()) return;
    // The spare takes its reference before the erase gives up the map's, which may be the last
    // one.
    keepSpare(it->first, it->second);
    _textures.erase(it);
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    // The whole map is walked because one texture may be kept under several keys. Each key gets a
    // spare of its own, and the bytes count for each: 4 MiB under two keys takes 8 MiB of the
    // budget.
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second == texture) {
            keepSpare(it->first, texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeUnusedTextures() {
    // Spares go first: a texture removed under one key but kept under another would otherwise have
    // an extra reference and not look unused.
    removeSpareTextures();
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the map's own reference, so no sprite or frame holds the texture.
        if (it->second->getReferenceCount() == 1)
            it = _textures.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() {
    removeSpareTextures();
    _textures.clear();
}

void TextureCache::keepSpare(const std::string& key, Texture2D* texture) {
    const size_t bytes = texture->getPixels().size();
    // A texture larger than the whole budget would push out every other spare and then itself.
    if (bytes > _spareBudget) return;
    for (auto it = _spares.begin(); it != _spares.end(); ++it) {
        if (it->key != key) continue;
        // The newer texture replaces a spare of the same key, so a key has at most one spare and
        // restoreTexture can stop at the first match.
        _spareBytes -= it->bytes;
        it->texture->release();
        _spares.erase(it);
        break;
    }
    texture->retain();
    _spares.push_back({key, texture, bytes});
    _spareBytes += bytes;
    trimSpares();
}

void TextureCache::trimSpares() {
    // Counts the oldest spares to drop, then erases them in one go. With a budget of 10 and spares
    // of 4, 5 and 6, the total falls from 15 to 11 to 6, and only the last stays.
    size_t drop = 0;
    while (_spareBytes > _spareBudget && drop < _spares.size()) {
        _spareBytes -= _spares[drop].bytes;
        _spares[drop].texture->release();
        ++drop;
    }
    _spares.erase(_spares.begin(), _spares.begin() + static_cast<std::ptrdiff_t>(drop));
}

void TextureCache::setSpareBudget(size_t bytes) {
    _spareBudget = bytes;
    trimSpares();
}

Texture2D* TextureCache::restoreTexture(const std::string& key) {
    for (auto it = _spares.begin(); it != _spares.end(); ++it) {
        if (it->key != key) continue;
        Texture2D* texture = it->texture;
        // Inserted before the spare's reference is released, so the count never touches zero on
        // the way back.
        _textures.insert(key, texture);
        _spareBytes -= it->bytes;
        _spares.erase(it);
        texture->release(); // the map holds it now
        return texture;
    }
    return nullptr;
}

void TextureCache::removeSpareTextures() {
    // The vector holds raw pointers, so clearing it alone would leak the reference taken in
    // keepSpare.
    for (Spare& spare : _spares) spare.texture->release();
    _spares.clear();
    _spareBytes = 0;
}

} // namespace cocos2d
