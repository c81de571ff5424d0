/*
 * Platform objects as the library's records and operations see them: opaque
 * handles to things the platform layer owns, plus resource identifiers.
 */
#ifndef KELVO_PLATFORM_KELVO_PLATFORM_H
#define KELVO_PLATFORM_KELVO_PLATFORM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A loaded module: the program itself or a run-time provider. */
typedef struct KelvoModuleObject *KELVOMODULE;
/* A loaded resource of a module. */
typedef struct KelvoResourceObject *KELVORESOURCE;
/* A surface of the display device (full-screen mode). */
typedef struct KelvoDisplaySurfaceObject *KELVODISPLAYSURFACE;

/*
 * Resource types and names are texts or 16-bit numeric identifiers; an
 * identifier travels in the pointer itself, with the upper bits zero.
 */
#define KELVO_RESOURCE_ID(n) ((const char *)(uintptr_t)(uint16_t)(n))
#define KELVO_IS_RESOURCE_ID(p) (((uintptr_t)(p) >> 16) == 0)

/* Resource types with numeric identifiers. */
#define KELVO_RT_BITMAP KELVO_RESOURCE_ID(2)
#define KELVO_RT_RCDATA KELVO_RESOURCE_ID(10)

/* The program's own module, which holds its embedded resources. */
KELVOMODULE KelvoMainModule(void);

#ifdef __cplusplus
}
#endif

#endif
