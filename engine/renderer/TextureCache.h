// Textures by name, shared by every sprite, frame list and archive reader.
//
// The cache holds one reference on each texture it keeps; sprites and frames hold their own, so
// removing a key never frees a texture that is still drawn. A key is the name it was added under
// (an archive entry name such as "WhiteBackground.png", or the file name given to addImage).
//
// Removing a texture by key or by pointer does not forget its pixels at once: the texture stays a
// spare, no longer under its key, until the spares pass their budget (the oldest go first) or the
// cache is purged (removeUnusedTextures, removeAllTextures, removeSpareTextures). A picture that
// comes back soon, as the next map or room reads the same pictures, is restored instead of read
// and decoded again.
//
// addImageAsync reads and decodes on one loader thread and completes on the main thread, inside a
// frame of the director's scheduler.
#pragma once

#include "base/Map.h"
#include "base/Ref.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cocos2d {

class Image;
class Texture2D;

class TextureCache : public Ref {
public:
    TextureCache();
    ~TextureCache() override;

    // The texture under path, else under its resolved full path, else loaded from the file and
    // kept under path. Null (logged) when the file is missing or not a picture.
    Texture2D* addImage(const std::string& path);
    // The texture under key, else a new one made from the image and kept under key.
    Texture2D* addImage(Image* image, const std::string& key);
    // Calls back with the texture on the main thread: at once when it is cached already, else in
    // a frame once the loader thread has decoded it (null when it could not be read).
    void addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback);
    // Null when nothing is kept under key (or under its resolved full path).
    Texture2D* getTextureForKey(const std::string& key) const;

    // The key no longer finds the texture; it becomes a spare.
    void removeTextureForKey(const std::string& key);
    // Every key of the texture no longer finds it; it becomes a spare.
    void removeTexture(Texture2D* texture);
    // Drops the textures only the cache still holds, and every spare.
    void removeUnusedTextures();
    // Drops every texture and every spare.
    void removeAllTextures();
    ssize_t getTextureCount() const { return _textures.size(); }

    // --- spares ---
    // 64 MiB of pixels: the backgrounds and room pictures of a few maps.
    static constexpr size_t kDefaultSpareBudget = size_t(64) << 20;
    // The most pixel bytes the spares may hold; lowering it drops the oldest spares at once.
    void setSpareBudget(size_t bytes);
    size_t getSpareBudget() const { return _spareBudget; }
    size_t getSpareBytes() const { return _spareBytes; }
    // The spare that was removed under key, kept under key again; null when there is none.
    Texture2D* restoreTexture(const std::string& key);
    void removeSpareTextures();

    // Blocks until the loader thread has finished every request queued so far (tests; their
    // completions still wait for the next frame).
    void waitForPendingLoads();

private:
    struct AsyncRequest {
        std::string key;
        std::string fullPath;
        std::function<void(Texture2D*)> callback;
    };

    void loaderLoop();
    // Keeps a texture just removed under key as the newest spare.
    void keepSpare(const std::string& key, Texture2D* texture);
    void trimSpares();

    struct Spare {
        std::string key;
        Texture2D* texture; // one reference held
        size_t bytes;
    };

    Map<std::string, Texture2D*> _textures;
    // Oldest first.
    std::vector<Spare> _spares;
    size_t _spareBytes = 0;
    size_t _spareBudget = kDefaultSpareBudget;

    std::thread _loader;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<AsyncRequest> _requests;
    size_t _busy = 0;
    bool _quit = false;
};

} // namespace cocos2d
