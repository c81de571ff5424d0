/*
 * A host of its own on the installed headers only: a window over pixels it
 * owns, a clipboard provider and a message-box sink, each registered through
 * kelvo/kelvo_host.h. Presents a context into the window and checks the
 * pixels, copies it to the clipboard and hears a report as a box.
 */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "kelvo/kelvo_host.h"

/* Registers a window, a clipboard provider and a message-box sink, then drives the library and
   looks at what arrived in one shared Host. The library calls back through the registered
   functions, which record into that Host, and main checks its fields after each step. Pixels
   arrive through the canvas, which is laid over the Host's own array. The first failed check ends
   the program with status 1. */
enum { WIDTH = 16, HEIGHT = 8 };

typedef struct Host {
  uint32_t pixels[WIDTH * HEIGHT];
  KELVODC canvas;
  int32_t visible;
  int32_t repaints;
  size_t dibBytes;
  int32_t boxes;
  char caption[64];
} Host;

/* The context is the &host given at each registration, so every callback reaches the same state
   without a global. */
static Host *HostOf(void *context) { return (Host *)context; }
static KELVODC Canvas(void *context) { return HostOf(context)->canvas; }
static void ClientSize(void *context, int32_t *width, int32_t *height) {
  (void)context;
  *width = WIDTH;
  *height = HEIGHT;
}
static int32_t IsVisible(void *context) { return HostOf(context)->visible; }
static void Show(void *context, int32_t visible) { HostOf(context)->visible = visible; }
static void Invalidate(void *context) { (void)context; }
static void Validate(void *context) { (void)context; }
static void Update(void *context) { ++HostOf(context)->repaints; }
static void ConfineCursor(void *context, const KELVORECT *rect) {
  (void)context;
  (void)rect;
}

/* The initialiser is positional, so the functions must stay in the order of KELVOHOSTWINDOW's
   members. The table's address also serves later to ask for the window's context. */
static const KELVOHOSTWINDOW kWindow = {Canvas,   ClientSize, IsVisible, Show,
                                        Invalidate, Validate, Update,    ConfineCursor};

/* Only the size is kept; the bytes themselves are not examined. */
static int32_t PutDib(void *context, const uint8_t *dib, size_t size) {
  (void)dib;
  HostOf(context)->dibBytes = size;
  return 1;
}

static void Box(void *context, const char *text, const char *caption, uint32_t style) {
  (void)text;
  (void)style;
  Host *host = HostOf(context);
  ++host->boxes;
  /* Copies the caption, cut to 63 characters and always terminated, so nothing points at the
     caller's string afterwards. */
  snprintf(host->caption, sizeof host->caption, "%s", caption);
}

static int Fail(const char *what) {
  fprintf(stderr, "tiny host: %s\n", what);
  return 1;
}

int main(void) {
  /* Static storage starts zeroed, so the counters and the caption begin empty. */
  static Host host;
  host.canvas = KelvoHostCreatePixelsDC(host.pixels, WIDTH, HEIGHT, 32, WIDTH * 4, NULL);
  KELVOWINDOW window = KelvoHostCreateWindow(&kWindow, &host);
  if (host.canvas == NULL || window == NULL) return Fail("no window");
  if (KelvoHostWindowContext(window, &kWindow) != &host) return Fail("the window is not ours");
  const KELVOCLIPBOARDPROVIDER provider = {PutDib, &host};
  KelvoHostSetClipboardProvider(&provider);
  const KELVOMESSAGEBOXSINK sink = {Box, &host};
  KelvoHostSetMessageBoxSink(&sink);

  KELVO ctx = {0};
  KelvoInitEx(&ctx, window);
  ctx.colors[7].red = 0x12;
  ctx.colors[7].green = 0x34;
  ctx.colors[7].blue = 0x56;
  KelvoSize(&ctx, WIDTH, HEIGHT, KELVO_NO_PATTERN, NULL);
  KelvoClear(&ctx, 7);
  KelvoHostSetActiveWindow(window);
  if (KelvoHostActiveWindow() != window) return Fail("the window is not active");
  if (!KelvoPresent(&ctx, Canvas(&host), 0, 0)) {
    return Fail("presenting failed");
  }
  for (int i = 0; i < WIDTH * HEIGHT; ++i) {
    /* Entry 7 was set to red 0x12, green 0x34, blue 0x56; the mask ignores the top byte of each
       32-bit pixel. */
    if ((host.pixels[i] & 0xFFFFFF) != 0x123456) return Fail("the window shows another colour");
  }

  if (!KelvoOpenClipboard(window)) return Fail("the clipboard does not open");
  KelvoEmptyClipboard();
  KelvoCopyToClipboard(&ctx);
  KelvoCloseClipboard();
  /* A header, 1024 bytes of colours and 16 * 8 = 128 pixels are the least a whole DIB can hold;
     rows of 16 need no padding. */
  if (host.dibBytes < sizeof(KELVODIBHEADER) + 256 * 4 + WIDTH * HEIGHT) {
    return Fail("the provider got no whole DIB");
  }

  KelvoError(-3, "tiny host");
  /* Exactly one box also means that none of the earlier steps raised a report. */
  if (host.boxes != 1 || host.caption[0] == '\0') return Fail("the report showed no box");

  KelvoEnd(&ctx);
  KelvoHostDestroyWindow(window);
  /* The old handle is used on purpose: it must no longer lead to the host, nor remain the active
     window. */
  if (KelvoHostWindowContext(window, &kWindow) != NULL || KelvoHostActiveWindow() != NULL) {
    return Fail("the handle outlived its end");
  }
  KelvoHostSetClipboardProvider(NULL);
  KelvoHostSetMessageBoxSink(NULL);
  /* The canvas goes last, because the window hands it out through Canvas for as long as it exists. */
  KelvoHostDeletePixelsDC(host.canvas);
  return 0;
}
