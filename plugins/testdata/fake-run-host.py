#!/usr/bin/python3
# A stand-in for the plug-in host's run mode. It answers the load request
# with a canned loaded reply, then follows the behaviour named by the
# plug-in file's name (the load request's "path").
import json, mmap, os, struct, sys, time

def reply(value):
    sys.stdout.write(json.dumps(value, separators=(",", ":")) + "\n")
    sys.stdout.flush()

def loaded():
    return {"loaded": {
        "descriptor": {"format": "clap", "id": "fake.synth", "name": "Fake Synth", "vendor": "Tests",
                       "version": "0.1", "instrument": True},
        "parameters": [
            {"id": 9, "name": "Gain", "module": "", "minimum": -60.0, "maximum": 6.0, "default": 0.0,
             "stepped": False, "automatable": True, "hidden": False},
            {"id": 2, "name": "Tone", "module": "", "minimum": 0.0, "maximum": 1.0, "default": 0.5,
             "stepped": False, "automatable": True, "hidden": False}],
        "values": [0.0, 0.5], "latency": 16, "stateful": True, "windowed": False}}

def serve_region(path):
    with open(path, "r+b") as f:
        region = mmap.mmap(f.fileno(), 0)
    struct.pack_into("<Q", region, 8 * 8, 1)  # the audio thread "runs"
    return region

if sys.argv[1:] != ["run"]:
    sys.exit(1)
load = json.loads(sys.stdin.readline())["load"]
behaviour = os.path.basename(load["path"]).split(".")[0]
print("fake host loading " + behaviour, file=sys.stderr, flush=True)

if behaviour == "crash-on-load":
    sys.exit(3)
if behaviour == "never-answer":
    time.sleep(60)
    sys.exit(0)
if behaviour == "fail-load":
    reply({"failed": {"reason": "The plugin could not be opened."}})
    sys.exit(0)
if behaviour == "other-kind":
    reply("done")
    sys.exit(0)

region = serve_region(load["region"])
reply(loaded())

# A host that stays sleeps far past the tests' hang deadline, so a bridge
# that does not kill it is seen to wait.
if behaviour == "close-stdout":
    sys.stdout.close()
    os.close(1)
    time.sleep(600)
if behaviour == "crash-soon":
    time.sleep(0.1)
    print("the plugin fell over", file=sys.stderr, flush=True)
    sys.exit(3)

saves = 0
for line in sys.stdin:
    request = json.loads(line)
    if behaviour == "log-line":
        print("a plain log line from the plugin", flush=True)
    if request == "quit":
        if behaviour == "ignore-quit":
            time.sleep(600)
        sys.exit(0)
    if request == "save-state":
        saves += 1
        # The first save is never answered, as when a reply is lost.
        if behaviour == "lose-first-save" and saves == 1:
            continue
        state = {"odd-state": "0a1", "zz-state": "zz", "empty-state": ""}.get(behaviour, "0a1bff")
        if behaviour == "late-save":
            time.sleep(0.4)
        reply({"state": {"state": state}})
    elif "load-state" in request:
        if behaviour == "late-save":
            reply({"failed": {"reason": "The state was refused."}})
        else:
            reply("done")
    elif "knob-texts" in request:
        values = request["knob-texts"]["values"]
        if behaviour == "moved-during-knobs":
            reply({"moved": {"parameter": 9, "value": 0.25}})
            reply({"gesture": {"parameter": 9, "begun": True}})
            reply("changed")
            reply("window-closed")
        if behaviour == "many-moves":
            for i in range(5000):
                reply({"moved": {"parameter": 9, "value": float(i)}})
        if behaviour == "state-for-knobs":
            reply({"state": {"state": ""}})
        elif behaviour == "short-knobs":
            reply({"knob-texts": {"texts": ["%g" % v for v in values][:-1]}})
        else:
            reply({"knob-texts": {"texts": ["%g" % v for v in values]}})
    else:
        reply({"failed": {"reason": "Not in this fake."}})
time.sleep(600 if behaviour == "ignore-quit" else 0)
