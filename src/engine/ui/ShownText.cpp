/*
 * Rebuilds the world's draw list and scans it in paint order for text items whose joined runs read
 * as the wanted words. Each match is cut down to its part on screen, and the middle of that part
 * is tried against the event system's raycast to learn whether a press there lands on the label's
 * own control. The caller's scratch list holds the items only for the length of the scan.
 */
#include "engine/ui/ShownText.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerSimulation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace vornith::engine::ui {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The runs are joined first because markup can split one phrase over several of them. Only the
// drawn side is trimmed here, so strWanted must arrive trimmed.
bool Reads(const std::vector<TextRun>& kRuns, std::string_view strWanted, std::string& kPlain) {
    kPlain.clear();
    for (const TextRun& run : kRuns) kPlain += run.text;
    return SameLetters(Trim(kPlain), strWanted);
}

// Rects that merely touch an edge count as hidden. A label at x 1900, 100 wide, on a 1920 screen
// keeps 20 pixels, so its centre is x 1910 rather than 1950.
bool VisiblePart(const UIDrawItem& kItem, Vector2 kScreen, Rect& out) {
    Rect r = kItem.rect;
    auto clip = [&r](const Rect& by) {
        const float x0 = std::max(r.x, by.x), y0 = std::max(r.y, by.y);
        const float x1 = std::min(r.x + r.width, by.x + by.width), y1 = std::min(r.y + r.height, by.y + by.height);
        r = {x0, y0, x1 - x0, y1 - y0};
        return x1 > x0 && y1 > y0;
    };
    if (kItem.clipped && !clip(kItem.clip)) return false;
    if (!clip({0, 0, kScreen.x, kScreen.y})) return false;
    out = r;
    return true;
}

bool Pressable(World& world, const GameObject& kLabel, Vector2 kPoint) {
    GameObject* receiver = PressReceiver(const_cast<GameObject*>(&kLabel));
    if (!receiver) return false;
    // Receivers are compared, not the hit objects, so a hit on the control's background still
    // counts for its label.
    if (PressReceiver(world.GetService<EventSystem>().Raycast(kPoint)) != receiver) return false;
    const RectTransform* rt = RectTransform::Of(*receiver);
    const Selectable* selectable = rt ? rt->selectable() : nullptr;
    return !selectable || selectable->IsInteractable();
}

}  // namespace

ShownText FindShownText(World& world, std::string_view strText, UIDrawList& kScratch) {
    const std::string_view wanted = Trim(strText);
    ShownText found;
    // Blank wanted text would match blank labels. This returns before the list is rebuilt, so
    // kScratch keeps its earlier items.
    if (wanted.empty()) return found;
    std::string plain;
    BuildDrawList(world, kScratch);
    const auto& canvases = world.GetService<EventSystem>().canvases();
    for (const UIDrawItem& item : kScratch.items) {
        if (item.kind != UIDrawKind::Text || !item.runs || !item.source || !Reads(*item.runs, wanted, plain)) continue;
        const RectTransform* rt = RectTransform::Of(*item.source);
        const Canvas* canvas = rt ? rt->canvas() : nullptr;
        if (!canvas && canvases.empty()) continue;
        Rect visible;
        if (!VisiblePart(item, (canvas ? canvas : canvases.front())->screenSize(), visible)) continue;
        const Vector2 centre = visible.center();
        const bool pressable = Pressable(world, *item.source, centre);
        // Matches drawn as plain, pressable, plain leave the second one as the result.
        if (found.pressable && !pressable) continue;
        found = {item.source, centre, pressable};
    }
    return found;
}

}  // namespace vornith::engine::ui
