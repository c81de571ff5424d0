/*
 * Text and the clipboard from C, with the installed headers alone: a font
 * made, selected, measured and drawn in UTF-8 (Japanese in a Latin face, so
 * through a stand-in face), and a surface put on the clipboard and read back.
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "kelvo/kelvo.h"

/* Draws text into a 64 x 24 surface of one byte per pixel and copies such a surface through the
   clipboard, checking both by comparing pixels. Draw and Snapshot work as a pair: one clears and
   draws, the other copies the result out for memcmp. Failed checks add to one shared counter that
   main turns into the exit status, so a run goes on past a mismatch and reports the later ones
   too. Both tests expect the surface main has already sized, and each clears it before drawing. */
enum { WIDTH = 64, HEIGHT = 24, BACKGROUND = 3, INK = 250 };

/* "日本" in UTF-8 and in code page 932, and U+10FFFD, which no face has. */
static const char SUN_BOOK_UTF8[] = "\xe6\x97\xa5\xe6\x9c\xac";
static const char SUN_BOOK_CP932[] = "\x93\xfa\x96\x7b";
/* The two halves of SUN_BOOK_UTF8, three bytes each, to be drawn separately and compared. */
static const char SUN[] = "\xe6\x97\xa5";
static const char BOOK[] = "\xe6\x9c\xac";
static const char NO_FACE_HAS_IT[] = "\xf4\x8f\xbf\xbd";

static int failures = 0;

/* Records a failure and carries on; a caller that cannot continue must return by itself. */
static void Check(int ok, const char *what) {
  if (!ok) {
    fprintf(stderr, "text_clipboard: %s\n", what);
    ++failures;
  }
}

/* Row y starts at topOffset + y * pitch, so callers can count rows from the top without knowing
   how they are stored. There is no bounds check: x and y must lie inside the surface. */
static uint8_t Pixel(const KELVO *ctx, int32_t x, int32_t y) {
  return ctx->bits[ctx->topOffset + y * ctx->pitch + x];
}

/* Clears the surface and draws the text at (x, y): UTF-8, or code page 932
 * through TextDraw2. */
static void Draw(KELVO *ctx, KELVODC dc, int32_t x, int32_t y, const char *text, int utf8) {
  /* Without this the previous drawing would still be there, and comparing two snapshots would
     prove nothing. */
  KelvoClear(ctx, BACKGROUND);
  KELVOSURFACE surface;
  if (!KelvoLock(&surface, ctx)) {
    Check(0, "KelvoLock failed");
    return;
  }
  if (utf8) {
    KelvoTextDrawUTF8(&surface, dc, x, y, text, INK);
  } else {
    TextDraw2(&surface, dc, x, y, text, INK);
  }
  KelvoUnlock(ctx);
}

/* The surface's pixels, row by row, into `out` (WIDTH * HEIGHT bytes). */
static void Snapshot(const KELVO *ctx, uint8_t *out) {
  for (int32_t y = 0; y < HEIGHT; ++y) {
    for (int32_t x = 0; x < WIDTH; ++x) out[y * WIDTH + x] = Pixel(ctx, x, y);
  }
}

static void TestText(KELVO *ctx) {
  Check(KelvoCreateFont("DejaVu Sans", 0, 400, 0) == NULL, "a font of height 0 was made");
  KELVOFONT font = KelvoCreateFont("DejaVu Sans", 16, 400, 0);
  KELVOFONT bold = KelvoCreateFont(NULL, 16, 700, 1);
  KELVODC dc = KelvoCreateTextDC();
  Check(font != NULL && bold != NULL && dc != NULL, "no font or device context");
  if (font == NULL || bold == NULL || dc == NULL) return;

  /* Selecting returns the font that was selected before. A new device context answers NULL for its
     default font, and the next call must then answer bold. */
  Check(KelvoSelectFont(dc, bold) == NULL, "the default font did not come out first");
  Check(KelvoSelectFont(dc, font) == bold, "KelvoSelectFont did not give the previous font");
  Check(KelvoSelectFont(NULL, font) == NULL, "a font was selected into no device context");

  int32_t w = 0, h = 0, w932 = 0, h932 = 0;
  Check(KelvoTextExtentUTF8(dc, SUN_BOOK_UTF8, &w, &h) == 1, "KelvoTextExtentUTF8 failed");
  Check(KelvoTextExtent(dc, SUN_BOOK_CP932, &w932, &h932) == 1, "KelvoTextExtent failed");
  Check(w > 16 && h >= 16, "the extent of two full-width characters is too small");
  Check(w == w932 && h == h932, "UTF-8 and code page 932 measure differently");
  /* The refused calls get the same w and h that bound the box further down, so they must leave
     them untouched. Were they zeroed, all ink would count as outside. */
  Check(KelvoTextExtentUTF8(NULL, SUN_BOOK_UTF8, &w, &h) == 0, "measured without a device context");
  Check(KelvoTextExtent(dc, NULL, &w, &h) == 0, "measured no text");
  Check(KelvoTextExtent(dc, "A", NULL, NULL) == 1, "the extent's outputs are not optional");

  /* Drawn in UTF-8 as TextDraw2 draws the same characters, only inside the
   * measured box at (2, 3). */
  static uint8_t utf8[WIDTH * HEIGHT], cp932[WIDTH * HEIGHT];
  Draw(ctx, dc, 2, 3, SUN_BOOK_UTF8, 1);
  Snapshot(ctx, utf8);
  Draw(ctx, dc, 2, 3, SUN_BOOK_CP932, 0);
  Snapshot(ctx, cp932);
  Check(memcmp(utf8, cp932, sizeof utf8) == 0, "KelvoTextDrawUTF8 drew otherwise than TextDraw2");
  int ink = 0, outside = 0;
  for (int32_t y = 0; y < HEIGHT; ++y) {
    for (int32_t x = 0; x < WIDTH; ++x) {
      /* The box is half-open: with a width of 32, columns 2 to 33 are inside and column 34 is not. */
      const int inBox = x >= 2 && x < 2 + w && y >= 3 && y < 3 + h;
      const uint8_t p = utf8[y * WIDTH + x];
      /* Text is expected in exactly one colour index, so a smoothed edge in some third value fails
         here. */
      Check(p == INK || p == BACKGROUND, "a pixel is neither ink nor background");
      ink += p == INK;
      outside += p == INK && !inBox;
    }
  }
  Check(ink > 0, "no text pixels");
  Check(outside == 0, "text pixels outside the measured box");

  /* DejaVu Sans lacks Japanese: a stand-in face draws each character, where
   * the face alone would draw the same missing-glyph box for all three. */
  static uint8_t sun[WIDTH * HEIGHT], book[WIDTH * HEIGHT], box[WIDTH * HEIGHT];
  Draw(ctx, dc, 0, 0, SUN, 1);
  Snapshot(ctx, sun);
  Draw(ctx, dc, 0, 0, BOOK, 1);
  Snapshot(ctx, book);
  Draw(ctx, dc, 0, 0, NO_FACE_HAS_IT, 1);
  Snapshot(ctx, box);
  Check(memcmp(sun, book, sizeof sun) != 0, "two kanji drew alike: no stand-in face");
  Check(memcmp(sun, box, sizeof sun) != 0, "a kanji drew as the missing-glyph box");

  /* The font is still selected in dc when it is deleted; the next line checks that its old handle
     can no longer be selected. */
  KelvoDeleteFont(font);
  Check(KelvoSelectFont(dc, font) == NULL, "a deleted font was selected");
  KelvoDeleteFont(bold);
  KelvoDeleteDC(dc);
  Check(KelvoTextExtent(dc, "A", &w, &h) == 0, "a deleted device context still measures");
}

/* Takes the clipboard through its states in order: closed, open, emptied, filled, closed, then
   reopened to read. Calls made in the wrong state must return 0, and each check depends on the
   state the previous calls left. */
static void TestClipboard(KELVO *ctx) {
  /* The square lies near the top left corner, so a copy with its rows upside down or mirrored
     would not match. */
  const KELVORECT square = {5, 2, 9, 6};
  KelvoClear(ctx, BACKGROUND);
  KelvoFillRect(ctx, &square, INK);

  Check(KelvoEmptyClipboard() == 0, "a closed clipboard was emptied");
  /* The address of an ordinary variable stands for a handle that was never given out as a window. */
  Check(KelvoOpenClipboard((KELVOWINDOW)&failures) == 0, "opened for a window that is none");
  Check(KelvoOpenClipboard(NULL) == 1, "KelvoOpenClipboard failed");
  Check(KelvoOpenClipboard(NULL) == 0, "the clipboard opened twice");
  Check(KelvoEmptyClipboard() == 1, "KelvoEmptyClipboard failed");
  /* A NULL buffer of size 0 only asks for the size, and 0 means there is no DIB. */
  Check(KelvoGetClipboardDIB(NULL, 0) == 0, "an emptied clipboard holds a DIB");
  Check(KelvoCopyToClipboard(ctx) == 1, "KelvoCopyToClipboard failed");
  Check(KelvoCloseClipboard() == 1, "KelvoCloseClipboard failed");
  Check(KelvoCloseClipboard() == 0, "the clipboard closed twice");
  Check(KelvoGetClipboardDIB(NULL, 0) == 0, "a closed clipboard was read");

  /* Read back: header, colour table, rows bottom-up of (WIDTH + 3) & ~3 bytes. */
  const int32_t rowSize = (WIDTH + 3) & ~3;
  /* 40 bytes of header, 256 colours of 4 bytes and 24 rows of 64 bytes: 40 + 1024 + 1536 = 2600. */
  const int32_t expected = 40 + 1024 + rowSize * HEIGHT;
  Check(KelvoOpenClipboard(NULL) == 1, "the clipboard did not open again");
  const int32_t size = KelvoGetClipboardDIB(NULL, 0);
  Check(size == expected, "the clipboard's DIB has the wrong size");
  uint8_t *dib = malloc((size_t)expected);
  /* The buffer holds the expected size, and the offsets below assume that layout, so a DIB of
     another size is not examined. */
  if (dib != NULL && size == expected) {
    /* The result is the whole size, 2600, even when only 40 bytes were asked for. */
    Check(KelvoGetClipboardDIB(dib, 40) == expected, "a short read did not give the whole size");
    Check(KelvoGetClipboardDIB(dib, expected) == expected, "KelvoGetClipboardDIB failed");
    KELVODIBHEADER header;
    memcpy(&header, dib, sizeof header);
    Check(header.width == WIDTH && header.height == HEIGHT && header.bitCount == 8,
          "the clipboard's header does not describe the surface");
    int coloursMatch = 1;
    for (int i = 0; i < 256; ++i) {
      /* Table entries are stored blue, green, red, zero; entry 7 starts at byte 40 + 28 = 68. */
      const uint8_t *entry = dib + 40 + 4 * i;
      coloursMatch &= entry[0] == ctx->colors[i].blue && entry[1] == ctx->colors[i].green &&
                      entry[2] == ctx->colors[i].red && entry[3] == 0;
    }
    Check(coloursMatch, "the clipboard's colour table is not the surface's");
    for (int32_t y = 0; y < HEIGHT; ++y) {
      /* The top row is stored last: y = 0 reads from 40 + 1024 + 23 * 64 = 2536. */
      const uint8_t *row = dib + 40 + 1024 + (HEIGHT - 1 - y) * rowSize;
      for (int32_t x = 0; x < WIDTH; ++x) {
        if (row[x] != Pixel(ctx, x, y)) {
          fprintf(stderr, "text_clipboard: clipboard pixel %d, %d is %u, not %u\n", (int)x, (int)y,
                  row[x], Pixel(ctx, x, y));
          ++failures;
          /* Ends the outer loop as well, so one bad copy gives one message instead of up to 1536. */
          y = HEIGHT;
          break;
        }
      }
    }
  }
  free(dib);
  Check(KelvoEmptyClipboard() == 1 && KelvoGetClipboardDIB(NULL, 0) == 0,
        "emptying did not drop the DIB");
  Check(KelvoCloseClipboard() == 1, "KelvoCloseClipboard failed");
}

int main(void) {
  KELVO ctx = {0};
  KelvoInit(&ctx);
  for (int i = 0; i < 256; ++i) {
    ctx.colors[i].red = (uint8_t)i;
    ctx.colors[i].green = (uint8_t)(255 - i);
    ctx.colors[i].blue = (uint8_t)(i / 2);
  }
  KelvoSize(&ctx, WIDTH, HEIGHT, KELVO_NO_PATTERN, NULL);
  /* The tests index pixels by WIDTH and HEIGHT, so without a surface of that size they cannot run. */
  if (ctx.width != WIDTH || ctx.height != HEIGHT) {
    fprintf(stderr, "text_clipboard: no %d x %d surface\n", WIDTH, HEIGHT);
    return 1;
  }
  TestText(&ctx);
  TestClipboard(&ctx);
  KelvoEnd(&ctx);
  return failures != 0;
}
