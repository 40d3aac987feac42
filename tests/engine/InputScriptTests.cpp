/*
 * Checks the text format of input scripts and then plays scripts against a small menu. Parse turns
 * lines into InputStep values or reports one error with file and line. MenuScene wires the
 * engine's Input into the UI's EventSystem, and InputScriptPlayer feeds the steps in as the world
 * is stepped, so a scripted click takes the same path as a real one. A run ends as Finished or
 * Failed, and both ask the world to quit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputScriptPlayer.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIBuilder.h"

namespace vornith::engine {
namespace {

using Kind = InputStep::Kind;

TEST(InputScriptParse, ReadsEveryStep) {
    InputScript script;
    ASSERT_TRUE(
        script.Parse("# a comment\n"
                     "\n"
                     "wait 1.5\r\n"
                     "click 960 540  # the middle\n"
                     "rclick 10 20\n"
                     "click-text \"Choose a mode\"\n"
                     "click-text OK 3\n"
                     "wait-text \"Match Started!\" 30\n"
                     "key w 1.1\n"
                     "key \"left shift\"\n"
                     "tap backspace 12\n"
                     "type level 4\n"
                     "shot after-login_1\n",
                     "flow.txt"))
        << script.error();
    const std::vector<InputStep>& s = script.steps();
    ASSERT_EQ(s.size(), 11u);
    EXPECT_EQ(s[0].kind, Kind::Wait);
    EXPECT_FLOAT_EQ(s[0].seconds, 1.5f);
    EXPECT_EQ(s[0].source, "flow.txt:3: wait 1.5");
    EXPECT_EQ(s[1].kind, Kind::Click);
    EXPECT_EQ(s[1].point, (Vector2{960, 540}));
    // "click" and "rclick" share one step kind and differ in the button number, 0 or 1.
    EXPECT_EQ(s[1].button, 0);
    EXPECT_EQ(s[2].button, 1);
    EXPECT_EQ(s[3].kind, Kind::ClickText);
    EXPECT_EQ(s[3].text, "Choose a mode");
    // Leaving out the seconds gives the default wait; the OK step after it sets its own.
    EXPECT_FLOAT_EQ(s[3].seconds, InputScript::DEFAULT_CLICK_WAIT);
    EXPECT_FLOAT_EQ(s[4].seconds, 3);
    EXPECT_EQ(s[5].kind, Kind::WaitText);
    EXPECT_EQ(s[5].text, "Match Started!");
    EXPECT_EQ(s[6].key, KeyCode::W);
    EXPECT_FLOAT_EQ(s[6].seconds, 1.1f);
    EXPECT_EQ(s[7].key, KeyCode::LeftShift);
    EXPECT_EQ(s[8].kind, Kind::Tap);
    EXPECT_EQ(s[8].count, 12);
    // Unquoted words after "type" are joined into one text.
    EXPECT_EQ(s[9].text, "level 4");
    EXPECT_EQ(s[10].text, "after-login_1");
}

TEST(InputScriptParse, NamesTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The expected texts are fragments searched for in the message, so most cases leave out the
    // "s:1:" prefix. Numbers have to be complete and in range: "2s" fails for its trailing letter,
    // "nan" and 1e9 for their value. Picture names become part of a file path, so dots and slashes
    // that would lead to another folder are refused.
    const Case cases[] = {
        {"jump 3", "s:1: no step is called \"jump\""},
        {"wait", "s:1: expected wait SECONDS"},
        {"wait 1 2", "s:1: expected wait SECONDS"},
        {"wait -1", "SECONDS from 0 to 3600"},
        {"wait 1e9", "SECONDS from 0 to 3600"},
        {"wait nan", "SECONDS from 0 to 3600"},
        {"wait 2s", "SECONDS from 0 to 3600"},
        {"click 1", "expected click X Y"},
        {"click 1 y", "X and Y numbers"},
        {"click-text \"Play", "a quote is not closed"},
        {"click-text \"\"", "the text to look for is empty"},
        {"wait-text Play", "expected wait-text \"TEXT\" SECONDS"},
        {"key hyper", "no key is named \"hyper\""},
        {"tap a 0", "COUNT a whole number from 1 to 200"},
        {"tap a 1.5", "COUNT a whole number from 1 to 200"},
        {"tap a 201", "COUNT a whole number from 1 to 200"},
        {"shot ../up", "a picture's name is 1 to 64 letters"},
        {"shot a/b", "a picture's name is 1 to 64 letters"},
        {"wait 1\n\nclick 1", "s:3: expected click X Y"},
        {"type a b c d e f g h", "s:1: too many words"},
    };
    for (const Case& c : cases) {
        InputScript script;
        EXPECT_FALSE(script.Parse(c.text, "s")) << c.text;
        EXPECT_NE(script.error().find(c.error), std::string::npos) << c.text << " -> " << script.error();
        // A failed parse leaves no steps behind, so a caller cannot run half a script by mistake.
        EXPECT_TRUE(script.steps().empty()) << c.text;
    }
}

TEST(InputScriptParse, KeepsEarlierFilesWhenALaterOneFails) {
    InputScript script;
    ASSERT_TRUE(script.Parse("wait 1\nwait 2", "a"));
    // The first line of this file is valid, but the file is taken as a whole or not at all: "wait
    // 3" is dropped with the bad line, and the two steps from "a" remain.
    EXPECT_FALSE(script.Parse("wait 3\nwait x", "b"));
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(script.error().rfind("b:2: ", 0), 0u) << script.error();
    EXPECT_EQ(script.steps().size(), 2u);
}

TEST(InputScriptParse, RefusesTextBeyondItsBounds) {
    InputScript script;
    // Nothing but spaces, so the size alone is the reason for refusal.
    EXPECT_FALSE(script.Parse(std::string(InputScript::MAX_BYTES + 1, ' ')));
    EXPECT_FALSE(script.Parse("wait " + std::string(InputScript::MAX_LINE, '1')));
    EXPECT_NE(script.error().find("longer than"), std::string::npos);
    std::string many;
    // The loop includes its upper bound, so it writes one step more than allowed.
    for (size_t i = 0; i <= InputScript::MAX_STEPS; ++i) many += "wait 0\n";
    EXPECT_FALSE(script.Parse(many));
    EXPECT_NE(script.error().find("more than"), std::string::npos);
}

// A menu on a 1920x1080 window (reference units are pixels there), the engine's input feeding the UI as the app
// wires it, and the script's pictures recorded instead of written.
struct MenuScene {
    // The services are members with initialisers, so they exist before this body runs. The lambdas
    // below capture this, so the scene has to stay at one address while its world is in use.
    MenuScene() {
        screen.width = 1920;
        screen.height = 1080;
        world.time().UseManualClock(1.0f / 60.0f);
        canvas = ui::MakeCanvas(world.scene(), "Canvas");
        // The UI asks for the pointer through this function, so whatever the script does to Input
        // reaches the buttons without any direct link between the two.
        events.SetPointerSource([this] {
            ui::PointerState state;
            state.position = input.mousePosition();
            state.down = input.GetPointerDown();
            state.held = input.GetPointer();
            state.up = input.GetPointerUp();
            return state;
        });
        play = ui::MakeButton(canvas->gameObject(), "Menu", "Play");
        ui::RectTransform::Of(play->gameObject())->Place({0, 0}, {800, 100}, {320, 80});
        play->onClick.AddListener([this] { ++clicks; });
    }

    // A parse error fails the test but does not end it, as EXPECT_TRUE carries on. Without
    // bPictures the writer stays an empty function.
    ui::InputScriptPlayer& Start(const std::string& strText, bool bPictures = false) {
        InputScript script;
        EXPECT_TRUE(script.Parse(strText, "t")) << script.error();
        ui::InputScriptPlayer::PictureWriter writer;
        if (bPictures)
            writer = [this](const std::string& strPath) {
                pictures.push_back(strPath);
                // Reports success, as if the picture had been written.
                return true;
            };
        return world.AddService<ui::InputScriptPlayer>(world, script.steps(), writer, bPictures ? "pics" : "");
    }

    // Frames until the script ends, or a minute of them.
    void RunOut(ui::InputScriptPlayer& player) {
        // At 60 steps a second 3600 steps are one minute. A script that does not end leaves the
        // state at Running, which the tests that check the state then report.
        for (int i = 0; i < 3600 && player.state() == ui::InputScriptPlayer::State::Running; ++i) world.Step();
    }

    World world;
    Screen& screen = world.AddService<Screen>();
    // As the app installs them: the input's frame first, then the UI that reads it.
    Input& input = world.AddService<Input>(world);
    ui::EventSystem& events = world.AddService<ui::EventSystem>(world);
    ui::Canvas* canvas = nullptr;
    ui::Button* play = nullptr;
    int clicks = 0;
    std::vector<std::string> pictures;
};

class InputScriptPlay : public ::testing::Test, public MenuScene {};

TEST_F(InputScriptPlay, ClicksAButtonByItsWordThroughTheInput) {
    // The label reads "Play": the search ignores letter case and the spaces around the text.
    ui::InputScriptPlayer& player = Start("click-text \"  play \" 1\nwait 0.1");
    RunOut(player);
    EXPECT_EQ(player.state(), ui::InputScriptPlayer::State::Finished) << player.failure();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(InputScriptPlay, ClicksAtReferencePointsWithYDown) {
    // The button spans x 800..1120 and, counted from the top, y 900..980; from the bottom it would be 100..180.
    ui::InputScriptPlayer& player = Start("click 900 940\nclick 900 140\nwait 0.1");
    RunOut(player);
    // One of the two points is on the button: 940 lies between 900 and 980, while 140 is far above
    // it.
    EXPECT_EQ(clicks, 1);
}

TEST(InputScriptPlayFailure, NamesTheStepWhenTheLabelCannotBePressed) {
    struct Case {
        const char* name;
        // Changes the menu after it is built and before the script starts.
        std::function<void(MenuScene&)> arrange;
        const char* script;
        const char* why;
    };
    const Case cases[] = {
        {"absent", [](MenuScene&) {}, "wait 0.1\nclick-text Quit 0.5",
         "t:2: click-text Quit 0.5: no label reading \"Quit\" was shown within 0.5 s"},
        {"disabled", [](MenuScene& t) { t.play->interactable = false; }, "click-text Play 0.5",
         "is shown but nothing pressable is under it"},
        {"covered",
         [](MenuScene& t) {
             // Made after the button, so it lies on top of it. It is half transparent and the
             // label still counts as shown, but the image takes the pointer over the whole canvas.
             ui::RectTransform::Of(ui::MakeImage(t.canvas->gameObject(), "Cover", Color(0, 0, 0, 0.5f))->gameObject())
                 ->Stretch();
         },
         "click-text Play 0.5", "is shown but nothing pressable is under it"},
        {"switched off", [](MenuScene& t) { t.play->gameObject().SetActive(false); }, "wait-text Play 0.5",
         "no label reading \"Play\" was shown"},
    };
    for (const Case& c : cases) {
        // Each case needs a scene of its own, because the player and the quit request of the
        // previous run would still be there.
        MenuScene t;
        c.arrange(t);
        ui::InputScriptPlayer& player = t.Start(c.script);
        t.RunOut(player);
        EXPECT_EQ(player.state(), ui::InputScriptPlayer::State::Failed) << c.name;
        EXPECT_NE(player.failure().find(c.why), std::string::npos) << c.name << ": " << player.failure();
        EXPECT_EQ(t.clicks, 0) << c.name;
        EXPECT_TRUE(t.world.quitRequested()) << c.name;
    }
}

TEST_F(InputScriptPlay, HoldsAKeyForItsTime) {
    ui::InputScriptPlayer& player = Start("key w 0.5\nwait 0.2");
    int held = 0;
    // The script needs about 0.7 s, or 42 frames, so 120 is a generous limit.
    for (int i = 0; i < 120 && player.state() == ui::InputScriptPlayer::State::Running; ++i) {
        world.Step();
        if (input.GetKey(KeyCode::W)) ++held;
    }
    EXPECT_EQ(player.state(), ui::InputScriptPlayer::State::Finished);
    // Half a second at 60 frames a second is 30 frames; 2 are allowed for where press and release
    // fall. The wait after the key step gives the release time to show.
    EXPECT_NEAR(held, 30, 2);
    EXPECT_FALSE(input.GetKey(KeyCode::W));
}

TEST_F(InputScriptPlay, PicturesEachScreenOnceItSettlesBeforeTheNextStep) {
    ui::Image* popup = ui::MakeImage(canvas->gameObject(), "Popup", Color::white());
    ui::RectTransform::Of(popup->gameObject())->Stretch();
    popup->gameObject().SetActive(false);
    // Pictures are on for this run, and the click step has no time given, so it uses the default
    // wait.
    ui::InputScriptPlayer& player = Start("wait 0.1\nshot start\nclick-text Play", true);
    // Added next to the counting listener from the scene, so one click both counts and opens the
    // popup. Adding it after Start is in time, as the script moves on when the world is stepped.
    play->onClick.AddListener([popup] { popup->gameObject().SetActive(true); });
    RunOut(player);
    EXPECT_EQ(clicks, 1);
    // The menu when it first settled, the shot (held until then), then the popup the click opened, which the script's
    // end waited for.
    EXPECT_EQ(pictures, (std::vector<std::string>{"pics/01-Menu.png", "pics/02-start.png", "pics/03-Popup.png"}));
}

}  // namespace
}  // namespace vornith::engine
