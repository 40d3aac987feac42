/*
 * Drives the whole SDL backend: tests put events into SDL's own queue, step the world and then
 * look at Input, Platform, the world or a screenshot. A pushed event takes effect only when a
 * frame runs, so the order of push, step and check matters throughout. Other tests build sprites
 * or UI in the scene and read colours at places worked out from the layout. The window, mouse and
 * key helpers address their events to the window of the current GL context, so the backend must be
 * running.
 */
#include <SDL.h>

#include <cstring>

#include <filesystem>
#include <vector>

#include "SdlBackendFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"

using namespace vornith::engine;
using namespace vornith::test;

namespace {

// Only the event is queued; the window itself is neither minimised nor loses its focus. SDL copies
// the event, so a local one will do.
void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&e);
}

void PushMouseButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&e);
}

// The repeat field stays 0, so each call counts as a fresh press and not as a held key.
void PushKey(bool down, SDL_Keycode key) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&e);
}

// Stands 10 units off the z = 0 plane, where the checker test has its sprite.
Camera* AddCamera(World& world) {
    GameObject* object = world.scene().CreateGameObject("Main Camera");
    object->tag = "MainCamera";
    object->transform().localPosition = {0, 0, -10};
    return object->AddComponent<Camera>();
}

TEST_F(SdlBackendTest, ScreenFollowsTheWindowSize) {
    const Screen* screen = &world.GetService<Screen>();
    EXPECT_EQ(screen->width, 1280);
    EXPECT_EQ(screen->height, 720);
    Frames(2);
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 960, 540);
    // The X server confirms the new size asynchronously.
    for (int i = 0; i < 500 && screen->width != 960; ++i) {
        // Each pass steps a frame, so that the backend can take in the resize, then waits 10 ms;
        // 500 passes give the server at least 5 seconds before the checks below fail.
        Frames(1);
        SDL_Delay(10);
    }
    EXPECT_EQ(screen->width, 960);
    EXPECT_EQ(screen->height, 540);
    // One more frame, so that the screenshot shows a picture drawn wholly at the new size.
    Frames(1);
    const sdl::RgbaImage image = Screenshot();
    EXPECT_EQ(image.width, 960);
    EXPECT_EQ(image.height, 540);
}

TEST_F(SdlBackendTest, MouseKeysAndTextReachInputAndAClickPressesAButton) {
    // The app joins Input to the event system the same way.
    world.GetService<ui::EventSystem>().SetPointerSource([this] {
        ui::PointerState state;
        state.position = input->mousePosition();
        state.down = input->GetPointerDown();
        state.held = input->GetPointer();
        state.up = input->GetPointerUp();
        return state;
    });
    ui::Canvas* canvas = ui::MakeCanvas(world.scene(), "Canvas");
    ui::Button* button = ui::MakeButton(canvas->gameObject(), "Button", "Press");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Lays the canvas out now, before any frame has run, so that screenRect below already holds
    // the button's place.
    ui::Canvas::ForceUpdateCanvases(world);
    const Rect r = ui::RectTransform::Of(button->gameObject())->screenRect();
    // The middle of the button, used both as the mouse event's place and as the expected pointer
    // position. That holds only while window points and drawable pixels are the same size, as they
    // are on this display.
    const int x = static_cast<int>(r.x + r.width / 2), y = static_cast<int>(r.y + r.height / 2);

    PushMouseButton(true, x, y);
    Frames(1);
    EXPECT_TRUE(input->GetPointerDown());
    EXPECT_EQ(input->mousePosition(), Vector2(static_cast<float>(x), static_cast<float>(y)));
    PushMouseButton(false, x, y);
    // Two frames, so a click that came again in the frame after the release would be counted.
    Frames(2);
    EXPECT_FALSE(input->GetPointer());
    EXPECT_EQ(clicks, 1) << "a press and release on the button clicks it";

    PushKey(true, SDLK_ESCAPE);
    Frames(1);
    EXPECT_TRUE(input->GetKeyDown(KeyCode::Escape)) << "Escape is the back key";
    // The key release and the text are queued together, and one step must deliver both.
    PushKey(false, SDLK_ESCAPE);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // Three bytes of UTF-8 and the terminator, well within the 32 bytes of SDL's text field.
    std::strcpy(text.text.text, "h\xc3\xa9");
    SDL_PushEvent(&text);
    Frames(1);
    EXPECT_EQ(input->inputString(), "h\xc3\xa9");
    EXPECT_TRUE(input->GetKeyUp(KeyCode::Escape));
}

TEST_F(SdlBackendTest, ClosingTheWindowAsksToQuit) {
    Frames(1);
    EXPECT_FALSE(world.quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Quitting is only a request kept by the world: the frame that reads SDL_QUIT still returns
    // here.
    Frames(1);
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(SdlBackendTest, MinimiseAndFocusLossPauseAndRestoreResumes) {
    // No pause listener is set yet, so the pause goes to Platform. After SetPauseListener the
    // second half looks at what the listener heard instead.
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    Frames(1);
    EXPECT_TRUE(backend->paused());
    EXPECT_TRUE(platform->isPaused()) << "without a listener the platform hears it";
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    Frames(1);
    EXPECT_FALSE(platform->isPaused());

    std::vector<bool> heard;
    backend->SetPauseListener([&](bool paused) { heard.push_back(paused); });
    PushMouseButton(true, 10, 10);
    Frames(1);
    ASSERT_TRUE(input->GetPointer());
    // The button is still down and no release is ever pushed, so the pointer can only come up
    // through the pause itself.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(2);
    EXPECT_FALSE(input->GetPointer()) << "a press does not stay held while the game is away";
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(1);
    // One true and one false, although two frames ran while paused: the listener hears changes,
    // not the state of each frame.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(SdlBackendTest, UnknownSpriteDrawsAMagentaCheckerAndLogsOnce) {
    int warnings = 0;
    // Counts only warnings that name this sprite, so other log output cannot disturb the result.
    // The five frames below draw it repeatedly, yet one warning is allowed.
    const int listener = AddLogListener([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Warning && text.find("no/such/sprite") != std::string_view::npos) ++warnings;
    });
    Camera* camera = AddCamera(world);
    GameObject* object = world.scene().CreateGameObject("Marker");
    object->AddComponent<SpriteRenderer>("no/such/sprite")->size = {4, 4};
    Frames(5);
    // The listener holds a reference to the local count, so it must go before the test returns.
    RemoveLogListener(listener);
    EXPECT_EQ(warnings, 1);
    const sdl::RgbaImage image = Screenshot();
    // The sprite sits at the origin, so its screen point is the middle of the searched square of
    // 120 x 120 = 14400 pixels. More than 1000 must be magenta, with loose limits that allow for
    // blended edges.
    const Vector3 c = camera->WorldToScreenPoint({0, 0, 0});
    const int magenta = Count(image, static_cast<int>(c.x) - 60, static_cast<int>(c.y) - 60, static_cast<int>(c.x) + 60,
                              static_cast<int>(c.y) + 60, [](Pixel p) { return p.r > 180 && p.g < 80 && p.b > 180; });
    EXPECT_GT(magenta, 1000);
}

TEST_F(SdlBackendTest, ScreenshotNeedsAFrameAndAWritablePlace) {
    EXPECT_FALSE(backend->SaveScreenshot((folder.path() / "early.png").string())) << "nothing drawn yet";
    Frames(1);
    // Saving does not create folders, so a missing one makes it fail.
    const std::filesystem::path missing = folder.path() / "no-such-folder" / "shot.png";
    EXPECT_FALSE(backend->SaveScreenshot(missing.string()));
    EXPECT_FALSE(std::filesystem::exists(missing));
    const std::filesystem::path good = folder.path() / "shot.png";
    EXPECT_TRUE(backend->SaveScreenshot(good.string()));
    EXPECT_TRUE(std::filesystem::exists(good));
    // A finished save must leave nothing behind under the .partial name.
    EXPECT_FALSE(std::filesystem::exists(good.string() + ".partial"));
}

TEST_F(SdlBackendTest, WithoutACameraTheSceneClearsAndTheUiStillDraws) {
    ui::Canvas* canvas = ui::MakeCanvas(world.scene(), "Canvas");
    ui::Image* block = ui::MakeImage(canvas->gameObject(), "Block", Color::FromHex("#ff0000"));
    // Anchored at the top left, in canvas units. The canvas is 1920 units wide and the window 1280
    // pixels, so 192 x 108 units become 128 x 72 pixels: (50, 30) is inside the block and (640,
    // 400) shows the background.
    ui::RectTransform::Of(block->gameObject())->Place({0, 1}, {0, 0}, {192, 108});
    Frames(2);
    const sdl::RgbaImage image = Screenshot();
    EXPECT_TRUE(Near(At(image, 50, 30), Color::FromHex("#ff0000"), 4));
    EXPECT_TRUE(Near(At(image, 640, 400), Color::FromHex("#10141c"), 4));
}

TEST_F(SdlBackendTest, AMaskCutsOnlyWhatItHolds) {
    ui::Canvas* canvas = ui::MakeCanvas(world.scene(), "Canvas");
    ui::Image* viewport = ui::MakeImage(canvas->gameObject(), "Viewport", Color::clear());
    ui::RectTransform::Of(viewport->gameObject())->Place({0, 1}, {0, 0}, {600, 300});
    viewport->gameObject().AddComponent<ui::RectMask2D>();
    ui::Image* held = ui::MakeImage(viewport->gameObject(), "Held", Color::FromHex("#ff0000"));
    // 900 units wide in a mask of 600, so the part from 600 to 900 has to vanish.
    ui::RectTransform::Of(held->gameObject())->Place({0, 1}, {0, 0}, {900, 300});
    ui::Image* after = ui::MakeImage(canvas->gameObject(), "After", Color::FromHex("#00ff00"));
    // A child of the canvas, not of the viewport, and 450 units down, wholly outside the mask's
    // rectangle. Were the clipping still on after the masked part, this block would not show at
    // all.
    ui::RectTransform::Of(after->gameObject())->Place({0, 1}, {0, -450}, {900, 150});
    Frames(2);
    const sdl::RgbaImage image = Screenshot();
    // From canvas units to pixels: 1280 / 1920 is 2/3, so (750, 150) is read at (500, 100).
    const float unit = static_cast<float>(image.width) / 1920.0f;
    const auto at = [&](float x, float y) { return At(image, static_cast<int>(x * unit), static_cast<int>(y * unit)); };
    EXPECT_TRUE(Near(at(300, 150), Color::FromHex("#ff0000"), 4)) << "inside the mask";
    EXPECT_TRUE(Near(at(750, 150), Color::FromHex("#10141c"), 4)) << "past the mask's edge";
    EXPECT_TRUE(Near(at(750, 525), Color::FromHex("#00ff00"), 4)) << "drawn after the masked part, and not cut";
}

}  // namespace
