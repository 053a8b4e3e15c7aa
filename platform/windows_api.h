#pragma once

// The Windows API for the few places that call it, without windows.h's min and max
// macros, which break std::min and std::max. Empty elsewhere.
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif
