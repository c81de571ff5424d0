// What a game gets from the SDL host besides pictures: events pushed into
// SDL's queue come out translated, mouse positions in the picture's pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>

#include "hosts/sdl2/kelvo_sdl.h"

namespace {

// A game that needs no SDL header still names the keys, buttons and axes
// SDL reports: the host's names are SDL's values.
TEST(SdlGameNamesTest, AreSdlsOwnValues) {
  // Both sides are held as int32_t, so SDL's separate enums for keys, modifiers, buttons and axes
  // fit one table. Letters and digits need no name from the host, since SDL's key code for them is
  // the character itself.
  const struct {
    int32_t ours;
    int32_t sdls;
  } names[] = {
      {KELVO_SDL_KEY_LEFT, SDLK_LEFT},       {KELVO_SDL_KEY_RIGHT, SDLK_RIGHT},
      {KELVO_SDL_KEY_ARROW_UP, SDLK_UP},     {KELVO_SDL_KEY_ARROW_DOWN, SDLK_DOWN},
      {KELVO_SDL_KEY_F1, SDLK_F1},           {KELVO_SDL_KEY_F10, SDLK_F10},
      {KELVO_SDL_KEY_F12, SDLK_F12},         {KELVO_SDL_KEY_RETURN, SDLK_RETURN},
      {KELVO_SDL_KEY_ESCAPE, SDLK_ESCAPE},   {KELVO_SDL_KEY_SPACE, SDLK_SPACE},
      {KELVO_SDL_KEY_TAB, SDLK_TAB},         {KELVO_SDL_KEY_BACKSPACE, SDLK_BACKSPACE},
      {'a', SDLK_a},                         {'7', SDLK_7},
      {KELVO_SDL_MOD_SHIFT, KMOD_SHIFT},     {KELVO_SDL_MOD_CTRL, KMOD_CTRL},
      {KELVO_SDL_MOD_ALT, KMOD_ALT},         {KELVO_SDL_BUTTON_RIGHT, SDL_BUTTON_RIGHT},
      {KELVO_SDL_BUTTON_MIDDLE, SDL_BUTTON_MIDDLE},
      {KELVO_SDL_PAD_A, SDL_CONTROLLER_BUTTON_A},
      {KELVO_SDL_PAD_START, SDL_CONTROLLER_BUTTON_START},
      {KELVO_SDL_PAD_RIGHT_SHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
      {KELVO_SDL_PAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
      {KELVO_SDL_AXIS_LEFT_Y, SDL_CONTROLLER_AXIS_LEFTY},
      {KELVO_SDL_AXIS_RIGHT_TRIGGER, SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
  };
  for (const auto& name : names) EXPECT_EQ(name.ours, name.sdls);
}

// One SDL event, and what a game must get for it.
struct EventCase {
  // Becomes part of the test's name, so it must be unique and use only letters, digits and
  // underscores.
  const char* name;
  // Fills in a zeroed SDL_Event. The controller cases ignore windowId, as those events belong to
  // no window.
  std::function<void(SDL_Event&, Uint32 windowId)> make;
  // Gets the translated event. Its EXPECTs do not end the test, so the check for an empty queue
  // still runs afterwards.
  std::function<void(const KELVOSDLEVENT&)> check;
  // As a friend it is found through the argument's type, and GoogleTest then prints the case's
  // name in place of its raw bytes.
  friend void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }
};

// A 640 x 480 picture in a 1280 x 1000 window: 2x, 20 rows of bar above.
class SdlGameInputTest : public ::testing::TestWithParam<EventCase> {
 protected:
  // The scale is the largest whole number that fits: 1280 / 640 = 2 across and 1000 / 480 = 2
  // down. The picture covers 1280 x 960, and the 40 rows left over are split into 20 above and 20
  // below.
  void SetUp() override {
    ASSERT_EQ(KelvoSdlStart(), 1) << KelvoSdlError();
    window_ = KelvoSdlOpenWindow("input", 640, 480, KELVO_SDL_RESIZABLE);
    ASSERT_NE(window_, nullptr) << KelvoSdlError();
    SDL_SetWindowSize(SDL_GetWindowFromID(WindowId()), 1280, 1000);
    ASSERT_EQ(KelvoSdlSetLogicalSize(window_, 640, 480, 0), 1) << KelvoSdlError();
    // Opening and resizing a window can queue events of their own. They must be gone before a test
    // pushes its event, or the first poll would return one of them.
    Drain();
  }
  // Runs even when an ASSERT in SetUp fails, so window_ can still be null here. The window is
  // closed before the host stops, the reverse of the order in SetUp.
  void TearDown() override {
    KelvoSdlCloseWindow(window_);
    KelvoSdlStop();
  }

  // SDL numbers windows from 1 again after each start: this is the only one.
  static Uint32 WindowId() { return 1; }
  static void Drain() {
    KELVOSDLEVENT ignored{};
    while (KelvoSdlPollEvent(&ignored)) {
    }
  }

  KelvoSdlWindow* window_ = nullptr;
};

// One SDL event must give exactly one event to the game: the first poll returns it and the second
// finds nothing. SDL_PushEvent returns 1 only when the event was queued, and 0 when a filter
// dropped it.
TEST_P(SdlGameInputTest, PushedEventsComeOutTranslated) {
  SDL_Event pushed{};
  GetParam().make(pushed, WindowId());
  ASSERT_EQ(SDL_PushEvent(&pushed), 1) << SDL_GetError();
  KELVOSDLEVENT event{};
  ASSERT_EQ(KelvoSdlPollEvent(&event), 1);
  GetParam().check(event);
  EXPECT_EQ(KelvoSdlPollEvent(&event), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Events, SdlGameInputTest,
    ::testing::Values(
        EventCase{"MouseMotionInThePicture",
                  [](SDL_Event& e, Uint32 id) {
                    // Column 101 is 50.5 picture pixels, and row 81 lies 61 rows below the bar, or
                    // 30.5 pixels; both round down. SDL_BUTTON_LMASK is the lowest bit, hence
                    // buttons is 1.
                    e.type = SDL_MOUSEMOTION;
                    e.motion.windowID = id;
                    e.motion.x = 101;
                    e.motion.y = 20 + 61;
                    e.motion.state = SDL_BUTTON_LMASK;
                  },
                  [](const KELVOSDLEVENT& e) {
                    EXPECT_EQ(e.type, KELVO_SDL_MOUSE_MOTION);
                    EXPECT_EQ(e.x, 50);
                    EXPECT_EQ(e.y, 30);
                    EXPECT_EQ(e.buttons, 1u);
                  }},
        EventCase{"MouseOverTheBarAboveIsAboveThePicture",
                  [](SDL_Event& e, Uint32 id) {
                    // Row 9 is 11 rows above the picture, and -11 / 2 = -5.5 must round down to
                    // -6. Division that truncates toward zero would give -5, and would put row 19,
                    // the bar's last, into picture row 0.
                    e.type = SDL_MOUSEMOTION;
                    e.motion.windowID = id;
                    e.motion.x = 1279;
                    e.motion.y = 9;
                  },
                  [](const KELVOSDLEVENT& e) {
                    EXPECT_EQ(e.x, 639);
                    EXPECT_EQ(e.y, -6) << "rows of bar count as the picture's, from -1 up";
                  }},
        EventCase{"RightButtonDownAtTheBottomRight",
                  [](SDL_Event& e, Uint32 id) {
                    // The last window pixel of the picture: 1279 / 2 and 959 / 2 round down to 639
                    // and 479, so the second half of the last game pixel still lies inside.
                    e.type = SDL_MOUSEBUTTONDOWN;
                    e.button.windowID = id;
                    e.button.button = SDL_BUTTON_RIGHT;
                    e.button.x = 1279;
                    e.button.y = 20 + 959;
                  },
                  [](const KELVOSDLEVENT& e) {
                    EXPECT_EQ(e.type, KELVO_SDL_MOUSE_DOWN);
                    EXPECT_EQ(e.button, KELVO_SDL_BUTTON_RIGHT);
                    EXPECT_EQ(e.x, 639);
                    EXPECT_EQ(e.y, 479);
                  }},
        EventCase{"FlippedWheelTurnsAsTheUserMeant",
                  [](SDL_Event& e, Uint32 id) {
                    // With the flipped direction SDL delivers both amounts with their signs
                    // reversed, so the host has to negate each axis: 2 and -1 become -2 and 1.
                    e.type = SDL_MOUSEWHEEL;
                    e.wheel.windowID = id;
                    e.wheel.y = 2;
                    e.wheel.x = -1;
                    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
                  },
                  [](const KELVOSDLEVENT& e) {
                    EXPECT_EQ(e.type, KELVO_SDL_MOUSE_WHEEL);
                    EXPECT_EQ(e.wheelY, -2);
                    EXPECT_EQ(e.wheelX, 1);
                  }},
        EventCase{"TypedTextIsUtf8",
                  [](SDL_Event& e, Uint32 id) {
                    // Two three-byte characters and an ASCII one make seven bytes, which with the
                    // terminator fit SDL's 32-byte text array. They must come out byte for byte.
                    e.type = SDL_TEXTINPUT;
                    e.text.windowID = id;
                    std::strcpy(e.text.text, "\xE5\x90\x8D\xE5\x89\x8D!");
                  },
                  [](const KELVOSDLEVENT& e) {
                    EXPECT_EQ(e.type, KELVO_SDL_TEXT_INPUT);
                    EXPECT_STREQ(e.text, "\xE5\x90\x8D\xE5\x89\x8D!");
                  }},
        EventCase{"KeyWithModifiers",
                  [](SDL_Event& e, Uint32 id) {
                    // Only the left Shift bit is set, while KELVO_SDL_MOD_SHIFT covers both Shift
                    // keys, so the check looks for a shared bit instead of equality.
                    e.type = SDL_KEYDOWN;
                    e.key.windowID = id;
                    e.key.keysym.sym = SDLK_F5;
                    e.key.keysym.mod = KMOD_LSHIFT;
                    e.key.repeat = 1;
                  },
                  [](const KELVOSDLEVENT& e) {
                    EXPECT_EQ(e.type, KELVO_SDL_KEY_DOWN);
                    EXPECT_EQ(e.key, KELVO_SDL_KEY_F5);
                    EXPECT_NE(e.modifiers & KELVO_SDL_MOD_SHIFT, 0);
                    EXPECT_EQ(e.repeat, 1);
                  }},
        EventCase{"ControllerButton",
                  [](SDL_Event& e, Uint32) {
                    // No controller was opened here, so the host must pass on the number in the
                    // event without needing to know the device.
                    e.type = SDL_CONTROLLERBUTTONUP;
                    e.cbutton.which = 3;
                    e.cbutton.button = SDL_CONTROLLER_BUTTON_B;
                  },
                  [](const KELVOSDLEVENT& e) {
                    EXPECT_EQ(e.type, KELVO_SDL_CONTROLLER_BUTTON_UP);
                    EXPECT_EQ(e.controller, 3);
                    EXPECT_EQ(e.button, KELVO_SDL_PAD_B);
                  }},
        EventCase{"ControllerAxis",
                  [](SDL_Event& e, Uint32) {
                    e.type = SDL_CONTROLLERAXISMOTION;
                    e.caxis.which = 4;
                    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
                    // The lowest value of SDL's signed 16-bit axis. It has no positive counterpart
                    // in 16 bits, so a host that clamped to -32767 would fail here.
                    e.caxis.value = -32768;
                  },
                  [](const KELVOSDLEVENT& e) {
                    EXPECT_EQ(e.type, KELVO_SDL_CONTROLLER_AXIS);
                    EXPECT_EQ(e.controller, 4);
                    EXPECT_EQ(e.axis, KELVO_SDL_AXIS_LEFT_X);
                    EXPECT_EQ(e.value, -32768);
                  }},
        EventCase{"ControllerRemoved",
                  [](SDL_Event& e, Uint32) {
                    // For a removal, SDL's which is the controller's instance id, the same number
                    // its button and axis events carry.
                    e.type = SDL_CONTROLLERDEVICEREMOVED;
                    e.cdevice.which = 5;
                  },
                  [](const KELVOSDLEVENT& e) {
                    EXPECT_EQ(e.type, KELVO_SDL_CONTROLLER_REMOVED);
                    EXPECT_EQ(e.controller, 5);
                  }}),
    [](const ::testing::TestParamInfo<EventCase>& test) { return test.param.name; });

// A program that polls SDL itself hands its events over.
TEST(SdlGameEventsTest, AProgramPollingSdlHandsEachEventToTheHost) {
  // No window is opened, and the key event's windowID stays 0.
  ASSERT_EQ(KelvoSdlStart(), 1) << KelvoSdlError();
  SDL_Event pushed{};
  pushed.type = SDL_KEYUP;
  pushed.key.keysym.sym = SDLK_SPACE;
  ASSERT_EQ(SDL_PushEvent(&pushed), 1);
  SDL_Event polled{};
  bool handled = false;
  // SDL may have queued events of its own at the start, so the loop goes through the whole queue
  // and judges only key releases that the host reports as translated by returning 1.
  while (SDL_PollEvent(&polled) != 0) {
    KELVOSDLEVENT event{};
    if (KelvoSdlHandleEvent(&polled, &event) == 1 && event.type == KELVO_SDL_KEY_UP) {
      handled = event.key == KELVO_SDL_KEY_SPACE;
    }
  }
  EXPECT_TRUE(handled);
  KelvoSdlStop();
}

}  // namespace
