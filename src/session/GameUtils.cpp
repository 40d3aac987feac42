#include "session/GameUtils.h"

#include <string_view>

#include "data/DurationText.h"
#include "engine/core/Scene.h"
#include "engine/ui/Animation.h"

namespace vornith {

namespace {

// Digits, letters and ! ? : ; ( ) -. Every other byte, the blank and each byte of a multi-byte character
// included, is one the blank rule may remove.
bool IsKept(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '!' || c == '?' ||
           c == ':' || c == ';' || c == '(' || c == ')' || c == '-';
}

// Removes every run of one or more other characters that ends in a blank. Within one maximal run of
// other characters that is everything up to and including its last blank, unless that blank opens the run.
// One pass, so any length takes linear time.
std::string RemoveBlankRuns(std::string_view strText) {
    std::string out;
    out.reserve(strText.size());
    size_t at = 0;
    while (at < strText.size()) {
        if (IsKept(static_cast<unsigned char>(strText[at]))) {
            out.push_back(strText[at++]);
            continue;
        }
        size_t end = at;
        size_t lastBlank = std::string_view::npos;
        for (; end < strText.size() && !IsKept(static_cast<unsigned char>(strText[end])); ++end) {
            if (strText[end] == ' ') lastBlank = end;
        }
        const size_t keepFrom = (lastBlank != std::string_view::npos && lastBlank > at) ? lastBlank + 1 : at;
        out.append(strText.substr(keepFrom, end - keepFrom));
        at = end;
    }
    return out;
}

// Removes every occurrence of strPiece, left to right, as repeated find-and-erase would, in one pass.
void RemoveAll(std::string& strText, std::string_view strPiece) {
    const std::string_view text(strText);
    if (text.find(strPiece) == std::string_view::npos) return;
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    for (size_t found = text.find(strPiece); found != std::string_view::npos; found = text.find(strPiece, at)) {
        out.append(text.substr(at, found - at));
        at = found + strPiece.size();
    }
    out.append(text.substr(at));
    strText = std::move(out);
}

}  // namespace

std::string GameUtils::RemoveInvalidChars(const std::string& str, bool bChat, const std::string& strDefault) {
    std::string text = RemoveBlankRuns(str);
    if (!bChat) {
        for (const std::string_view piece : {")", "(", ":", ";", "*", "?", "!"}) RemoveAll(text, piece);
    }
    for (const std::string_view piece : {"^", "%", "+", "&", "=",        "}", "{", "[", "]",      "<",
                                         ">", "|", "_", "$", "\xC2\xA3", "/", "'", "*", "\"\\\"", "\"\""}) {
        RemoveAll(text, piece);
    }
    if (text.empty()) return RemoveBlankRuns(strDefault);
    return text;
}

std::string GameUtils::GetTimeStringFromSeconds(int64_t iSeconds) { return DurationText::Format(iSeconds); }

std::string GameUtils::GetTimeStringFromSecondsWithDays(int64_t iSeconds) {
    return DurationText::FormatWithDays(iSeconds);
}

engine::GameObject* GameUtils::ActivateChild(engine::GameObject* pTransform, std::string_view strChildName) {
    DeactivateChildren(pTransform);
    if (!pTransform) return nullptr;
    engine::GameObject* child = pTransform->Find(strChildName);
    if (child) child->SetActive(true);
    return child;
}

void GameUtils::DeactivateChildren(engine::GameObject* pTransform) {
    if (!pTransform) return;
    for (engine::GameObject* child : pTransform->children()) child->SetActive(false);
}

void GameUtils::DestroyChildren(engine::GameObject* pTransform, bool bImmediate) {
    if (!pTransform) return;
    // A copy: an immediate destroy takes the child out of the list being walked.
    const std::vector<engine::GameObject*> children = pTransform->children();
    engine::Scene& scene = pTransform->scene();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (bImmediate)
            scene.DestroyImmediate(*it);
        else
            scene.Destroy(*it);
    }
}

engine::GameObject* GameUtils::FindChildRecursive(engine::GameObject* pNode, std::string_view strChildName) {
    if (!pNode) return nullptr;
    // Depth first with a stack, children pushed last first so they are visited in order.
    std::vector<engine::GameObject*> pending{pNode};
    while (!pending.empty()) {
        engine::GameObject* node = pending.back();
        pending.pop_back();
        if (engine::GameObject* found = node->Find(strChildName)) return found;
        const auto& children = node->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
    }
    return nullptr;
}

void GameUtils::Reset(engine::ui::Animation* pAnim) {
    if (!pAnim || !pAnim->defaultClip()) return;
    pAnim->Sample(pAnim->defaultClip()->name, 0.0f);
}

}  // namespace vornith
