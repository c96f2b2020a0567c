#!/usr/bin/env python3
"""A FUSE folder whose listing never returns, as a dead network mount's does.

Usage: stuck_fuse.py MOUNTPOINT. Mounts an empty folder at MOUNTPOINT through /dev/fuse (needs
the right to mount), prints "ready" once mounted and answers every request but a listing's,
which it leaves waiting, so the reader sleeps in the kernel; it prints "listing" for each. Ends on SIGTERM, also when its
parent ends, and takes the mount with it: the waiting readers are then let go.
"""
import ctypes
import os
import signal
import struct
import sys

FUSE_LOOKUP, FUSE_FORGET, FUSE_GETATTR, FUSE_STATFS = 1, 2, 3, 17
FUSE_INIT, FUSE_OPENDIR, FUSE_READDIR, FUSE_RELEASEDIR = 26, 27, 28, 29
FUSE_INTERRUPT, FUSE_BATCH_FORGET, FUSE_READDIRPLUS, FUSE_DESTROY = 36, 42, 44, 38
ENOENT, ENOSYS = 2, 38
MS_NOSUID, MS_NODEV, MNT_DETACH, PR_SET_PDEATHSIG = 2, 4, 2, 1


def main():
    mnt = sys.argv[1]
    libc = ctypes.CDLL(None, use_errno=True)
    fd = os.open("/dev/fuse", os.O_RDWR)
    opts = "fd=%d,rootmode=40755,user_id=%d,group_id=%d,allow_other" % (fd, os.getuid(), os.getgid())
    if libc.mount(b"mirsek-stuck", mnt.encode(), b"fuse", MS_NOSUID | MS_NODEV, opts.encode()) != 0:
        sys.exit("mount: " + os.strerror(ctypes.get_errno()))

    def unmount(*_):
        libc.umount2(mnt.encode(), MNT_DETACH)
        os._exit(0)

    signal.signal(signal.SIGTERM, unmount)
    # The test's end, however it comes, ends the server too.
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    if os.getppid() == 1:
        unmount()

    def reply(unique, error=0, payload=b""):
        os.write(fd, struct.pack("<IiQ", 16 + len(payload), -error, unique) + payload)

    root_attr = struct.pack("<QQQQQQIIIIIIIIII", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0o40755, 2,
                            os.getuid(), os.getgid(), 0, 4096, 0)
    print("ready", flush=True)
    while True:
        try:
            req = os.read(fd, 1 << 20)
        except InterruptedError:
            continue
        except OSError:
            unmount()
        _, opcode, unique, _ = struct.unpack_from("<IIQQ", req)
        if opcode == FUSE_INIT:
            # 7.31, no flags: the kernel speaks the oldest protocol both know.
            reply(unique, 0, struct.pack("<IIIIHHIIHHI28x", 7, 31, 0, 0, 16, 12, 65536, 1, 1, 0, 0))
        elif opcode == FUSE_GETATTR:
            reply(unique, 0, struct.pack("<QII", 1, 0, 0) + root_attr)
        elif opcode == FUSE_OPENDIR:
            reply(unique, 0, struct.pack("<QII", 1, 0, 0))
        elif opcode in (FUSE_READDIR, FUSE_READDIRPLUS):
            print("listing", flush=True)  # which never comes
        elif opcode in (FUSE_INTERRUPT, FUSE_FORGET, FUSE_BATCH_FORGET):
            pass  # no answer is due
        elif opcode == FUSE_LOOKUP:
            reply(unique, ENOENT)
        elif opcode in (FUSE_RELEASEDIR, FUSE_DESTROY):
            reply(unique)
        else:
            reply(unique, ENOSYS)


if __name__ == "__main__":
    main()
