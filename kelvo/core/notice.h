// Telling a program why an operation failed quietly. The text is only
// composed when a notice handler is installed, so a quiet failure costs
// nothing more than it did; errno is kept, since callers read it after.
#pragma once

#include "kelvo/kelvo.h"

namespace kelvo {

// `format` is a printf format; a text of more than 1023 bytes is cut at a
// character's start.
void Notice(const char* operation, const char* format, ...) __attribute__((format(printf, 2, 3)));

// For drawing, which reports nothing: a context that KelvoInit did not
// initialise (or that was ended) draws nothing, and this says so.
inline void NoticeIfNotInitialised(const char* operation, const KELVO* ctx) {
  if (ctx != nullptr && ctx->self != ctx) {
    Notice(operation,
           "the KELVO at %p was not initialised with KelvoInit, or was ended since",
           static_cast<const void*>(ctx));
  }
}

}  // namespace kelvo
