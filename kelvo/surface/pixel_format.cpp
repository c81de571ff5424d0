// The display's pixel format as the whole library sees it.
#include "kelvo/kelvo.h"

extern "C" {

uint32_t KelvoPixelMasks[3] = {0, 0, 0};
int32_t KelvoBytesPerPixel = 1;

}  // extern "C"
