# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""Sets the owner recorded in each member of the ZIPs named on the command line to root (user and
group 0), in place. CPack's ZIPs carry Info-ZIP's Unix field (0x7875) with the numeric ids of the
user who packed them, and CPack has no setting for it: without this, the same sources packed by
two users give different bytes. Only those ids change; the members' data and checksums do not."""

import struct
import sys

UNIX_FIELD = 0x7875


def clear_owner(data, start, length):
    at = start
    while at + 4 <= start + length:
        tag, size = struct.unpack_from("<HH", data, at)
        if tag == UNIX_FIELD and size >= 3:
            uid_size = data[at + 5]
            data[at + 6:at + 6 + uid_size] = bytes(uid_size)
            gid_size = data[at + 6 + uid_size]
            data[at + 7 + uid_size:at + 7 + uid_size + gid_size] = bytes(gid_size)
        at += 4 + size


def main(paths):
    for path in paths:
        with open(path, "rb") as file:
            data = bytearray(file.read())
        end = data.rfind(b"PK\x05\x06")
        if end < 0:
            sys.exit(f"{path}: not a ZIP")
        (count,) = struct.unpack_from("<H", data, end + 10)
        (at,) = struct.unpack_from("<I", data, end + 16)
        for _ in range(count):
            if data[at:at + 4] != b"PK\x01\x02":
                sys.exit(f"{path}: a broken central directory")
            name, extra, comment = struct.unpack_from("<HHH", data, at + 28)
            (local,) = struct.unpack_from("<I", data, at + 42)
            clear_owner(data, at + 46 + name, extra)
            local_name, local_extra = struct.unpack_from("<HH", data, local + 26)
            clear_owner(data, local + 30 + local_name, local_extra)
            at += 46 + name + extra + comment
        with open(path, "wb") as file:
            file.write(data)


if __name__ == "__main__":
    main(sys.argv[1:])
