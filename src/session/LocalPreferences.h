#pragma once

#include <string>
#include <string_view>

namespace vornith::engine {
class Preferences;
}

namespace vornith {

// Every value the client keeps on the device, with its default. Keys marked SaveAtOnce are written
// to storage right after each change (identity, nickname, class, first-login flags).
namespace Prefs {

struct IntKey {
    std::string_view Key;
    int Default;
    bool SaveAtOnce = false;
};

struct TextKey {
    std::string_view Key;
    std::string_view Default;
    bool SaveAtOnce = false;
};

inline constexpr TextKey UDID{"UDID", "none", true};
inline constexpr TextKey FRIEND_TOKEN{"FRIEND_TOKEN", "none", true};
// The default is "Guest-" and a random number, made by the session controller.
inline constexpr TextKey Nickname{"Nickname", "", true};
inline constexpr IntKey FirstLogin{"FirstLogin", 1, true};
inline constexpr IntKey isFirstSession{"isFirstSession", 0, true};
inline constexpr TextKey LastSelectedClass{"LastSelectedClass", "WIZARD", true};
inline constexpr TextKey LastServerType{"LastServerType", "Local"};
inline constexpr TextKey Friends{"Friends", ""};
inline constexpr IntKey SoundsEnabled{"SoundsEnabled", 1};
inline constexpr IntKey MusicsEnabled{"MusicsEnabled", 1};
inline constexpr IntKey KeybindsType{"KeybindsType", 0};
inline constexpr IntKey AvoidGoogleLogin{"AvoidGoogleLogin", 0};
inline constexpr IntKey googleSynced{"googleSynced", 0};
inline constexpr IntKey HasPendingRewardToSee{"HasPendingRewardToSee", 0};
inline constexpr TextKey HasPendingRewardToSeeData{"HasPendingRewardToSeeData", ""};
inline constexpr TextKey HasPendingRewardToSeeChest{"HasPendingRewardToSeeChest", "none"};
inline constexpr IntKey RateItShown{"RateItShown", 0};
inline constexpr IntKey RateItReshow{"RateItReshow", 0};
inline constexpr IntKey currentAdTimes{"currentAdTimes", 0};

// The saved record of one friend, keyed by the friend's token.
inline constexpr std::string_view FRIEND_RECORD_DEFAULT = "none$m$0$0";
// The cached version of a downloaded file, keyed by the last segment of its address.
inline constexpr int DOWNLOAD_VERSION_DEFAULT = -1;

int Get(engine::Preferences& kPrefs, const IntKey& kKey);
std::string Get(engine::Preferences& kPrefs, const TextKey& kKey);
void Set(engine::Preferences& kPrefs, const IntKey& kKey, int iValue);
void Set(engine::Preferences& kPrefs, const TextKey& kKey, std::string_view strValue);

std::string GetFriendRecord(engine::Preferences& kPrefs, std::string_view strFriendToken);
void SetFriendRecord(engine::Preferences& kPrefs, std::string_view strFriendToken, std::string_view strRecord);
int GetDownloadVersion(engine::Preferences& kPrefs, std::string_view strFileName);
void SetDownloadVersion(engine::Preferences& kPrefs, std::string_view strFileName, int iVersion);

}  // namespace Prefs
}  // namespace vornith
