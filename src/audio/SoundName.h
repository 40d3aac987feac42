#pragma once

#include <string>
#include <vector>

namespace vornith {

// A sound the code asks for: one clip by name, or a prefix with numbered variants of which one is drawn. Every
// sound the game plays is one of these in a table, so the clips the content must hold can be listed.
struct SoundName {
    enum class Kind { One, TwoDigits, Plain };
    // "prefix" + iFirst..iLast with two digits ("fire_impact_01").
    static constexpr SoundName Range(const char* szPrefix, int iFirst, int iLast) {
        return {szPrefix, Kind::TwoDigits, iFirst, iLast};
    }
    // "prefix" + 0..iCount - 1 in plain decimal ("suffer_4").
    static constexpr SoundName Count(const char* szPrefix, int iCount) {
        return {szPrefix, Kind::Plain, 0, iCount - 1};
    }

    const char* szName = "";
    Kind eKind = Kind::One;
    int iFirst = 0;
    int iLast = 0;
};

// Every clip name the sound may play.
std::vector<std::string> ClipNames(const SoundName& kSound);

}  // namespace vornith
