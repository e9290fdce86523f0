#!/usr/bin/python3
# Writes tar archives of the earlier packed layout for the converter's
# tests: earlier-tar.py OUT MEMBER... [--- OUT MEMBER...]... where each member
# is NAME=PATH (a plain file with PATH's bytes), NAME/ (a folder) or
# NAME->TARGET (a symbolic link). Names go in exactly as given, unsafe ones
# included.
import io, sys, tarfile

def write(out, members):
    with tarfile.open(out, "w", format=tarfile.GNU_FORMAT) as archive:
        for member in members:
            if "->" in member:
                name, target = member.split("->", 1)
                info = tarfile.TarInfo(name)
                info.type = tarfile.SYMTYPE
                info.linkname = target
                archive.addfile(info)
            elif member.endswith("/"):
                info = tarfile.TarInfo(member.rstrip("/"))
                info.type = tarfile.DIRTYPE
                info.mode = 0o755
                archive.addfile(info)
            else:
                name, path = member.split("=", 1)
                data = open(path, "rb").read()
                info = tarfile.TarInfo(name)
                info.size = len(data)
                archive.addfile(info, io.BytesIO(data))

group = []
for argument in sys.argv[1:] + ["---"]:
    if argument == "---":
        if group:
            write(group[0], group[1:])
        group = []
    else:
        group.append(argument)
