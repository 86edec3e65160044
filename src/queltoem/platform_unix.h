// The platform layer: the only code that moves records to the driver's descriptor, probes
// device nodes or maps board memory, always through ov_platform(), and the only code that
// looks at errno. Results are error codes of quelt_setup.h.
#pragma once

#include "quelt_driver.h"

extern "C" {

// One ioctl with request number 0; the request code travels in cmd_code only.
// 83 when the ioctl fails, else the record's cmd_reply.
int ov_driver_unix_ioctl(int fd, int code, orvel_base* p);
// As ov_driver_unix_ioctl; on success the ticket that the driver returns in cmd_magic is
// stored at pmagic. 83 (pmagic untouched) when the ioctl fails.
int ov_driver_unix_asyncioctl(int fd, int code, orvel_base* p, int* pmagic);
// Waits for ticket `magic` (0: any) with the poll message. 0 when it completed (for ticket 0
// the completed ticket is stored at pmagic), -1 when the timeout passed, 89 when cancelled.
int ov_driver_unix_asyncpoll(int fd, int magic, int* pmagic, int timeout);
// Collects ticket `magic` with requests 154 (final answer at pres, if pres is not null) and
// 34 (release) in the posted record p, which holds `size` bytes. Returns the result of 34.
int ov_driver_unix_asyncready(int fd, int magic, orvel_base* p, int size, int drivermagic,
                              int* pres);
// Cancels ticket `magic`, or every request of the descriptor for 0 (request 75).
int ov_driver_unix_asynccancel(int fd, int magic);

// Maps region `type` (0..10) of the node, plainly or mirrored (twice, back to back).
// 0, or 1 for a bad type, or 87 with *addr null and *size 0.
int ov_driver_unix_mmap(int fd, int type, char** addr, int* size, int preferedsize, int bmirror);
// Unmaps what ov_driver_unix_mmap mapped. 0, or 87.
int ov_driver_unix_munmap(int fd, int type, char* addr, int size, int bmirror);
}

// What a probe of a device node found.
enum class ov_node_probe { present, absent, busy };

// Opens the node read-write and closes it again at once.
ov_node_probe ov_driver_unix_probe(const char* path);
// Opens the node read-write into *pfd: 0, 162 when there is no such node, 161 when busy.
int ov_driver_unix_opennode(const char* path, int* pfd);
int ov_driver_unix_closenode(int fd);
