// The screen description check: a whole headless client, logged in on the real server, shows every registered
// screen and every built popup in turn at two window sizes and proves, for each, that the widgets its code and tests
// reach by path are there and on the canvas, that every text shown lies on the canvas and fits its box, and that no
// two shown texts cover each other. A screen or popup an area adds is checked without this file changing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "InProcessGame.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetPath.h"
#include "ui/ScreenTour.h"
#include "ui/WidgetRefs.h"

namespace vornith::sessiontest {
namespace {

namespace ui = engine::ui;

// Layout rounding: a box may miss by this many canvas units.
constexpr float SLACK = 1.0f;
// Long enough for every opening animation to end.
constexpr float SETTLE_SECONDS = 0.6f;

struct WindowSize {
    int iWidth;
    int iHeight;
};

bool Inside(const engine::Rect& kInner, const engine::Rect& kOuter) {
    return kInner.x >= kOuter.x - SLACK && kInner.y >= kOuter.y - SLACK &&
           kInner.x + kInner.width <= kOuter.x + kOuter.width + SLACK &&
           kInner.y + kInner.height <= kOuter.y + kOuter.height + SLACK;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    const float fWidth = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float fHeight = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return fWidth > SLACK && fHeight > SLACK;
}

std::string Describe(const engine::Rect& kRect) {
    std::ostringstream out;
    out << "(" << kRect.x << ", " << kRect.y << ") " << kRect.width << "x" << kRect.height;
    return out.str();
}

// Path below the screen's root, as WidgetRefs spells it.
std::string PathBelow(const engine::GameObject& kRoot, const engine::GameObject& kObject) {
    const std::string root = ui::PathOf(kRoot);
    const std::string path = ui::PathOf(kObject);
    return path.size() > root.size() ? path.substr(root.size() + 1) : path;
}

// What is wrong with one shown screen, each line naming the screen and the paths.
std::vector<std::string> CheckScreen(const engine::GameObject& kRoot) {
    std::vector<std::string> faults;
    const std::string& name = kRoot.name();
    const ui::RectTransform* rootRect = ui::RectTransform::Of(kRoot);
    const ui::Canvas* canvas = rootRect ? rootRect->canvas() : nullptr;
    if (!canvas) return {name + ": not on a canvas"};
    const engine::Rect board = canvas->RootFrame().CanvasRect();

    if (const auto* refs = kRoot.GetComponent<WidgetRefs>()) {
        for (const std::string& path : refs->Paths) {
            const engine::GameObject* widget = kRoot.Find(path);
            const ui::RectTransform* rect = widget ? ui::RectTransform::Of(*widget) : nullptr;
            if (!rect) {
                faults.push_back(name + ": " + path + " is missing");
                continue;
            }
            const engine::Rect box = rect->canvasRect();
            if (box.width <= 0 || box.height <= 0)
                faults.push_back(name + ": " + path + " has no size " + Describe(box));
            else if (!Inside(box, board))
                faults.push_back(name + ": " + path + " leaves the canvas " + Describe(box));
        }
    }

    std::vector<ui::Text*> texts;
    kRoot.GetComponentsInChildren(texts);
    std::erase_if(texts, [](const ui::Text* text) { return !text->enabled() || text->plainText().empty(); });
    std::vector<engine::Rect> boxes;
    for (const ui::Text* text : texts) {
        const engine::Rect box = ui::RectTransform::Of(text->gameObject())->canvasRect();
        boxes.push_back(box);
        const std::string path = PathBelow(kRoot, text->gameObject());
        if (!Inside(box, board)) faults.push_back(name + ": text " + path + " leaves the canvas " + Describe(box));
        // The renderer shrinks a best-fit text until it fits.
        if (text->bestFit) continue;
        const engine::Rect local = ui::RectTransform::Of(text->gameObject())->rect();
        const engine::Vector2 need = text->PreferredSize(text->wrap ? local.width : 0);
        if (need.x > local.width + SLACK || need.y > local.height + SLACK) {
            std::ostringstream out;
            out << name << ": text " << path << " \"" << text->plainText() << "\" needs " << need.x << "x" << need.y
                << " in a box of " << local.width << "x" << local.height;
            faults.push_back(out.str());
        }
    }
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (Overlap(boxes[i], boxes[j]))
                faults.push_back(name + ": texts " + PathBelow(kRoot, texts[i]->gameObject()) + " and " +
                                 PathBelow(kRoot, texts[j]->gameObject()) + " overlap");
    return faults;
}

class ScreenDescriptionTest : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        m_pServer = std::make_unique<InProcessServer>("screens");
        m_pClient = std::make_unique<HeadlessClient>(m_pServer->Root() / "client", "Checker", m_pServer->Port(), true);
        ASSERT_TRUE(StepAllUntil({m_pClient.get()}, [&] { return m_pClient->LoggedIn(); }));
        // The show-menu sequence runs the frame after the profile arrives.
        StepSeconds(0.2f);
    }

    void StepSeconds(float fSeconds) {
        const float fEnd = m_pClient->World().time().time + fSeconds;
        while (m_pClient->World().time().time < fEnd) m_pClient->Step();
    }

    std::unique_ptr<InProcessServer> m_pServer;
    std::unique_ptr<HeadlessClient> m_pClient;
};

TEST_P(ScreenDescriptionTest, EveryScreenAndPopupKeepsItsWidgetsAndTextsOnTheCanvasAndApart) {
    engine::Screen& screen = m_pClient->World().GetService<engine::Screen>();
    screen.width = GetParam().iWidth;
    screen.height = GetParam().iHeight;
    ScreenTour tour(m_pClient->Manager().Screens());
    ASSERT_GT(tour.Count(), 0u);
    std::vector<std::string> faults;
    for (size_t i = 0; i < tour.Count(); ++i) {
        engine::GameObject* root = tour.Show(i);
        if (!root) {
            faults.push_back(tour.Name(i) + ": went away");
            continue;
        }
        StepSeconds(SETTLE_SECONDS);
        ui::Canvas::ForceUpdateCanvases(m_pClient->World());
        if (!root->activeInHierarchy()) {
            faults.push_back(tour.Name(i) + ": does not stay shown");
            continue;
        }
        const std::vector<std::string> found = CheckScreen(*root);
        faults.insert(faults.end(), found.begin(), found.end());
    }
    std::string report;
    for (const std::string& fault : faults) report += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << "at " << GetParam().iWidth << "x" << GetParam().iHeight << ":" << report;
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenDescriptionTest,
                         ::testing::Values(WindowSize{1920, 1080}, WindowSize{1280, 720}), [](const auto& kInfo) {
                             return std::to_string(kInfo.param.iWidth) + "x" + std::to_string(kInfo.param.iHeight);
                         });

}  // namespace
}  // namespace vornith::sessiontest
