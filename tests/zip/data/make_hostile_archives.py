#!/usr/bin/python3
"""Writes damaged and hostile zip archives into the folder given as the only argument."""
import os
import struct
import sys
import zipfile
import zlib

out = sys.argv[1]


def write(name, entries, compression=zipfile.ZIP_DEFLATED):
    path = os.path.join(out, name)
    with zipfile.ZipFile(path, "w", compression) as z:
        for entry_name, data in entries:
            info = zipfile.ZipInfo(entry_name, date_time=(2020, 1, 2, 3, 4, 6))
            info.compress_type = compression
            z.writestr(info, data)
    return path


def patch(path, offset_from_match, match, new_bytes):
    data = bytearray(open(path, "rb").read())
    at = data.find(match)
    assert at >= 0
    data[at + offset_from_match : at + offset_from_match + len(new_bytes)] = new_bytes
    open(path, "wb").write(bytes(data))


# Names that point outside the output folder, each beside a harmless entry.
write("traversal.zip", [
    ("../evil1.txt", b"evil"),
    ("a/../../evil2.txt", b"evil"),
    ("..\\evil3.txt", b"evil"),
    ("C:\\evil4.txt", b"evil"),
    ("/evil5.txt", b"evil"),
    ("\\evil6.txt", b"evil"),
    ("a\\.. \\evil7.txt", b"evil"),
    ("good.txt", b"good"),
])

# A name longer than the reader's 260-byte buffer, then a normal entry.
write("longname.zip", [("d/" + "n" * 300 + ".txt", b"long"), ("short.txt", b"short")])

# A good archive whose stored CRC no longer matches the data.
path = write("badcrc.zip", [("data.txt", b"the real content of the entry " * 100)])
crc = zlib.crc32(b"the real content of the entry " * 100)
raw = bytearray(open(path, "rb").read())
bad = struct.pack("<I", crc ^ 0x00FF0000)
good = struct.pack("<I", crc)
raw = raw.replace(good, bad)
open(path, "wb").write(bytes(raw))

# Deflate data damaged in the middle.
path = write("baddata.zip", [("data.txt", os.urandom(50000))], zipfile.ZIP_DEFLATED)
raw = bytearray(open(path, "rb").read())
for i in range(200, 260):
    raw[i] ^= 0x5A
open(path, "wb").write(bytes(raw))

# The central directory cut short in its first record.
path = write("truncated_cd.zip", [("one.txt", b"one" * 1000), ("two.txt", b"two" * 1000)])
raw = open(path, "rb").read()
cd = raw.find(b"PK\x01\x02")
open(path, "wb").write(raw[: cd + 20])

# Central directory whose entry count and offset point past the end.
path = write("bad_eocd.zip", [("one.txt", b"one")])
raw = bytearray(open(path, "rb").read())
eocd = raw.rfind(b"PK\x05\x06")
raw[eocd + 16 : eocd + 20] = struct.pack("<I", 0x7FFFFFF0)
open(path, "wb").write(bytes(raw))

# An entry that inflates to more than its declared size.
data = b"A" * 200000
path = write("oversize.zip", [("big.txt", data)])
raw = bytearray(open(path, "rb").read())
for sig in (b"PK\x03\x04", b"PK\x01\x02"):
    start = 0
    while True:
        at = raw.find(sig, start)
        if at < 0:
            break
        size_at = at + (22 if sig == b"PK\x03\x04" else 24)
        raw[size_at : size_at + 4] = struct.pack("<I", 1000)
        start = at + 4
open(path, "wb").write(bytes(raw))

# Not an archive at all.
open(os.path.join(out, "notzip.zip"), "wb").write(b"this is not a zip archive" * 10)
