/* Text conversions of the quelt enumerations and mode words. */
#ifndef QUELT_SUPPORT_H
#define QUELT_SUPPORT_H

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
