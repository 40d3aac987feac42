/*
 * Reads and writes typed preference keys, friend records and download versions in one store. A key
 * object carries its own default and whether a write is saved at once.
 */
#include "session/LocalPreferences.h"

#include "engine/platform/Preferences.h"

namespace vornith::Prefs {

int Get(engine::Preferences& kPrefs, const IntKey& kKey) { return kPrefs.GetInt(std::string(kKey.Key), kKey.Default); }

std::string Get(engine::Preferences& kPrefs, const TextKey& kKey) {
    return kPrefs.GetString(std::string(kKey.Key), std::string(kKey.Default));
}

void Set(engine::Preferences& kPrefs, const IntKey& kKey, int iValue) {
    kPrefs.SetInt(std::string(kKey.Key), iValue);
    // Without SaveAtOnce the new value is only set, and saving is left to a later Save.
    if (kKey.SaveAtOnce) kPrefs.Save();
}

void Set(engine::Preferences& kPrefs, const TextKey& kKey, std::string_view strValue) {
    kPrefs.SetString(std::string(kKey.Key), std::string(strValue));
    if (kKey.SaveAtOnce) kPrefs.Save();
}

std::string GetFriendRecord(engine::Preferences& kPrefs, std::string_view strFriendToken) {
    // The token itself is the key, with no prefix, so it shares the namespace of the other
    // preferences.
    return kPrefs.GetString(std::string(strFriendToken), std::string(FRIEND_RECORD_DEFAULT));
}

void SetFriendRecord(engine::Preferences& kPrefs, std::string_view strFriendToken, std::string_view strRecord) {
    kPrefs.SetString(std::string(strFriendToken), std::string(strRecord));
    kPrefs.Save();
}

int GetDownloadVersion(engine::Preferences& kPrefs, std::string_view strFileName) {
    return kPrefs.GetInt(std::string(strFileName), DOWNLOAD_VERSION_DEFAULT);
}

void SetDownloadVersion(engine::Preferences& kPrefs, std::string_view strFileName, int iVersion) {
    // No Save here, unlike friend records; a caller that needs the version stored at once must
    // save.
    kPrefs.SetInt(std::string(strFileName), iVersion);
}

}  // namespace vornith::Prefs
