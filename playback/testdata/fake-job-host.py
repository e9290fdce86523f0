#!/usr/bin/python3
# A stand-in for the plug-in host's run mode for the feeder's plug-in jobs.
# The plug-in file's name says how it behaves:
#   "stateless"      keeps no state; any ask for one is noted as a fault
#   "refuse-state"   refuses every state it is given
#   "fail-save"      cannot give its state
#   "gone-on-window" ends when asked to show or hide its window
#   "closing-window" reports its window closed by the person right after
#                    showing it
#   "no-window"      refuses to show its window
#   "slow-knobs"     answers knob texts for parameter 7 only after a second
#   "big-state"      keeps a state of 4 MiB, and refuses any other
# Knob texts are the values as "%g" writes them, none for values of 100 or
# more.
# Every request goes as one line into the plug-in file's path with ".log"
# added, when that folder exists.
import json, mmap, os, struct, sys, time

if sys.argv[1:] != ["run"]:
    sys.exit(1)
load = json.loads(sys.stdin.readline())["load"]
behaviour = os.path.basename(load["path"]).split(".")[0]
log_path = load["path"] + ".log"

def note(text):
    if os.path.isdir(os.path.dirname(log_path)):
        with open(log_path, "a") as log:
            log.write(text + "\n")

def reply(value):
    sys.stdout.write(json.dumps(value, separators=(",", ":")) + "\n")
    sys.stdout.flush()

big_state = bytes((i * 31 + 7) & 0xFF for i in range(4 << 20)).hex()

with open(load["region"], "r+b") as f:
    region = mmap.mmap(f.fileno(), 0)
struct.pack_into("<Q", region, 8 * 8, 1)  # the audio thread "runs"
reply({"loaded": {
    "descriptor": {"format": "clap", "id": load["id"], "name": "Fake Synth", "vendor": "Tests",
                   "version": "0.1", "instrument": True},
    "parameters": [], "values": [], "latency": 0, "stateful": behaviour != "stateless",
    "windowed": True}})

for line in sys.stdin:
    request = json.loads(line)
    name = request if isinstance(request, str) else next(iter(request))
    note(name)
    if name == "quit":
        sys.exit(0)
    if name == "save-state":
        if behaviour == "fail-save":
            reply({"failed": {"reason": "The plugin could not save its state."}})
        elif behaviour == "big-state":
            reply({"state": {"state": big_state}})
        else:
            reply({"state": {"state": "0a1bff"}})
    elif name == "load-state":
        if behaviour == "refuse-state" or (behaviour == "big-state" and request["load-state"]["state"] != big_state):
            reply({"failed": {"reason": "The state was refused."}})
        else:
            reply("done")
    elif name in ("show-window", "hide-window"):
        if behaviour == "gone-on-window":
            sys.exit(0)
        if behaviour == "no-window" and name == "show-window":
            reply({"failed": {"reason": "The plugin could not show its window."}})
            continue
        reply("done")
        if behaviour == "closing-window" and name == "show-window":
            reply("window-closed")
    elif name == "knob-texts":
        asked = request["knob-texts"]
        if behaviour == "slow-knobs" and asked["parameter"] == 7:
            time.sleep(1.0)
        reply({"knob-texts": {"texts": [None if v >= 100 else "%g" % v for v in asked["values"]]}})
    else:
        reply({"failed": {"reason": "Not in this fake."}})
