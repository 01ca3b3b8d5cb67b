// A fresh folder under /tmp for one test, removed with everything in it when the test ends; a test
// may also make it the current directory for its lifetime.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/bw-test-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        _path = made ? std::string(made) + "/" : std::string();
    }
    ~TempFolder() {
        std::error_code error;
        // Out of the folder before it goes, back to where the test was.
        if (!_previous.empty()) std::filesystem::current_path(_previous, error);
        if (!_path.empty()) std::filesystem::remove_all(_path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with a trailing slash.
    const std::string& path() const { return _path; }

    // Writes `content` to path()/relative, making the folders on the way.
    std::string write(const std::string& relative, const std::string& content) const {
        std::string full = _path + relative;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << content;
        return full;
    }

    // Makes the folder the current directory until this object goes, when the directory current
    // before the first call comes back. False when either could not be done.
    bool enter() {
        std::error_code error;
        if (_previous.empty()) {
            _previous = std::filesystem::current_path(error);
            if (error) return false;
        }
        std::filesystem::current_path(_path, error);
        return !error && !_path.empty();
    }

private:
    std::string _path;
    std::filesystem::path _previous;
};
