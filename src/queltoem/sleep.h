// The library's pause (on the library clock), with a hook so that tests can count pauses
// instead of waiting.
#pragma once

using ov_sleep_fn = void (*)(int usec);

// Replaces the pause of hl_usleep for the whole process; null restores the real sleep.
// Returns the previous hook (null for the real sleep).
ov_sleep_fn ov_sleep_hook_set(ov_sleep_fn hook);
