/*
 * Expands a sound into the clip names it stands for: Range("hit_", 9, 10) gives hit_09 and hit_10,
 * and a Count of 0 gives none.
 */
#include "audio/SoundName.h"

namespace vornith {

std::vector<std::string> ClipNames(const SoundName& kSound) {
    if (kSound.eKind == SoundName::Kind::One) return {kSound.szName};
    std::vector<std::string> names;
    for (int n = kSound.iFirst; n <= kSound.iLast; ++n) {
        const bool bPad = kSound.eKind == SoundName::Kind::TwoDigits && n >= 0 && n < 10;
        names.push_back(kSound.szName + std::string(bPad ? "0" : "") + std::to_string(n));
    }
    return names;
}

}  // namespace vornith
