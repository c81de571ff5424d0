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
 */
#ifndef KELVO_HOSTS_SDL2_KELVO_SDL_H
#define KELVO_HOSTS_SDL2_KELVO_SDL_H

#include <stdint.h>

#include "kelvo/kelvo.h"

#ifdef __cplusplus
extern "C" {
#endif

/** A window of the SDL host; opaque. */
typedef struct KelvoSdlWindow KelvoSdlWindow;

/** Window options for KelvoSdlOpenWindow. */
enum {
  KELVO_SDL_RESIZABLE = 0x1, /**< the user may resize the window */
  KELVO_SDL_VSYNC = 0x2      /**< showing waits for the display's refresh */
};

/**
 * Starts SDL's video and offers its display device to full-screen mode.
 * Call it first, on the thread that will draw.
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

/**
 * The window's client size in pixels: the size it was opened or resized
 * to, or in full screen the display mode's.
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

/** Events that matter to a game. */
enum {
  KELVO_SDL_NO_EVENT = 0,  /**< nothing happened */
  KELVO_SDL_QUIT,          /**< the window was asked to close */
  KELVO_SDL_REPAINT,       /**< present again */
  KELVO_SDL_RESIZED,       /**< width and height are the new client size */
  KELVO_SDL_FOCUS_LOST,    /**< in full screen, surfaces in video memory are lost */
  KELVO_SDL_FOCUS_GAINED,  /**< the window has the keyboard again */
  KELVO_SDL_KEY_DOWN,      /**< a key was pressed */
  KELVO_SDL_KEY_UP         /**< a key was released */
};

/** One event. */
typedef struct KELVOSDLEVENT {
  int32_t type;       /**< KELVO_SDL_ event */
  int32_t width;      /**< KELVO_SDL_RESIZED */
  int32_t height;     /**< KELVO_SDL_RESIZED */
  int32_t key;        /**< SDL key code, for key events */
  uint16_t modifiers; /**< SDL key modifiers */
  uint8_t repeat;     /**< 1 for a key held down */
} KELVOSDLEVENT;

/**
 * The next event of any window.
 *
 * \param event receives the event.
 * \returns 1 with an event, or 0 when none is waiting.
 */
int32_t KelvoSdlPollEvent(KELVOSDLEVENT *event);

#ifdef __cplusplus
}
#endif

#endif
