/*
 * Turns a number into a row of switched-on objects: the first n are made active and the rest
 * inactive, so a count beyond the row fills it and zero or less leaves it dark. Empty handles are
 * skipped, so a half-wired counter still works.
 */
#include "ui/UIScoreCounter.h"

namespace vornith {

namespace {

// An object that is gone counts as not shown.
bool Shown(const engine::Handle<engine::GameObject>& kObject) {
    const engine::GameObject* object = kObject.Get();
    return object && object->activeSelf();
}

}  // namespace

void UIScoreCounter::Init(int iPointsToWin) {
    for (int i = 0; i < PIP_COUNT; ++i)
        if (engine::GameObject* frame = Frames[static_cast<size_t>(i)].Get()) frame->SetActive(i < iPointsToWin);
}

void UIScoreCounter::Setup(int iValue) {
    for (int i = 0; i < PIP_COUNT; ++i)
        if (engine::GameObject* pip = Pips[static_cast<size_t>(i)].Get()) pip->SetActive(i < iValue);
}

void UIScoreCounter::Reset() { Setup(0); }

bool UIScoreCounter::IsFrameShown(int iIndex) const {
    return iIndex >= 0 && iIndex < PIP_COUNT && Shown(Frames[static_cast<size_t>(iIndex)]);
}

bool UIScoreCounter::IsPipLit(int iIndex) const {
    return iIndex >= 0 && iIndex < PIP_COUNT && Shown(Pips[static_cast<size_t>(iIndex)]);
}

}  // namespace vornith
