/**
 * \file kelvo_web.h
 * \brief The web host: a Kelvo game in a browser page, built with Emscripten.
 *
 * A canvas of the page shows a context's picture, scaled as the SDL host
 * scales it (the largest whole multiple that fits, centred, nearest pixel);
 * the page's keyboard, mouse and touch become events numbered as the SDL
 * host's (its record and numbers, from kelvo_sdl.h; nothing of SDL itself
 * is used); frames run on the browser's animation frames.
 *
 * \code
 *   KelvoWebCanvas *canvas = KelvoWebOpenCanvas("#game", 640, 480);
 *   KelvoInitEx(&ctx, KelvoWebWindowHandle(canvas));
 *   KelvoWebRunFrames(Frame, &game);  // Frame: poll, draw, KelvoPresent, KelvoWebShow
 * \endcode
 */
#ifndef KELVO_HOSTS_WEB_KELVO_WEB_H
#define KELVO_HOSTS_WEB_KELVO_WEB_H

#include <stdint.h>

#include "hosts/sdl2/kelvo_sdl.h"
#include "kelvo/kelvo.h"

#ifdef __cplusplus
extern "C" {
#endif

/** A page's canvas that shows one context's picture. */
typedef struct KelvoWebCanvas KelvoWebCanvas;

/**
 * Takes the canvas a CSS selector names, with a picture of width x height
 * pixels, and listens to the page's input from now on. The canvas is kept
 * scaled inside its parent element (the area that full screen fills).
 *
 * \returns the canvas, to end with KelvoWebCloseCanvas(); null when there
 *          is no such canvas, the size is not 1..4096, or memory is short.
 */
KelvoWebCanvas *KelvoWebOpenCanvas(const char *selector, int32_t width, int32_t height);

/** Ends a canvas; null does nothing. */
void KelvoWebCloseCanvas(KelvoWebCanvas *canvas);

/** The library's handle of the canvas, for KelvoInitEx(). */
KELVOWINDOW KelvoWebWindowHandle(KelvoWebCanvas *canvas);

/** The device context to present to: 32-bit pixels of the picture's size. */
KELVODC KelvoWebCanvasDC(KelvoWebCanvas *canvas);

/** Puts what was presented to the device context on the page. */
void KelvoWebShow(KelvoWebCanvas *canvas);

/** Switches the canvas's parent element between full screen and the page. */
void KelvoWebToggleFullScreen(KelvoWebCanvas *canvas);

/**
 * The next event, in the SDL host's record: key events (KELVO_SDL_KEY_DOWN,
 * KELVO_SDL_KEY_UP with its key codes and modifiers) and mouse events
 * (KELVO_SDL_MOUSE_MOTION, _DOWN, _UP in the picture's pixels); a finger
 * is the left mouse button.
 *
 * \returns 1 with an event, 0 when none is waiting.
 */
int32_t KelvoWebPollEvent(KELVOSDLEVENT *event);

/** Calls frame(context) on each of the browser's animation frames, from
 *  now on; the call returns at once (the browser runs the loop). */
void KelvoWebRunFrames(void (*frame)(void *context), void *context);

/** Stops the frames of KelvoWebRunFrames(). */
void KelvoWebStopFrames(void);

/**
 * Offers a file of the page's file system to the user as a download.
 *
 * \param path where the file is (KelvoSaveBMP() writes there).
 * \param name the name the browser suggests.
 * \returns 1 when the file was offered, 0 when it cannot be read.
 */
int32_t KelvoWebOfferDownload(const char *path, const char *name);

/**
 * Each time the user picks a file with the page's file input that the
 * selector names, the file is written to `path` in the page's file system
 * and chosen(context) is called.
 *
 * \returns 1 when the input is there, else 0.
 */
int32_t KelvoWebOnFileChosen(const char *selector, const char *path,
                             void (*chosen)(void *context), void *context);

#ifdef __cplusplus
}
#endif

#endif
