/*
 * Feeds hand-made SDL events straight to the input translator, with no window and no event queue,
 * and checks the InputEvent that comes out. Translate returns true when the event means something
 * to the game and has been written to out, and false when it is dropped. The translator remembers
 * which finger leads from one call to the next, so the order of the touch events within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "engine/backends/sdl/SdlInput.h"

using namespace vornith::engine;
using namespace vornith::engine::sdl;

namespace {

// SDL_Event is a union, so the values must go into the member that belongs to the type: motion for
// moves, button for the rest. A move ignores the button argument.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// x and y are fractions of the window from 0 to 1, as SDL reports touches, not pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    // Density 2 and a drawable of 2560 x 1440 stand for a window of 1280 x 720 points. Mouse
    // positions are scaled by the density, finger positions by the drawable size.
    bool Translate(const SDL_Event& e) { return translator.Translate(e, 2.0f, {2560, 1440}, out); }
    SdlInputTranslator translator;
    // Kept between calls, so after a false result it may still hold an earlier event; read it only
    // after true.
    InputEvent out;
};

TEST_F(SdlInputTest, MouseButtonsBecomePointerEventsInDrawablePixels) {
    ASSERT_TRUE(Translate(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50)));
    EXPECT_EQ(out.kind, InputEvent::Kind::PointerDown);
    EXPECT_EQ(out.button, 0);
    EXPECT_EQ(out.position, Vector2(200, 100)) << "window points times the pixel density";
    ASSERT_TRUE(Translate(Mouse(SDL_MOUSEMOTION, 110, 60)));
    EXPECT_EQ(out.kind, InputEvent::Kind::PointerMove);
    ASSERT_TRUE(Translate(Mouse(SDL_MOUSEBUTTONUP, 110, 60, SDL_BUTTON_RIGHT)));
    EXPECT_EQ(out.kind, InputEvent::Kind::PointerUp);
    // Buttons are renumbered: left is 0 and right is 1, where SDL has 1 and 3. The X1 button below
    // has no number and is dropped.
    EXPECT_EQ(out.button, 1);
    EXPECT_FALSE(Translate(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_X1)));
}

TEST_F(SdlInputTest, TouchIsTheSamePointerAndItsMouseCopiesAreIgnored) {
    ASSERT_TRUE(Translate(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f)));
    EXPECT_EQ(out.kind, InputEvent::Kind::PointerDown);
    // 0.5 * 2560 = 1280 and 0.25 * 1440 = 360.
    EXPECT_EQ(out.position, Vector2(1280, 360));
    // SDL also makes mouse events out of touches and marks them with SDL_TOUCH_MOUSEID. Were they
    // let through, one tap would press twice.
    EXPECT_FALSE(Translate(Mouse(SDL_MOUSEBUTTONDOWN, 640, 180, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(Translate(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f))) << "a second finger is not a second pointer";
    EXPECT_FALSE(Translate(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f)));
    ASSERT_TRUE(Translate(Finger(SDL_FINGERMOTION, 7, 0.6f, 0.25f)));
    EXPECT_EQ(out.kind, InputEvent::Kind::PointerMove);
    ASSERT_TRUE(Translate(Finger(SDL_FINGERUP, 7, 0.6f, 0.25f)));
    EXPECT_EQ(out.kind, InputEvent::Kind::PointerUp);
    EXPECT_TRUE(Translate(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f))) << "after the lift the next finger leads";
    // Ends the press without a finger-up event, at the finger's last place: 0.1 * 2560 = 256 and
    // 0.1 * 1440 = 144. The second call finds no leading finger and reports nothing.
    EXPECT_TRUE(translator.ReleaseFinger(out));
    EXPECT_EQ(out.kind, InputEvent::Kind::PointerUp);
    EXPECT_EQ(out.position, Vector2(256, 144));
    EXPECT_FALSE(translator.ReleaseFinger(out));
}

TEST_F(SdlInputTest, KeysByCodeWithoutRepeatsAndText) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_TRUE(Translate(key));
    EXPECT_EQ(out.kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(out.key, KeyCode::Escape);
    // SDL sends further key-down events with repeat set while a key is held.
    key.key.repeat = 1;
    EXPECT_FALSE(Translate(key)) << "a held key presses once";
    // Several SDL keys may share one code: SDLK_AC_BACK, the back key, gives Escape just as
    // SDLK_ESCAPE does. A key with no counterpart gives None.
    const std::pair<SDL_Keycode, KeyCode> table[] = {{SDLK_a, KeyCode::A},
                                                     {SDLK_z, KeyCode::Z},
                                                     {SDLK_0, KeyCode::Alpha0},
                                                     {SDLK_F12, KeyCode::F12},
                                                     {SDLK_KP_5, KeyCode::Keypad5},
                                                     {SDLK_RETURN, KeyCode::Return},
                                                     {SDLK_BACKSPACE, KeyCode::Backspace},
                                                     {SDLK_AC_BACK, KeyCode::Escape},
                                                     {SDLK_LSHIFT, KeyCode::LeftShift}};
    for (const auto& [sdlKey, code] : table) EXPECT_EQ(KeyFromSdl(sdlKey), code) << SDL_GetKeyName(sdlKey);
    EXPECT_EQ(KeyFromSdl(SDLK_VOLUMEUP), KeyCode::None);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // One character in two bytes of UTF-8, which must come through unchanged.
    std::strcpy(text.text.text, "\xc3\xa9");
    ASSERT_TRUE(Translate(text));
    EXPECT_EQ(out.kind, InputEvent::Kind::Text);
    EXPECT_STREQ(out.text, "\xc3\xa9");
}

TEST_F(SdlInputTest, WheelScrolls) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    // A flipped wheel reports the opposite sign, so -2 is turned round to 2.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    ASSERT_TRUE(Translate(wheel));
    EXPECT_EQ(out.kind, InputEvent::Kind::Scroll);
    EXPECT_EQ(out.position, Vector2(0, 2));
}

}  // namespace
