// A localized text with the key itself as the fallback.
#include "shell/GameTexts.h"

#include "effects/LocalizedText.h"

std::string gameText(const std::string& section, const std::string& key) {
    const std::string text = localizedText(section, key);
    return text.empty() ? key : text;
}
