/*
 * Feeds hand-built key events to demo::TakeKey and checks both of its results: the request it
 * returns, and the held arrows it updates in the Arrows it is given.
 */
#include <gtest/gtest.h>

#include "examples/demo/demo_controls.h"

namespace {

// The event starts zeroed, so whatever is not set here reads as 0.
KELVOSDLEVENT Key(int type, int key, int modifiers = 0, int repeat = 0) {
  KELVOSDLEVENT event{};
  event.type = type;
  event.key = key;
  event.modifiers = static_cast<uint16_t>(modifiers);
  event.repeat = static_cast<uint8_t>(repeat);
  return event;
}

// Every host's demo steers and asks through the same keys.
TEST(DemoControlsTest, KeysAskForWhatTheDemoDoes) {
  // Rows differ in one field at a time: F11 with repeat 1 asks for nothing, so a held key cannot
  // toggle again and again, and Return counts only with Alt. The last row puts Escape's code into
  // a mouse event, so the type matters too.
  struct Case {
    KELVOSDLEVENT event;
    demo::Ask ask;
  } cases[] = {
      {Key(KELVO_SDL_KEY_DOWN, KELVO_SDL_KEY_ESCAPE), demo::Ask::kQuit},
      {Key(KELVO_SDL_KEY_UP, KELVO_SDL_KEY_ESCAPE), demo::Ask::kNothing},
      {Key(KELVO_SDL_KEY_DOWN, KELVO_SDL_KEY_F11), demo::Ask::kToggleFullScreen},
      {Key(KELVO_SDL_KEY_DOWN, KELVO_SDL_KEY_F11, 0, 1), demo::Ask::kNothing},
      {Key(KELVO_SDL_KEY_DOWN, KELVO_SDL_KEY_RETURN, KELVO_SDL_MOD_ALT), demo::Ask::kToggleFullScreen},
      {Key(KELVO_SDL_KEY_DOWN, KELVO_SDL_KEY_RETURN), demo::Ask::kNothing},
      {Key(KELVO_SDL_KEY_DOWN, KELVO_SDL_KEY_F12), demo::Ask::kSnapshot},
      {Key(KELVO_SDL_KEY_DOWN, KELVO_SDL_KEY_F12, 0, 1), demo::Ask::kNothing},
      {Key(KELVO_SDL_MOUSE_DOWN, KELVO_SDL_KEY_ESCAPE), demo::Ask::kNothing},
  };
  for (const Case& c : cases) {
    demo::Arrows arrows;
    EXPECT_EQ(demo::TakeKey(c.event, arrows), c.ask) << "key " << c.event.key << " event " << c.event.type;
  }
}

TEST(DemoControlsTest, ArrowsAreHeldFromPressToRelease) {
  demo::Arrows arrows;
  EXPECT_EQ(demo::TakeKey(Key(KELVO_SDL_KEY_DOWN, KELVO_SDL_KEY_LEFT), arrows), demo::Ask::kNothing);
  demo::TakeKey(Key(KELVO_SDL_KEY_DOWN, KELVO_SDL_KEY_ARROW_UP), arrows);
  EXPECT_TRUE(arrows.left);
  EXPECT_TRUE(arrows.up);
  EXPECT_FALSE(arrows.right);
  EXPECT_FALSE(arrows.down);
  demo::TakeKey(Key(KELVO_SDL_KEY_UP, KELVO_SDL_KEY_LEFT), arrows);
  // A repeat still marks an arrow as held, unlike F11 and F12 above.
  demo::TakeKey(Key(KELVO_SDL_KEY_DOWN, KELVO_SDL_KEY_RIGHT, 0, 1), arrows);
  demo::TakeKey(Key(KELVO_SDL_KEY_DOWN, KELVO_SDL_KEY_ARROW_DOWN), arrows);
  EXPECT_FALSE(arrows.left);
  EXPECT_TRUE(arrows.right);
  EXPECT_TRUE(arrows.up);
  EXPECT_TRUE(arrows.down);
}

}  // namespace
