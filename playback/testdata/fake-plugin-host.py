#!/usr/bin/python3
# A stand-in for the plug-in host's run mode that notes what it was asked:
# each request goes as one line into the plug-in file's name with ".log"
# added. A plug-in file whose name begins with "refuse-state" refuses the
# saved state it is given.
import json, mmap, os, struct, sys

if sys.argv[1:] != ["run"]:
    sys.exit(1)
load = json.loads(sys.stdin.readline())["load"]
log = open(load["path"] + ".log", "a")

def note(text):
    log.write(text + "\n")
    log.flush()

def reply(value):
    sys.stdout.write(json.dumps(value, separators=(",", ":")) + "\n")
    sys.stdout.flush()

note("load " + load["id"] + " " + str(load["block"]))
with open(load["region"], "r+b") as f:
    region = mmap.mmap(f.fileno(), 0)
struct.pack_into("<Q", region, 8 * 8, 1)  # the audio thread "runs"
reply({"loaded": {
    "descriptor": {"format": "clap", "id": load["id"], "name": "Fake", "vendor": "Tests",
                   "version": "0.1", "instrument": False},
    "parameters": [], "values": [], "latency": 0, "stateful": True, "windowed": False}})

for line in sys.stdin:
    request = json.loads(line)
    if request == "quit":
        note("quit")
        sys.exit(0)
    if isinstance(request, dict) and "load-state" in request:
        note("load-state " + request["load-state"]["state"])
        if os.path.basename(load["path"]).startswith("refuse-state"):
            reply({"failed": {"reason": "The state was refused."}})
        else:
            reply("done")
    else:
        reply({"failed": {"reason": "Not in this fake."}})
note("end of input")
