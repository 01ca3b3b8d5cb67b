// Sprite sheets that several objects use at once (the villain's sheets serve his figure in the
// capture scene and his fight): each user takes them and gives them back, and the frames and
// textures go only when the last user has given them back.
#pragma once

#include <string>
#include <vector>

class SharedSheets final {
public:
    // Loads the sheets out of the archive for the first user; counts the others.
    static void take(const std::string& archive, const std::vector<std::string>& sheets);
    // Unloads the frames and textures when no user is left.
    static void giveBack(const std::vector<std::string>& sheets);
    static int users(const std::string& sheet);
};
