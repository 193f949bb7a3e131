#!/usr/bin/python3
"""Writes the effect templates (assets/Resources/FX/FXprefab/*.prefab.json) from the settings below.

Each effect is an object tree of particle systems with the component that ends it (OneTimeEffect for
the full-screen effects, LimitTimeEffect for the short ones; the hungry mark is hidden by the game).
Edit the numbers here and run scripts/make-fx-art.sh again.
"""

import json
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Resources", "FX", "FXprefab")

FADE = [{"time": 0, "color": [1, 1, 1, 0]}, {"time": 0.12, "color": [1, 1, 1, 1]},
        {"time": 0.7, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 1, 1, 0]}]
FADE_OUT = [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 1, 1, 0]}]
POP = [{"time": 0, "value": 0.3}, {"time": 0.2, "value": 1.1}, {"time": 0.35, "value": 1.0}, {"time": 1, "value": 0.8}]
GROW = [{"time": 0, "value": 0.2}, {"time": 1, "value": 1.4}]
UP = [-90, 0, 0]  # cones emit along local z; this turns them upwards


def system(**fields):
    return {"type": "ParticleSystem", "fields": fields}


def renderer(blend, texture):
    return {"type": "ParticleSystemRenderer", "fields": {"blend": blend, "texture": "FX/Textures/" + texture}}


def limit(seconds):
    return {"type": "LimitTimeEffect", "fields": {"_time": seconds}}


ONE_TIME = {"type": "OneTimeEffect"}


def node(name, components, children=None, position=None, rotation=None):
    o = {"name": name}
    if position or rotation:
        o["transform"] = {}
        if position:
            o["transform"]["position"] = position
        if rotation:
            o["transform"]["rotation"] = rotation
    o["components"] = components
    if children:
        o["children"] = children
    return o


def heart_gli():
    # Hearts rising from the cat after a feeding; the root only carries the timer.
    hearts = system(duration=1.0, looping=False, rateOverTime=6, bursts=[{"time": 0, "count": 5}],
                    startLifetime=[1.3, 1.8], startSpeed=[0.8, 1.6], startSize=[0.35, 0.6], startRotation=[-20, 20],
                    shape="Cone", shapeAngle=35, shapeRadius=0.5, gravityModifier=-0.03,
                    startColor={"min": [1, 0.55, 0.65, 1], "max": [1, 0.75, 0.8, 1]}, colorOverLifetime=FADE,
                    sizeOverLifetime=POP, simulationSpace="World")
    glints = system(duration=1.0, looping=False, rateOverTime=10, startLifetime=[0.4, 0.8], startSpeed=[0.5, 1.2],
                    startSize=[0.12, 0.25], shape="Sphere", shapeRadius=0.8, startColor=[1, 0.95, 0.8, 1],
                    colorOverLifetime=FADE, simulationSpace="World")
    return node("heart_gli", [system(duration=1.2, looping=False, rateOverTime=0, startLifetime=0.05, maxParticles=1),
                              limit(2.6)],
                [node("Hearts", [hearts, renderer("Alpha", "Heart")], position=[0, 1.6, 0], rotation=UP),
                 node("Glints", [glints, renderer("Additive", "Sparkle")], position=[0, 1.6, 0])])


def fairy_gli():
    # Sparkles and a small ring where the cat was touched.
    sparkles = system(duration=0.3, looping=False, rateOverTime=0, bursts=[{"time": 0, "count": 14}],
                      startLifetime=[0.4, 0.8], startSpeed=[0.8, 2.0], startSize=[0.12, 0.3], startRotation=[0, 90],
                      shape="Sphere", shapeRadius=0.05, gravityModifier=0.05,
                      startColor={"min": [1, 0.85, 0.4, 1], "max": [1, 1, 0.9, 1]}, colorOverLifetime=FADE)
    pop = system(duration=0.3, looping=False, rateOverTime=0, bursts=[{"time": 0, "count": 1}], startLifetime=0.35,
                 startSpeed=0, startSize=0.5, startColor=[1, 0.9, 0.7, 0.8],
                 sizeOverLifetime=[{"time": 0, "value": 0.4}, {"time": 1, "value": 1.6}], colorOverLifetime=FADE_OUT)
    return node("fairy_gli", [sparkles, renderer("Additive", "Sparkle"), limit(1.0)],
                [node("Pop", [pop, renderer("Additive", "Ring")])])


def hungry():
    # A bowl bubble that bobs up and fades over and over, with a few sighs under it.
    bubble = system(duration=1.6, looping=True, rateOverTime=0, bursts=[{"time": 0, "count": 1}], startLifetime=1.6,
                    startSpeed=0.25, startSize=0.7, shape="Cone", shapeAngle=0, shapeRadius=0.01,
                    colorOverLifetime=FADE, sizeOverLifetime=POP)
    sighs = system(duration=1.0, looping=True, rateOverTime=3, startLifetime=[1.0, 1.4], startSpeed=[0.2, 0.4],
                   startSize=[0.08, 0.16], shape="Sphere", shapeRadius=0.3, startColor=[0.75, 0.85, 1.0, 0.8],
                   colorOverLifetime=FADE)
    return node("hungry", [],
                [node("Bubble", [bubble, renderer("Alpha", "Hungry")], position=[1.9, 2.9, -1.2], rotation=UP),
                 node("Sighs", [sighs, renderer("Alpha", "SoftDot")], position=[1.9, 2.5, -1.2])])


def yummy():
    # Hearts and stars all through the meal; the root's hearts end the effect (and the dim).
    hearts = system(duration=7.6, looping=False, rateOverTime=2.5, startDelay=0.3, startLifetime=[1.0, 1.4],
                    startSpeed=[0.6, 1.2], startSize=[0.3, 0.5], startRotation=[-25, 25], shape="Cone", shapeAngle=40,
                    shapeRadius=0.6, startColor={"min": [1, 0.6, 0.7, 1], "max": [1, 0.85, 0.5, 1]},
                    colorOverLifetime=FADE, sizeOverLifetime=POP)
    stars = system(duration=7.6, looping=False, rateOverTime=3, startLifetime=[0.6, 1.0], startSpeed=[0.8, 1.6],
                   startSize=[0.15, 0.3], startRotation=[0, 72], shape="Sphere", shapeRadius=0.6,
                   startColor=[1, 0.92, 0.55, 1], colorOverLifetime=FADE)
    return node("yummy", [hearts, renderer("Alpha", "Heart"), ONE_TIME],
                [node("Stars", [stars, renderer("Additive", "Star")])], rotation=UP)


def yummy_bone():
    # Crumbs falling from the mouth while the cat eats (under the mouth bone, in its small units).
    crumbs = system(duration=8.0, looping=False, rateOverTime=7, startLifetime=[0.4, 0.7], startSpeed=[0.2, 0.5],
                    startSize=[0.012, 0.025], shape="Sphere", shapeRadius=0.01, gravityModifier=0.12,
                    simulationSpace="World", colorOverLifetime=FADE)
    return node("yummy(Bone015)", [crumbs, renderer("Alpha", "Crumb"), limit(8.5)])


def box(name, colour_min, colour_max, shine_texture):
    # Confetti bursting in front of the camera, a ring and a shine; ends when the confetti has fallen.
    confetti = system(duration=0.4, looping=False, rateOverTime=0, bursts=[{"time": 0, "count": 70}],
                      startLifetime=[1.4, 2.2], startSpeed=[2.5, 5.0], startSize=[0.15, 0.32], startRotation=[0, 360],
                      shape="Sphere", shapeRadius=0.2, gravityModifier=0.12, textureSheetAnimation=True,
                      textureSheetTilesX=2, textureSheetTilesY=2, textureSheetStartFrame=[0, 4],
                      textureSheetFrameOverTime=[{"time": 0, "value": 0}, {"time": 1, "value": 0}],
                      colorOverLifetime=FADE, maxParticles=200)
    burst = system(duration=0.3, looping=False, rateOverTime=0, bursts=[{"time": 0, "count": 1}], startLifetime=0.7,
                   startSpeed=0, startSize=2.4, sizeOverLifetime=GROW, startColor=colour_max, colorOverLifetime=FADE_OUT)
    shine = system(duration=0.6, looping=False, rateOverTime=0,
                   bursts=[{"time": 0, "count": 18}, {"time": 0.3, "count": 10}], startLifetime=[0.8, 1.3],
                   startSpeed=[1.0, 3.0], startSize=[0.3, 0.6], startRotation=[0, 90], shape="Sphere", shapeRadius=0.3,
                   startColor={"min": colour_min, "max": colour_max}, colorOverLifetime=FADE, sizeOverLifetime=POP)
    return node(name, [confetti, renderer("Alpha", "Confetti"), ONE_TIME],
                [node("Burst", [burst, renderer("Additive", "Ring")]),
                 node("Shine", [shine, renderer("Additive", shine_texture)])], position=[0, 1.6, -4])


def cooltime_end():
    sparkles = system(duration=0.5, looping=False, rateOverTime=0, bursts=[{"time": 0, "count": 24}],
                      startLifetime=[0.8, 1.3], startSpeed=[1.0, 2.4], startSize=[0.15, 0.35], shape="Sphere",
                      shapeRadius=0.2, gravityModifier=0.08, startColor={"min": [0.6, 0.9, 1, 1], "max": [1, 1, 1, 1]},
                      colorOverLifetime=FADE)
    ring = system(duration=0.3, looping=False, rateOverTime=0, bursts=[{"time": 0, "count": 1}], startLifetime=0.8,
                  startSpeed=0, startSize=2.0, sizeOverLifetime=[{"time": 0, "value": 0.1}, {"time": 1, "value": 1.5}],
                  startColor=[0.7, 0.95, 1, 1], colorOverLifetime=FADE_OUT)
    return node("cooltime_end", [sparkles, renderer("Additive", "Sparkle"), ONE_TIME],
                [node("Ring", [ring, renderer("Additive", "Ring")])])


def main():
    os.makedirs(OUT, exist_ok=True)
    effects = [heart_gli(), fairy_gli(), hungry(), yummy(), yummy_bone(),
               box("LuckyBox", [1, 0.85, 0.4, 1], [1, 1, 0.85, 1], "Star"),
               box("GiftBox", [1, 0.55, 0.7, 1], [1, 0.85, 0.9, 1], "Heart"), cooltime_end()]
    for effect in effects:
        with open(os.path.join(OUT, effect["name"] + ".prefab.json"), "w", encoding="utf-8") as f:
            json.dump(effect, f, indent=1)
            f.write("\n")
    print("effect templates written:", ", ".join(e["name"] for e in effects))
    return 0


if __name__ == "__main__":
    sys.exit(main())
