"""Writes the cat's animator controller "Characters/Animators/CatType01.controller.json".

    python3 tools/catgen/make_controller.py RESOURCE_ROOT

States name the clips inside each fur model. "idle" is the sitting loop; "lie" (the starving pose)
and "eat" are played directly by the game; the reactions and "Sit" are triggers. A reaction plays
its clip once and returns to "idle"; "Sit" settles back to sitting from anywhere but the eating
scene, which ends by itself.
"""

import json
import os
import sys

REACTIONS = ["Stroke", "Stretch", "SitTail", "MeatLoaf", "Grooming", "Lie"]
FADE = 0.25


def controller():
    triggers = ["Sit"] + REACTIONS
    back_to_idle = {"to": "idle", "hasExitTime": True, "exitTime": 1.0, "duration": FADE}
    sit = {"to": "Sit", "conditions": [{"parameter": "Sit", "mode": "if"}], "duration": 0.3}
    states = [
        {"name": "idle", "clip": "idle", "loop": True, "transitions": [sit]},
        {"name": "Sit", "clip": "Sit", "loop": False, "transitions": [back_to_idle]},
        {"name": "lie", "clip": "lie", "loop": True,
         "transitions": [dict(sit, duration=0.6)]},
        {"name": "eat", "clip": "eat", "loop": False, "transitions": [back_to_idle]},
    ]
    for name in REACTIONS:
        states.append({"name": name, "clip": name, "loop": False, "transitions": [sit, back_to_idle]})
    return {
        "name": "CatType01",
        "parameters": [{"name": t, "type": "trigger"} for t in triggers],
        "defaultState": "idle",
        "states": states,
        "anyStateTransitions": [
            {"to": name, "conditions": [{"parameter": name, "mode": "if"}], "duration": 0.2}
            for name in REACTIONS
        ],
    }


def main():
    out = os.path.join(sys.argv[1], "Characters", "Animators")
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, "CatType01.controller.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(controller(), f, indent=2)
        f.write("\n")
    print("catgen:", path)


main()
