/**
 * \file kelvo_sdl.h
 * \brief Kelvo on a real screen through SDL2: a window for a context, and
 * the display device that full-screen mode uses.
 *
 * \code
 *   KelvoSdlStart();
 *   KelvoSdlWindow *window = KelvoSdlOpenWindow("Game", 640, 480, 0);
 *   KELVO ctx = {0};
 *   KelvoInitEx(&ctx, KelvoSdlWindowHandle(window));
 *   KelvoSize(&ctx, 640, 480, pattern, NULL);
 *   ... PatDraw(&ctx, &request);
 *   KelvoPresent(&ctx, KelvoSdlCanvas(window), 0, 0);
 *   KelvoSdlShow(window);
 * \endcode
 *
 * KelvoScreenMode(&ctx, KSM_FULLSCREEN | KSM_FLIP) then switches the window
 * to exclusive full screen; KelvoPresent flips and KelvoSdlShow shows the
 * screen's surface. Everything runs on the thread that called KelvoSdlStart.
 *
 * A game needs no SDL header of its own: events, key names, time and
 * scaling are here. Build it with `pkg-config --cflags --libs kelvo-sdl` or
 * CMake's `find_package(Kelvo COMPONENTS sdl)` and `Kelvo::sdl`; both also
 * carry SDL2, for a game that includes `<SDL.h>` as well.
 *
 * The host is written on the public host interface (`kelvo/kelvo_host.h`)
 * only, as any other host can be.
 */
#ifndef KELVO_HOSTS_SDL2_KELVO_SDL_H
#define KELVO_HOSTS_SDL2_KELVO_SDL_H

#include <stdint.h>

#include "kelvo/kelvo.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Every name declared here is exported from the shared library, and only these. */
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

/** A window of the SDL host; opaque. */
typedef struct KelvoSdlWindow KelvoSdlWindow;

/** Window options for KelvoSdlOpenWindow. */
enum {
  KELVO_SDL_RESIZABLE = 0x1, /**< the user may resize the window */
  KELVO_SDL_VSYNC = 0x2,     /**< showing waits for the display's refresh */
  /** Full screen switches the display itself to the game's mode when the
   *  display has that size. Without it (the default) the desktop keeps its
   *  mode and the game's picture fills it at the largest whole multiple,
   *  centred: sharp pixels, no flicker, and nothing on the desktop moves. */
  KELVO_SDL_REAL_MODES = 0x4
};

/**
 * Starts SDL's video and events (and its game controllers where the system
 * has them), and offers its display device to full-screen mode. Call it
 * first, on the thread that will draw.
 *
 * Until KelvoSdlStop, SDL_HINT_FRAMEBUFFER_ACCELERATION defaults to "0":
 * window surfaces are the video driver's own framebuffer, not a texture SDL
 * uploads every frame; where the driver has none, the host shows its
 * pictures through a renderer. A program that sets the hint, or
 * SDL_FRAMEBUFFER_ACCELERATION in the environment, keeps its choice.
 *
 * \returns 1 on success; 0 with the reason in KelvoSdlError().
 */
int32_t KelvoSdlStart(void);

/** Closes the windows left and stops SDL; the in-memory display device
 *  comes back. */
void KelvoSdlStop(void);

/** Why the last call failed, as SDL says it.
 *  \returns a text valid until the next call; never null. */
const char *KelvoSdlError(void);

/**
 * Opens and shows a window.
 *
 * \param title   the title, UTF-8.
 * \param width   the client width in pixels, 1 or more.
 * \param height  the client height in pixels, 1 or more.
 * \param options KELVO_SDL_RESIZABLE, KELVO_SDL_VSYNC, or 0.
 * \returns the window (close it with KelvoSdlCloseWindow), or null with the
 *          reason in KelvoSdlError().
 */
KelvoSdlWindow *KelvoSdlOpenWindow(const char *title, int32_t width, int32_t height,
                                   uint32_t options);

/** Closes a window; its handle and canvas are then invalid.
 *  \param window the window. */
void KelvoSdlCloseWindow(KelvoSdlWindow *window);

/** The handle to give KelvoInitEx. \param window the window. */
KELVOWINDOW KelvoSdlWindowHandle(KelvoSdlWindow *window);

/** The device context to give KelvoPresent: the window's client area.
 *  \param window the window. \returns the canvas, owned by the window. */
KELVODC KelvoSdlCanvas(KelvoSdlWindow *window);

/**
 * Puts what was presented on the screen: the canvas, or in full screen the
 * screen's surface.
 *
 * \param window the window.
 * \returns 1 on success; 0 with the reason in KelvoSdlError().
 */
int32_t KelvoSdlShow(KelvoSdlWindow *window);

/** Options for KelvoSdlSetLogicalSize. */
enum {
  /** Fill the client area as far as the picture's aspect ratio allows,
   *  instead of the largest whole multiple. */
  KELVO_SDL_STRETCH = 0x1
};

/**
 * Gives the window's picture a size of its own: the canvas (and the
 * context presented into it) keeps width x height pixels, shown at the
 * largest whole multiple that fits the client area, centred, black bars
 * around, nearest pixel; it follows every resize, and mouse positions come
 * in the picture's pixels. A picture larger than the client area is shrunk
 * as with KELVO_SDL_STRETCH. The canvas's handle changes: take
 * KelvoSdlCanvas() again.
 *
 * \param window the window.
 * \param width  the picture's width in pixels; 0 (with height 0) goes back
 *               to a canvas of the client area's size.
 * \param height the picture's height in pixels.
 * \param flags  KELVO_SDL_STRETCH or 0.
 * \returns 1 on success; 0 with the reason in KelvoSdlError().
 */
int32_t KelvoSdlSetLogicalSize(KelvoSdlWindow *window, int32_t width, int32_t height,
                               uint32_t flags);

/**
 * The window's client size in pixels: the size it was opened or resized
 * to; in full screen the screen's (the desktop's, or the mode's with
 * KELVO_SDL_REAL_MODES).
 *
 * \param window the window.
 * \param width  receives the width; 0 for no window.
 * \param height receives the height; 0 for no window.
 * \returns 1 on success; 0 for no window.
 */
int32_t KelvoSdlClientSize(KelvoSdlWindow *window, int32_t *width, int32_t *height);

/**
 * What the window shows, in full screen too: its top-left width x height
 * pixels.
 *
 * \param window the window.
 * \param pixels receives 0x00RRGGBB pixels, rows `pitch` bytes apart.
 * \param width  the columns to read, at most the client width.
 * \param height the rows to read, at most the client height.
 * \param pitch  bytes from one row of `pixels` to the next, at least
 *               width * 4.
 * \returns 1 on success; 0 with the reason in KelvoSdlError(), writing
 *          nothing, when the window shows fewer pixels than asked for, the
 *          pitch is too short or nothing was shown yet.
 */
int32_t KelvoSdlReadPixels(KelvoSdlWindow *window, uint32_t *pixels, int32_t width, int32_t height,
                           int32_t pitch);

/** Milliseconds since KelvoSdlStart, wrapping after 49 days. */
uint32_t KelvoSdlTicks(void);

/** Waits at least ms milliseconds. \param ms the time to wait. */
void KelvoSdlDelay(uint32_t ms);

/* ---- Events ---------------------------------------------------------------
 * KelvoSdlPollEvent takes SDL's event queue and hands out what matters to
 * a game. A program that also calls SDL itself and wants SDL's events too
 * polls SDL instead (SDL_PollEvent) and gives every event it takes to
 * KelvoSdlHandleEvent, which keeps the windows up to date (sizes, focus,
 * lost surfaces, controllers) and translates it; it must not call
 * KelvoSdlPollEvent as well, which would take events from under it.
 */

/** Events that matter to a game. */
enum {
  KELVO_SDL_NO_EVENT = 0,  /**< nothing happened */
  KELVO_SDL_QUIT,          /**< the window was asked to close */
  KELVO_SDL_REPAINT,       /**< present again */
  KELVO_SDL_RESIZED,       /**< width and height are the new client size */
  KELVO_SDL_FOCUS_LOST,    /**< in full screen, surfaces in video memory are lost */
  KELVO_SDL_FOCUS_GAINED,  /**< the window has the keyboard again */
  KELVO_SDL_KEY_DOWN,      /**< a key was pressed: key, modifiers, repeat */
  KELVO_SDL_KEY_UP,        /**< a key was released: key, modifiers */
  KELVO_SDL_MOUSE_MOTION,  /**< the mouse moved: x, y, buttons */
  KELVO_SDL_MOUSE_DOWN,    /**< a mouse button was pressed: x, y, button, buttons */
  KELVO_SDL_MOUSE_UP,      /**< a mouse button was released: x, y, button, buttons */
  KELVO_SDL_MOUSE_WHEEL,   /**< the wheel turned: wheelX, wheelY */
  KELVO_SDL_TEXT_INPUT,    /**< text was typed: text */
  KELVO_SDL_CONTROLLER_ADDED,        /**< a game controller is there: controller */
  KELVO_SDL_CONTROLLER_REMOVED,      /**< a game controller went: controller */
  KELVO_SDL_CONTROLLER_BUTTON_DOWN,  /**< controller, button */
  KELVO_SDL_CONTROLLER_BUTTON_UP,    /**< controller, button */
  KELVO_SDL_CONTROLLER_AXIS          /**< controller, axis, value */
};

/** Key codes of KELVOSDLEVENT.key. A letter or digit key is its character
 *  ('a' .. 'z' in lower case, '0' .. '9'); the values are SDL's key codes. */
enum {
  KELVO_SDL_KEY_RETURN = '\r',
  KELVO_SDL_KEY_ESCAPE = 0x1B,
  KELVO_SDL_KEY_BACKSPACE = '\b',
  KELVO_SDL_KEY_TAB = '\t',
  KELVO_SDL_KEY_SPACE = ' ',
  KELVO_SDL_KEY_F1 = 0x4000003A, /**< F2 .. F12 follow in order */
  KELVO_SDL_KEY_F2, KELVO_SDL_KEY_F3, KELVO_SDL_KEY_F4, KELVO_SDL_KEY_F5, KELVO_SDL_KEY_F6,
  KELVO_SDL_KEY_F7, KELVO_SDL_KEY_F8, KELVO_SDL_KEY_F9, KELVO_SDL_KEY_F10, KELVO_SDL_KEY_F11,
  KELVO_SDL_KEY_F12,
  KELVO_SDL_KEY_RIGHT = 0x4000004F,
  KELVO_SDL_KEY_LEFT,
  /** The up and down arrows; KELVO_SDL_KEY_DOWN and _UP name the events. */
  KELVO_SDL_KEY_ARROW_DOWN,
  KELVO_SDL_KEY_ARROW_UP
};

/** Bits of KELVOSDLEVENT.modifiers (either side's key sets them). */
enum {
  KELVO_SDL_MOD_SHIFT = 0x0003,
  KELVO_SDL_MOD_CTRL = 0x00C0,
  KELVO_SDL_MOD_ALT = 0x0300
};

/** Mouse buttons: KELVOSDLEVENT.button, and bit (button - 1) of .buttons. */
enum { KELVO_SDL_BUTTON_LEFT = 1, KELVO_SDL_BUTTON_MIDDLE = 2, KELVO_SDL_BUTTON_RIGHT = 3 };

/** Game controller buttons, as SDL's controller mapping names them. */
enum {
  KELVO_SDL_PAD_A, KELVO_SDL_PAD_B, KELVO_SDL_PAD_X, KELVO_SDL_PAD_Y,
  KELVO_SDL_PAD_BACK, KELVO_SDL_PAD_GUIDE, KELVO_SDL_PAD_START,
  KELVO_SDL_PAD_LEFT_STICK, KELVO_SDL_PAD_RIGHT_STICK,
  KELVO_SDL_PAD_LEFT_SHOULDER, KELVO_SDL_PAD_RIGHT_SHOULDER,
  KELVO_SDL_PAD_UP, KELVO_SDL_PAD_DOWN, KELVO_SDL_PAD_LEFT, KELVO_SDL_PAD_RIGHT
};

/** Game controller axes; sticks run -32768 .. 32767, triggers 0 .. 32767. */
enum {
  KELVO_SDL_AXIS_LEFT_X, KELVO_SDL_AXIS_LEFT_Y, KELVO_SDL_AXIS_RIGHT_X, KELVO_SDL_AXIS_RIGHT_Y,
  KELVO_SDL_AXIS_LEFT_TRIGGER, KELVO_SDL_AXIS_RIGHT_TRIGGER
};

/** One event; the fields its type does not name are 0. */
typedef struct KELVOSDLEVENT {
  int32_t type;       /**< KELVO_SDL_ event */
  int32_t width;      /**< KELVO_SDL_RESIZED */
  int32_t height;     /**< KELVO_SDL_RESIZED */
  int32_t key;        /**< key events: KELVO_SDL_KEY_ or a character */
  uint16_t modifiers; /**< key events: KELVO_SDL_MOD_ bits */
  uint8_t repeat;     /**< 1 for a key held down */
  uint8_t button;     /**< mouse buttons: KELVO_SDL_BUTTON_; controllers: KELVO_SDL_PAD_ */
  /** Mouse events: the position in the picture's pixels (the logical or
   *  full-screen size, see KelvoSdlSetLogicalSize); over the black bars it
   *  lies outside 0 .. width - 1, 0 .. height - 1. */
  int32_t x;
  int32_t y;              /**< see x */
  uint32_t buttons;       /**< mouse events: the buttons held, bit (button - 1) each */
  int32_t wheelX;         /**< KELVO_SDL_MOUSE_WHEEL: steps to the right */
  int32_t wheelY;         /**< KELVO_SDL_MOUSE_WHEEL: steps away from the user */
  char text[32];          /**< KELVO_SDL_TEXT_INPUT: UTF-8, zero-terminated */
  int32_t controller;     /**< controller events: which one, stable while it is there */
  int32_t axis;           /**< KELVO_SDL_CONTROLLER_AXIS: KELVO_SDL_AXIS_ */
  int32_t value;          /**< KELVO_SDL_CONTROLLER_AXIS: the axis's position */
} KELVOSDLEVENT;

/**
 * The next event of any window.
 *
 * \param event receives the event.
 * \returns 1 with an event, or 0 when none is waiting.
 */
int32_t KelvoSdlPollEvent(KELVOSDLEVENT *event);

/**
 * Takes one event that the program polled from SDL itself.
 *
 * \param sdlEvent a `const SDL_Event *`.
 * \param event    receives the translation.
 * \returns 1 when the event matters to a game (*event is set), 0 when not.
 */
int32_t KelvoSdlHandleEvent(const void *sdlEvent, KELVOSDLEVENT *event);

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#ifdef __cplusplus
}
#endif

#endif
