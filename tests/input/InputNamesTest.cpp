// Key and action names as the prompts read them.
#include "input/InputNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pins the display names of keys and actions by index, from the first key to the last and past
// both ends, where the name must be Unknown.
TEST(InputNamesTest, KeyNamesCoverBothKeyboardHalvesAndCapPastTheTable) {
    const struct {
        int code;
        const char* name;
    } cases[] = {
        {0, "A"},       {36, "Esc"},      {56, "-"},        {58, "Ret"},      {66, "Supr"},
        {68, "-"},      {70, "/"},        {74, "Down"},     {84, "Num9"},     {99, "F15"},
        {100, "Pause"}, {101, "Unknown"}, {102, "Unknown"}, {500, "Unknown"}, {-1, "Unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(keyName(c.code)), c.name) << "code " << c.code;
}

TEST(InputNamesTest, ShoulderActionHasNoName) {
    EXPECT_EQ(std::string(inputActionNames[16]), "Left");
    // The slot must hold an empty string, not null, because building a std::string from null is
    // undefined.
    EXPECT_EQ(std::string(inputActionNames[17]), "");
}

} // namespace
