// One achievement of the store's table: its id, API name, display texts and state.
#pragma once

struct Achievement_t {
    int m_eAchievementID;
    const char* m_pchAchievementID;
    char m_rgchName[128];
    char m_rgchDescription[256];
    bool m_bAchieved;
    int m_iIconImage;
};
