/*
 * Turns one line of text into a change to an account. The line is split into words, the
 * lower-cased first word picks a branch, and that branch checks its word count and number range
 * before it writes, so a refused command leaves the account as it was. The returned answer tells
 * the caller which profile message to send.
 */
#include "server/CheatCommand.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "net/WireEnums.h"
#include "net/WireText.h"

namespace vornith::server {

const char* CheatCommand::HELP =
    "  gold N               set gold to N (0 to 1000000000)\n"
    "  gems N               set gems to N (0 to 1000000000)\n"
    "  level N              set the player level to N (1 to 100) with no experience\n"
    "  exp N                set the experience within the level to N\n"
    "  rating N             set the rating (trophies) to N (0 to 1000000)\n"
    "  cards SKILLTYPE N    set the cards of a skill (name or number) to N, owning it at level 1 at least\n";

namespace {

// HELP spells out the limits for gold, gems, level and rating as text, so a change here needs the
// same change there.
constexpr int32_t MAX_BALANCE = 1'000'000'000;
constexpr int32_t MAX_LEVEL = 100;
constexpr int32_t MAX_RATING = 1'000'000;
constexpr int32_t MAX_CARDS = 1'000'000;

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    // A run of spaces yields empty pieces, which are dropped: "gold  5" still gives two words.
    for (std::string_view piece : wire::Split(text, ' ')) {
        if (!piece.empty()) words.push_back(piece);
    }
    return words;
}

std::string Lower(std::string_view text) {
    std::string out;
    // A negative char is undefined behaviour for tolower, hence the unsigned char.
    for (char c : text) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

bool ParseBounded(std::string_view text, int32_t iMin, int32_t iMax, int32_t& iValue) {
    // Both ends are allowed. iValue may hold the out-of-range number when this is false.
    return wire::ParseInt(text, iValue) && iValue >= iMin && iValue <= iMax;
}

}  // namespace

std::optional<CheatCommand::Answer> CheatCommand::Apply(std::string_view strText, Account& account,
                                                        const Content& kContent, std::string& strError) {
    const std::vector<std::string_view> words = Words(strText);
    if (words.empty()) {
        strError = "empty cheat";
        return std::nullopt;
    }
    const std::string command = Lower(words[0]);
    int32_t value = 0;
    // Wants exactly iIndex + 1 words, so "gold 5 6" is refused. The count is tested first, as
    // words[iIndex] may not exist.
    const auto needValue = [&](size_t iIndex, int32_t iMin, int32_t iMax) {
        if (words.size() != iIndex + 1 || !ParseBounded(words[iIndex], iMin, iMax, value)) {
            strError =
                "\"" + command + "\" needs a number from " + std::to_string(iMin) + " to " + std::to_string(iMax);
            return false;
        }
        return true;
    };

    if (command == "gold" || command == "gems") {
        if (!needValue(1, 0, MAX_BALANCE)) return std::nullopt;
        (command == "gold" ? account.SoftCurrency : account.HardCurrency) = value;
        return Answer::PlayerData;
    }
    if (command == "level") {
        if (!needValue(1, 1, MAX_LEVEL)) return std::nullopt;
        account.PlayerLevel = value;
        // Experience counts within a level, so the old amount would be meaningless at the new one.
        account.PlayerExp = 0;
        return Answer::PlayerData;
    }
    if (command == "exp") {
        if (!needValue(1, 0, MAX_BALANCE)) return std::nullopt;
        account.PlayerExp = value;
        return Answer::PlayerData;
    }
    if (command == "rating") {
        if (!needValue(1, 0, MAX_RATING)) return std::nullopt;
        account.PlayerRating = value;
        return Answer::PlayerData;
    }
    if (command == "cards") {
        if (words.size() < 2) {
            strError = "\"cards\" needs a skill type and a number";
            return std::nullopt;
        }
        int32_t type = -1;
        if (!wire::ParseInt(words[1], type)) {
            std::string name(words[1]);
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            SkillTypes eType = SkillTypes::FIREBOLT;
            if (TryParseEnum(name, eType)) type = static_cast<int32_t>(eType);
        }
        // Numbers and names both pass this check, which must come before Skills is indexed by the
        // type.
        if (!kContent.FindSkill(type)) {
            strError = "unknown skill \"" + std::string(words[1]) + "\"";
            return std::nullopt;
        }
        if (!needValue(2, 0, MAX_CARDS)) return std::nullopt;
        SkillProgress& progress = account.Skills[type];
        // Raises an unowned skill to level 1 and leaves a higher level, say 7, alone.
        progress.Level = std::max(progress.Level, 1);
        progress.Cards = value;
        return Answer::ClassConfirm;
    }
    strError = "unknown cheat \"" + command + "\"";
    return std::nullopt;
}

}  // namespace vornith::server
