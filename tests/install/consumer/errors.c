/*
 * Errors, notices, free pattern numbers, palettes and the version, as a
 * program sees them through the installed header alone.
 *
 *   errors FOLDER    (an empty folder to work in)
 */
#define _POSIX_C_SOURCE 200809L

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "kelvo/kelvo.h"

/* Drives the library into failing calls and compares what its error and notice handlers receive,
   then checks slot search, palette ownership and the version number. Handlers and the pattern
   store are shared by the whole process, so each group hands back cleared handlers and an empty
   store to the next. The handlers copy what they are told into a struct passed through the user
   pointer, and the checks read it after the call returns. A failed check is printed and counted
   without stopping the run, and the count decides the exit status. */
static int failures = 0;

static void Check(int ok, const char *what) {
  if (!ok) {
    fprintf(stdout, "FAILED: %s\n", what);
    ++failures;
  }
}

/* Returns one static buffer, so each call overwrites the previous result. A file that cannot be
   opened reads as an empty string, and content past 4095 bytes is cut to leave room for the
   terminator. */
static char *ReadFile(const char *path) {
  static char text[4096];
  FILE *file = fopen(path, "rb");
  size_t length = 0;
  if (file != NULL) {
    length = fread(text, 1, sizeof text - 1, file);
    fclose(file);
  }
  text[length] = '\0';
  return text;
}

/* The size is passed explicitly because the archive headers written here contain zero bytes, where
   strlen would stop. */
static void WriteFile(const char *path, const char *bytes, size_t size) {
  FILE *file = fopen(path, "wb");
  if (file == NULL) return;
  fwrite(bytes, 1, size, file);
  fclose(file);
}

/* ---- Reports ------------------------------------------------------------ */

typedef struct Caught {
  int count;
  int32_t code;
  char subject[64];
  char text[400];
} Caught;

static void CatchReport(int32_t code, const char *subject, const char *text, void *user) {
  Caught *caught = user;
  ++caught->count;
  caught->code = code;
  snprintf(caught->subject, sizeof caught->subject, "%s", subject);
  snprintf(caught->text, sizeof caught->text, "%s", text);
}

static void CheckReports(const char *folder) {
  Caught caught = {0};
  /* Setting a handler returns the one it replaces, so NULL here holds only while nothing earlier
     in the process has installed one. */
  Check(KelvoSetErrorHandler(CatchReport, &caught) == NULL, "no handler at first");
  DeleteRop(NULL);
  Check(caught.count == 1 && caught.code == KELVO_ERR_ROP_NOT_CREATED, "the handler gets the code");
  Check(strcmp(caught.subject, "DeleteRop") == 0, "the handler gets the subject");
  Check(strncmp(caught.text, "DeleteRop: ", 11) == 0, "the handler gets the composed text");
  Check(KelvoSetErrorHandler(NULL, NULL) == CatchReport, "the previous handler comes back");

  Check(strcmp(KelvoErrorText(KELVO_ERR_RESOURCE_NOT_FOUND), "resource not found") == 0, "-1");
  Check(strcmp(KelvoErrorText(KELVO_ERR_TOO_MANY_PATTERNS), "too many registered patterns") == 0,
        "-2");
  Check(strcmp(KelvoErrorText(KELVO_ERR_OUT_OF_MEMORY), "out of memory") == 0, "-3");
  Check(strcmp(KelvoErrorText(KELVO_ERR_FILE_OPEN), "cannot open the file") == 0, "-4");
  Check(strcmp(KelvoErrorText(-42), "error") == 0, "other codes");

  /* Without a handler: one line on standard error, the debugger output in its file. */
  char errors[512], debug[512];
  snprintf(errors, sizeof errors, "%s/stderr.txt", folder);
  snprintf(debug, sizeof debug, "%s/debug.txt", folder);
  setenv("KELVO_DEBUG_OUTPUT", debug, 1);
  fflush(stderr);
  /* freopen closes the stream's descriptor, so a duplicate keeps the original standard error
     reachable until it is put back. */
  FILE *saved = fdopen(dup(fileno(stderr)), "w");
  Check(freopen(errors, "w", stderr) != NULL, "standard error can be redirected");
  KelvoError(KELVO_ERR_INVALID_HANDLE, "RopFromTbl");
  fflush(stderr);
  /* The flush before this sends the report to the file while the descriptor still points there;
     swapping first would send buffered text to the original stream. */
  dup2(fileno(saved), fileno(stderr));
  fclose(saved);
  const char *line = ReadFile(errors);
  /* 25 characters are "Kelvo Error: " (13) plus "RopFromTbl: " (12). */
  Check(strncmp(line, "Kelvo Error: RopFromTbl: ", 25) == 0, "the box's line");
  /* The first newline must also be the last character, so a second line or a missing newline
     fails. */
  Check(strchr(line, '\n') == line + strlen(line) - 1, "the report is one line");
  /* This reuses the buffer behind line, which must not be read from here on. */
  const char *written = ReadFile(debug);
  Check(strncmp(written, "RopFromTbl: ", 12) == 0 && strchr(written, '\n') != NULL,
        "the debugger output is in its file");
}

/* ---- Notices --------------------------------------------------------------- */

typedef struct Told {
  int count;
  char operation[64];
  char text[1024];
} Told;

static void Tell(const char *operation, const char *text, void *user) {
  Told *told = user;
  ++told->count;
  snprintf(told->operation, sizeof told->operation, "%s", operation);
  snprintf(told->text, sizeof told->text, "%s", text);
}

static void Ignore(int32_t code, const char *subject, const char *text, void *user) {
  (void)code, (void)subject, (void)text, (void)user;
}

/* Demands exactly one notice since the last call, then resets the count so that the next check
   starts from zero. With no notice at all, the printed line shows count 0 beside the strings of an
   earlier one. */
static int ToldThat(Told *told, const char *operation, const char *part) {
  const int ok = told->count == 1 && strcmp(told->operation, operation) == 0 &&
                 strstr(told->text, part) != NULL;
  if (!ok) fprintf(stdout, "told %d: %s: %s\n", told->count, told->operation, told->text);
  told->count = 0;
  return ok;
}

static void CheckNotices(const char *folder) {
  Told told = {0};
  /* Without a handler, reports go to standard error and the debug file; this one drops them so
     that only notices are examined. */
  KelvoSetErrorHandler(Ignore, NULL);
  Check(KelvoSetNoticeHandler(Tell, &told) == NULL, "no notice handler at first");
  char path[512], expected[600];

  snprintf(path, sizeof path, "%s/a.DAR", folder);
  WriteFile(path, "not an archive", 14);
  PatEntryDARFile(0, 10, path);
  Check(ToldThat(&told, "PatEntryDARFile", "is not a DAR archive (it does not begin with \"DAR:8\")"),
        "a file that is no DAR archive");

  snprintf(path, sizeof path, "%s/short.DAR", folder);
  WriteFile(path, "DAR:8\0\1\0\4\0\0\0", 12);
  PatEntryDARFile(0, 10, path);
  Check(ToldThat(&told, "PatEntryDARFile", "is truncated"), "a truncated archive");

  snprintf(path, sizeof path, "%s/new.DAR", folder);
  /* Differs from the truncated header only in its sixth byte, 2 instead of 0, and that number is
     expected in the notice. */
  WriteFile(path, "DAR:8\2\1\0\4\0\0\0", 12);
  PatEntryDARFile(0, 10, path);
  Check(ToldThat(&told, "PatEntryDARFile", "of version 2"), "an archive of a newer version");

  snprintf(path, sizeof path, "%s/missing.bmp", folder);
  Check(PatLoadBmpFile(path) == NULL, "a missing BMP file");
  snprintf(expected, sizeof expected, "cannot open '%s': %s", path, strerror(ENOENT));
  Check(ToldThat(&told, "PatLoadBmpFile", expected), "a missing BMP file is told");

  KELVO ctx = {0};
  KelvoInit(&ctx);
  KelvoSize(&ctx, 8, 8, KELVO_NO_PATTERN, NULL);
  snprintf(path, sizeof path, "%s/x/y.bmp", folder);
  Check(KelvoSaveBMP(&ctx, NULL, path) == 0, "a snapshot into a missing folder");
  snprintf(expected, sizeof expected, "cannot create '%s': %s", path, strerror(ENOENT));
  Check(ToldThat(&told, "KelvoSaveBMP", expected), "the snapshot's reason is told");
  KelvoEnd(&ctx);

  KELVO never = {0};
  PATDRAW request = {0};
  PatDraw(&never, &request);
  Check(ToldThat(&told, "PatDraw", "was not initialised with KelvoInit"),
        "a draw on a context never initialised");

  Check(PatAlloc(PatMax - 1, 1, 1, 0, -1) == PatMax - 1, "the last slot");
  /* Only the last slot is taken, yet -1 finds no room: automatic numbering continues after the
     highest slot and does not search the gaps below. */
  Check(PatAlloc(-1, 1, 1, 0, -1) == -1, "nothing after the last slot");
  Check(ToldThat(&told, "PatAlloc2", "the store is full"), "a full store");
  PatFreeAll(0);

  Check(KelvoSetNoticeHandler(NULL, NULL) == Tell, "the previous notice handler comes back");
  /* The path still names a file in a folder that was never created, so the call fails again, this
     time with nobody to tell. */
  PatEntryDARFile(0, 10, path);
  Check(told.count == 0, "no handler: nothing is told");
  KelvoSetErrorHandler(NULL, NULL);
}

/* ---- Free numbers, palettes, flags, version ------------------------------- */

static void CheckFreeNumbers(void) {
  Check(PatFindFree(1) == 0, "an empty store starts at 0");
  Check(PatAlloc(0, 2, 2, 1, -1) == 0 && PatAlloc(1, 2, 2, 1, -1) == 1 &&
            PatAlloc(4, 2, 2, 1, -1) == 4,
        "patterns 0, 1 and 4");
  Check(PatFindFree(2) == 2, "slots 2 and 3 are free");
  /* With 0, 1 and 4 taken, the gap at 2 and 3 is too short for three, so the run starts at 5. */
  Check(PatFindFree(3) == 5, "three free slots start after 4");
  /* PatCount is the highest used number plus one, not the three patterns registered. */
  Check(PatCount == 5, "finding registers nothing");
  PatFree(1);
  Check(PatFindFree(3) == 1, "a freed slot joins its free neighbours");
  Check(PatFindFree(PatMax) == -1 && PatFindFree(0) == -1, "no run of that length");
  PatFreeAll(0);
}

static void CheckPaletteAndVersion(void) {
  KELVO ctx = {0};
  KelvoInit(&ctx);
  KELVOPALETTE palette = NULL;
  KelvoSize(&ctx, 8, 8, KELVO_NO_PATTERN, &palette);
  Check(palette != NULL, "KelvoSize hands out a palette");
  /* The caller owns the palette that KelvoSize hands out and must delete it, as with one from
     KelvoCreatePalette. */
  KelvoDeletePalette(palette);
  KelvoDeletePalette(KelvoCreatePalette(&ctx));
  KelvoDeletePalette(NULL);
  KelvoEnd(&ctx);

  Check(PD_STIPPLE == (PD_ROP | PD_TBL), "the stipple group");
  Check((PD_SHADE & PD_OPERATION_MASK) == PD_SHADE && (PD_MIRROR & PD_OPERATION_MASK) == 0 &&
            (PD_DOTX & PD_OPERATION_MASK) == 0,
        "the operation mask covers the group and nothing else");
  /* Two decimal digits each for minor and patch: 1.2.3 would give 10203. */
  Check(KelvoVersion() ==
            KELVO_VERSION_MAJOR * 10000 + KELVO_VERSION_MINOR * 100 + KELVO_VERSION_PATCH,
        "the library is the header's version");
}

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  /* Must run first, since it expects that no error handler has been set. */
  CheckReports(argv[1]);
  CheckNotices(argv[1]);
  CheckFreeNumbers();
  CheckPaletteAndVersion();
  return failures == 0 ? 0 : 1;
}
