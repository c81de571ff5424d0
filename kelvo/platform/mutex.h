// Named mutexes: taking one by name blocks while another thread holds it;
// the holder may take it again.
#pragma once

namespace kelvo::platform {

struct NamedMutex;

// Takes (creating if needed) the mutex of that name and returns it held;
// null, and nothing held, when it cannot be created for want of memory.
NamedMutex* AcquireNamedMutex(const char* name);
void ReleaseNamedMutex(NamedMutex* mutex);

// The current process's identifier, for names that must be per-process.
int CurrentProcessId();

}  // namespace kelvo::platform
