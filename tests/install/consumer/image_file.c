/*
 * PNG sprite sheets of every colour type registered with PatEntryImageFile,
 * through the installed header alone, and compared with the pixels that
 * libpng's own simplified reader decodes from the same files.
 *
 *   image_file FOLDER    (an empty folder to work in)
 */
#include <png.h>
#include <stdio.h>
#include <string.h>

#include "kelvo/kelvo.h"

enum { kWidth = 8, kHeight = 4, kCellWidth = 4, kCellHeight = 2, kKey = 5 };

static int failures = 0;

static void Check(int ok, const char *what) {
  if (!ok) {
    fprintf(stdout, "FAILED: %s\n", what);
    ++failures;
  }
}

/* Entry i is red 5i, green 3i, blue i (mod 256): all differ. Entries
 * 200..203 are greys that no other entry has. */
static KELVOCOLOR palette[256];

static void MakePalette(void) {
  for (int i = 0; i < 256; ++i) {
    palette[i].red = (uint8_t)(5 * i);
    palette[i].green = (uint8_t)(3 * i);
    palette[i].blue = (uint8_t)i;
    palette[i].reserved = 0;
  }
  for (int i = 0; i < 4; ++i) {
    const uint8_t grey = (uint8_t)(0x33 * (i + 1));
    palette[200 + i].red = palette[200 + i].green = palette[200 + i].blue = grey;
  }
}

/* The picture's pixel (x, y) as a palette index; the bottom-right pixel of
 * each cell is transparent where the type has alpha. */
static int IndexAt(int x, int y, int grey) {
  return grey ? 200 + (x + y) % 4 : 20 + 10 * ((x * 3 + y * 5) % 7);
}

typedef struct Type {
  const char *name;
  int colourType;
  int bitDepth;
} Type;

static int Channels(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
  }
}

static int Transparent(int x, int y) { return x % kCellWidth == kCellWidth - 1 && y % kCellHeight == 1; }

/* Writes the sheet with libpng's writer; an indexed one has PLTE entries
 * 0..9 (colours of palette indices 20, 30, ..., 80 and 200..203 in another
 * order) and entry 10 transparent through tRNS. */
static int WriteSheet(const char *path, const Type *type) {
  FILE *file = fopen(path, "wb");
  if (file == NULL) return 0;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(file);
    return 0;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, kWidth, kHeight, type->bitDepth, type->colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const int indexed = type->colourType == PNG_COLOR_TYPE_PALETTE;
  if (indexed) {
    png_color plte[11];
    png_byte alpha[11];
    for (int i = 0; i < 11; ++i) {
      const KELVOCOLOR c = palette[i < 7 ? 20 + 10 * i : 193 + i];
      plte[i].red = c.red;
      plte[i].green = c.green;
      plte[i].blue = c.blue;
      alpha[i] = i == 10 ? 0 : 255;
    }
    png_set_PLTE(png, info, plte, 11);
    png_set_tRNS(png, info, alpha, 11, NULL);
  }
  png_write_info(png, info);
  const int grey = (type->colourType & PNG_COLOR_MASK_COLOR) == 0;
  const int bytes = type->bitDepth / 8;
  png_byte row[kWidth * 4 * 2];
  for (int y = 0; y < kHeight; ++y) {
    png_byte *out = row;
    for (int x = 0; x < kWidth; ++x) {
      if (indexed) {
        *out++ = (png_byte)(Transparent(x, y) ? 10 : (x + 2 * y) % 10);
        continue;
      }
      const KELVOCOLOR c = palette[IndexAt(x, y, grey)];
      const int a = Transparent(x, y) ? 0 : 255;
      int samples[4] = {c.red, c.green, c.blue, a};
      if (grey) samples[1] = a;
      const int count = Channels(type->colourType);
      for (int s = 0; s < count; ++s) {
        /* Both bytes of a 16-bit sample: v * 257, which is v again at 8 bits. */
        for (int b = 0; b < bytes; ++b) *out++ = (png_byte)samples[s];
      }
    }
    png_write_row(png, row);
  }
  png_write_end(png, NULL);
  png_destroy_write_struct(&png, &info);
  return fclose(file) == 0;
}

/* The sheet as libpng's simplified reader decodes it, as 8-bit RGBA. A
 * 16-bit sheet is read at 16 bits (its samples as stored, where the 8-bit
 * read would convert them from linear light) and each sample's high byte
 * taken; its alpha is 0 or full, so premultiplying changes no colour kept. */
static int Decode(const char *path, int bitDepth, png_byte *rgba) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return 0;
  if (image.width != kWidth || image.height != kHeight) return 0;
  if (bitDepth == 8) {
    image.format = PNG_FORMAT_RGBA;
    return png_image_finish_read(&image, NULL, rgba, 0, NULL);
  }
  png_uint_16 wide[kWidth * kHeight * 4];
  image.format = PNG_FORMAT_LINEAR_RGB_ALPHA;
  if (!png_image_finish_read(&image, NULL, wide, 0, NULL)) return 0;
  for (int i = 0; i < kWidth * kHeight * 4; ++i) rgba[i] = (png_byte)(wide[i] >> 8);
  return 1;
}

static int NearestExact(const png_byte *p) {
  for (int i = 0; i < 256; ++i) {
    if (palette[i].red == p[0] && palette[i].green == p[1] && palette[i].blue == p[2]) return i;
  }
  return -1;
}

/* Pixel (x, y) of the sheet, from the cell that holds it: cells are numbered
 * row by row from the top, and a cell's DIB rows run bottom row first. */
static int CellPixel(int32_t first, int x, int y) {
  const PATSLOT *cell = &PatSlots[first + y / kCellHeight * (kWidth / kCellWidth) + x / kCellWidth];
  const KELVODIBHEADER *header = (const KELVODIBHEADER *)cell->info;
  const int stride = (header->width + 3) & ~3;
  return cell->dib[(kCellHeight - 1 - y % kCellHeight) * stride + x % kCellWidth];
}

static int reports = 0;
static void CountReport(int32_t code, const char *subject, const char *text, void *user) {
  (void)code, (void)subject, (void)text, (void)user;
  ++reports;
}

static char noticed[512];
static void KeepNotice(const char *operation, const char *text, void *user) {
  (void)operation, (void)user;
  snprintf(noticed, sizeof noticed, "%s", text);
}

static void TryType(const char *folder, const Type *type) {
  char path[1024];
  snprintf(path, sizeof path, "%s/%s.png", folder, type->name);
  char what[256];
  snprintf(what, sizeof what, "%s: written and decoded", type->name);
  png_byte rgba[kWidth * kHeight * 4];
  if (!WriteSheet(path, type) || !Decode(path, type->bitDepth, rgba)) {
    Check(0, what);
    return;
  }
  const int32_t first = PatFindFree(4);
  snprintf(what, sizeof what, "%s: four cells mapped onto the palette", type->name);
  Check(PatEntryImageFile(first, 4, path, kCellWidth, kCellHeight, kKey, palette) == 4, what);
  int same = 1;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const png_byte *p = &rgba[(y * kWidth + x) * 4];
      const int want = p[3] == 0 ? kKey : NearestExact(p);
      if (CellPixel(first, x, y) != want) same = 0;
    }
  }
  snprintf(what, sizeof what, "%s: every pixel its colour's index, transparent ones the key", type->name);
  Check(same && PatSlots[first].key == kKey, what);
  PatFreeAll(first);
}

int main(int argc, char **argv) {
  if (argc != 2) return 2;
  MakePalette();
  KelvoSetErrorHandler(CountReport, NULL);
  KelvoSetNoticeHandler(KeepNotice, NULL);
  static const Type types[] = {
      {"grey8", PNG_COLOR_TYPE_GRAY, 8},       {"grey16", PNG_COLOR_TYPE_GRAY, 16},
      {"grey_alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8}, {"grey_alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
      {"rgb8", PNG_COLOR_TYPE_RGB, 8},         {"rgb16", PNG_COLOR_TYPE_RGB, 16},
      {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8},  {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16},
      {"indexed", PNG_COLOR_TYPE_PALETTE, 8},
  };
  for (size_t i = 0; i < sizeof types / sizeof types[0]; ++i) TryType(argv[1], &types[i]);
  Check(reports == 0, "no reports for readable sheets");

  /* Without a palette an indexed sheet keeps its indices, as written. */
  char path[1024];
  snprintf(path, sizeof path, "%s/indexed.png", argv[1]);
  Check(PatEntryImageFile(0, 4, path, kCellWidth, kCellHeight, -1, NULL) == 4, "indexed sheet in its own palette");
  int same = 1;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (CellPixel(0, x, y) != (Transparent(x, y) ? 10 : (x + 2 * y) % 10)) same = 0;
    }
  }
  Check(same, "indexed sheet keeps its indices");
  PatFreeAll(0);

  /* A true-colour sheet without a palette is refused, reported and noticed. */
  snprintf(path, sizeof path, "%s/rgba8.png", argv[1]);
  Check(PatEntryImageFile(0, 4, path, kCellWidth, kCellHeight, -1, NULL) == 0, "true colour refused");
  Check(reports == 1, "the refusal is reported");
  Check(strstr(noticed, "is a true-colour image") != NULL, "the refusal is noticed");

  KelvoSetErrorHandler(NULL, NULL);
  KelvoSetNoticeHandler(NULL, NULL);
  if (failures == 0) printf("image_file: all checks passed\n");
  return failures == 0 ? 0 : 1;
}
