"""The cat's animation clips as key poses, sampled into glTF channels.

A pose gives, per bone, Euler angles in degrees (x, then y, then z, about the model's own axes at the
joint) and, for "Bip01", a translation. Between keys the pose eases in and out. Every clip writes
every bone, so no clip inherits a bone from the one before it.

Axes (model space, y up, z forward, x the cat's left): +x tips a bone that points up forward and
swings a leg that points down backward; +y turns the face toward the cat's left; +z tilts the top
toward the cat's right.
"""

import math

import numpy as np

FPS = 15.0


def rot_x(a):
    c, s = math.cos(a), math.sin(a)
    return np.array([[1, 0, 0], [0, c, -s], [0, s, c]])


def rot_y(a):
    c, s = math.cos(a), math.sin(a)
    return np.array([[c, 0, s], [0, 1, 0], [-s, 0, c]])


def rot_z(a):
    c, s = math.cos(a), math.sin(a)
    return np.array([[c, -s, 0], [s, c, 0], [0, 0, 1]])


def euler(deg):
    x, y, z = (math.radians(v) for v in deg)
    return rot_z(z) @ rot_y(y) @ rot_x(x)


def quat_xyzw(m):
    tr = m[0, 0] + m[1, 1] + m[2, 2]
    if tr > 0:
        s = math.sqrt(tr + 1.0) * 2
        q = [(m[2, 1] - m[1, 2]) / s, (m[0, 2] - m[2, 0]) / s, (m[1, 0] - m[0, 1]) / s, 0.25 * s]
    elif m[0, 0] > m[1, 1] and m[0, 0] > m[2, 2]:
        s = math.sqrt(1.0 + m[0, 0] - m[1, 1] - m[2, 2]) * 2
        q = [0.25 * s, (m[0, 1] + m[1, 0]) / s, (m[0, 2] + m[2, 0]) / s, (m[2, 1] - m[1, 2]) / s]
    elif m[1, 1] > m[2, 2]:
        s = math.sqrt(1.0 + m[1, 1] - m[0, 0] - m[2, 2]) * 2
        q = [(m[0, 1] + m[1, 0]) / s, 0.25 * s, (m[1, 2] + m[2, 1]) / s, (m[0, 2] - m[2, 0]) / s]
    else:
        s = math.sqrt(1.0 + m[2, 2] - m[0, 0] - m[1, 1]) * 2
        q = [(m[0, 2] + m[2, 0]) / s, (m[1, 2] + m[2, 1]) / s, 0.25 * s, (m[1, 0] - m[0, 1]) / s]
    q = np.array(q)
    q /= np.linalg.norm(q)
    if q[3] < 0:
        q = -q
    return q


def ease(t):
    return t * t * (3 - 2 * t)


def merge(*poses):
    out = {}
    for p in poses:
        for k, v in p.items():
            if k in out and k != "move":
                out[k] = tuple(a + b for a, b in zip(out[k], v))
            else:
                out[k] = v
    return out


def wave(t, period, phase=0.0):
    return math.sin(2 * math.pi * (t / period + phase))


class Clip:
    def __init__(self, name, length, keys=None, pose_at=None, loop=False):
        self.name = name
        self.length = length
        self.keys = keys or []  # (time, pose) with poses as dicts
        self.pose_at = pose_at  # or a function of time giving the pose
        self.loop = loop

    def sample(self, t):
        if self.pose_at:
            return self.pose_at(t)
        keys = self.keys
        if t <= keys[0][0]:
            return keys[0][1]
        for (t0, p0), (t1, p1) in zip(keys, keys[1:]):
            if t <= t1:
                a = ease((t - t0) / (t1 - t0)) if t1 > t0 else 1.0
                out = {}
                for bone in set(p0) | set(p1):
                    v0 = p0.get(bone, (0, 0, 0))
                    v1 = p1.get(bone, (0, 0, 0))
                    out[bone] = tuple(x + (y - x) * a for x, y in zip(v0, v1))
                return out
        return keys[-1][1]

    def channels(self, bones, node_of):
        frames = max(2, int(round(self.length * FPS)) + 1)
        times = np.linspace(0.0, self.length, frames)
        poses = [self.sample(t) for t in times]
        world_rest = {b["name"]: b["rest"] for b in bones}
        out = []
        for b in bones:
            parent_rest = np.eye(3) if b["parent"] is None else world_rest[b["parent"]]
            values = []
            prev = None
            for pose in poses:
                delta = euler(pose.get(b["name"], (0, 0, 0)))
                q = quat_xyzw(parent_rest.T @ delta @ b["rest"])
                if prev is not None and np.dot(prev, q) < 0:
                    q = -q
                values.append(q)
                prev = q
            out.append((node_of[b["name"]], "rotation", times, np.array(values)))
        root_rest = next(b["head"] for b in bones if b["parent"] is None)
        moves = [root_rest + np.array(p.get("move", (0, 0, 0))) for p in poses]
        out.append((node_of["Bip01"], "translation", times, np.array(moves)))
        return out


# Key poses. Bones not named stay at rest.
NEUTRAL = {}


def lying(head_down=0.0):
    """Sphinx-like, on the belly: the back bends forward along its length, the front legs reach
    forward on the floor, the head stays up facing forward."""
    return {
        "move": (0.0, -0.06, 0.015),
        "Bip01 Pelvis": (26, 0, 0),
        "Bip01 Spine": (16, 0, 0),
        "Bip01 Spine1": (10, 0, 0),
        "Bip01 Neck": (-22, 0, 0),
        "Bip01 Head": (-28 + head_down, 0, 0),
        "Bip01 L Thigh": (-16, 0, -4),
        "Bip01 R Thigh": (-16, 0, 4),
        "Bip01 L UpperArm": (-98, 0, 0),
        "Bip01 R UpperArm": (-98, 0, 0),
        "Bip01 L Forearm": (-12, 0, 0),
        "Bip01 R Forearm": (-12, 0, 0),
        "Bip01 L Hand": (34, 0, 0),
        "Bip01 R Hand": (34, 0, 0),
        "Bip01 Tail": (-12, 0, 0),
    }


def loaf():
    """Paws tucked under the chest, a round loaf."""
    return {
        "move": (0.0, -0.055, 0.01),
        "Bip01 Pelvis": (22, 0, 0),
        "Bip01 Spine": (12, 0, 0),
        "Bip01 Spine1": (8, 0, 0),
        "Bip01 Neck": (-18, 0, 0),
        "Bip01 Head": (-22, 0, 0),
        "Bip01 L Thigh": (-14, 0, -4),
        "Bip01 R Thigh": (-14, 0, 4),
        "Bip01 L UpperArm": (-30, 0, 0),
        "Bip01 R UpperArm": (-30, 0, 0),
        "Bip01 L Forearm": (95, 0, 0),
        "Bip01 R Forearm": (95, 0, 0),
        "Bip01 Tail": (-10, 12, 0),
        "Bip01 Tail2": (0, 18, 0),
    }


def idle_pose(t):
    """Sitting: breathing, a look around, the tail tip swaying and one ear twitch."""
    p = 4.0
    twitch = max(0.0, 1.0 - abs(t - 2.6) / 0.18)
    return {
        "Bip01 Spine": (1.2 * wave(t, p / 2), 0, 0),
        "Bip01 Spine1": (1.0 * wave(t, p / 2, 0.1), 0, 0),
        "Bip01 Head": (2.0 * wave(t, p, 0.25), 5.0 * wave(t, p), 3.0 * wave(t, p, 0.5)),
        "Bip01 L Ear": (-14 * twitch, 0, -10 * twitch),
        "Bip01 Tail2": (0, 6 * wave(t, p), 0),
        "Bip01 Tail3": (0, 9 * wave(t, p, 0.1), 0),
        "Bip01 Tail4": (0, 12 * wave(t, p, 0.2), 0),
    }


def sit_tail_pose(t):
    """Happy sitting: the tail swishes wide and the body sways with it."""
    a = min(1.0, t / 0.6, (7.0 - t) / 0.6)
    a = ease(max(0.0, a))
    return {
        "Bip01 Spine1": (0, 0, 3 * wave(t, 2.333) * a),
        "Bip01 Head": (-6 * a, 8 * wave(t, 2.333, 0.25) * a, 9 * wave(t, 2.333, 0.1) * a),
        "Bip01 Tail": (-20 * a, 25 * wave(t, 2.333) * a, 0),
        "Bip01 Tail1": (0, 22 * wave(t, 2.333, 0.08) * a, 0),
        "Bip01 Tail2": (0, 20 * wave(t, 2.333, 0.16) * a, 0),
        "Bip01 Tail3": (0, 22 * wave(t, 2.333, 0.24) * a, 0),
        "Bip01 Tail4": (0, 26 * wave(t, 2.333, 0.32) * a, 0),
        "Bip01 L Ear": (-6 * a, 0, 0),
        "Bip01 R Ear": (-6 * a, 0, 0),
    }


def stroke_pose(t):
    """Leaning into a hand: the head rubs left and right, ears flatten, eyes to the side."""
    a = ease(max(0.0, min(1.0, t / 0.45, (4.667 - t) / 0.5)))
    rub = wave(t, 1.6, 0.0)
    return {
        "Bip01 Spine1": (0, 0, 4 * rub * a),
        "Bip01 Neck": (8 * a, 0, 6 * rub * a),
        "Bip01 Head": (10 * a, 6 * rub * a, 16 * rub * a),
        "Bip01 L Ear": (-22 * a, 0, -12 * a),
        "Bip01 R Ear": (-22 * a, 0, 12 * a),
        "Bip01 Tail3": (0, 10 * wave(t, 2.3) * a, 0),
        "Bip01 Tail4": (0, 14 * wave(t, 2.3, 0.1) * a, 0),
    }


def eat_pose(t):
    """Head down into the bowl, chewing, the tail happy."""
    a = ease(max(0.0, min(1.0, t / 0.9, (8.5 - t) / 0.9)))
    chew = wave(t, 0.36) if 1.0 < t < 7.6 else 0.0
    return {
        "Bip01 Pelvis": (8 * a, 0, 0),
        "Bip01 Spine": (14 * a, 0, 0),
        "Bip01 Spine1": (12 * a, 0, 0),
        "Bip01 Neck": (16 * a, 0, 0),
        "Bip01 Head": ((16 + 7 * chew) * a, 0, 3 * wave(t, 1.8) * a),
        "Bip01 L UpperArm": (-34 * a, 0, 0),
        "Bip01 R UpperArm": (-34 * a, 0, 0),
        "Bip01 L Forearm": (-6 * a, 0, 0),
        "Bip01 R Forearm": (-6 * a, 0, 0),
        "Bip01 L Ear": (-8 * a, 0, 0),
        "Bip01 R Ear": (-8 * a, 0, 0),
        "Bip01 Tail2": (0, 14 * wave(t, 1.5) * a, 0),
        "Bip01 Tail3": (0, 18 * wave(t, 1.5, 0.1) * a, 0),
        "Bip01 Tail4": (0, 22 * wave(t, 1.5, 0.2) * a, 0),
    }


def grooming_pose(t):
    """One front paw up to the mouth, licked in little nods, then back down."""
    a = ease(max(0.0, min(1.0, t / 0.6, (5.333 - t) / 0.6)))
    lick = wave(t, 0.5) if 0.7 < t < 4.6 else 0.0
    return {
        "Bip01 Spine1": (4 * a, 0, -3 * a),
        "Bip01 Head": ((22 + 7 * lick) * a, 18 * a, -6 * a),
        "Bip01 L UpperArm": (-78 * a, 0, 12 * a),
        "Bip01 L Forearm": ((82 + 6 * lick) * a, 0, 0),
        "Bip01 L Hand": (30 * a, 0, 0),
        "Bip01 L Ear": (-6 * a, 0, 0),
        "Bip01 R Ear": (-6 * a, 0, 0),
    }


def lie_loop_pose(t):
    """Starving: lying flat with the chin down, ears drooping, slow breaths."""
    base = lying(head_down=26)
    return merge(base, {
        "Bip01 Spine": (1.5 * wave(t, 4.0), 0, 0),
        "Bip01 Head": (0, 0, 6),
        "Bip01 L Ear": (-10, 0, -32),
        "Bip01 R Ear": (-10, 0, 32),
        "Bip01 Tail3": (0, 4 * wave(t, 4.0), 0),
    })


def _between(t, t0, t1):
    return ease(max(0.0, min(1.0, (t - t0) / (t1 - t0))))


def lie_trigger_pose(t):
    """Lies down for a while, looking around with the tail flicking, then sits back up."""
    a = min(_between(t, 0.0, 1.1), 1.0 - _between(t, 5.6, 6.667))
    base = lying()
    out = {k: tuple(x * a for x in v) for k, v in base.items()}
    return merge(out, {
        "Bip01 Head": (0, 12 * wave(t, 3.0) * a, 5 * wave(t, 3.0, 0.3) * a),
        "Bip01 Tail3": (0, 18 * wave(t, 1.2) * a, 0),
        "Bip01 Tail4": (0, 24 * wave(t, 1.2, 0.15) * a, 0),
    })


def meatloaf_pose(t):
    a = min(_between(t, 0.0, 0.9), 1.0 - _between(t, 5.8, 6.667))
    base = loaf()
    out = {k: tuple(x * a for x in v) for k, v in base.items()}
    return merge(out, {
        "Bip01 Spine": (1.5 * wave(t, 2.2) * a, 0, 0),
        "Bip01 Head": (0, 0, 7 * wave(t, 3.3) * a),
        "Bip01 L Ear": (-4 * a, 0, -6 * a),
        "Bip01 R Ear": (-4 * a, 0, 6 * a),
    })


def stretch_pose(t):
    """The whole cat tips forward so its back end rises, the front legs reach forward and down,
    the head lifts into a yawn; then back to sitting."""
    a = min(_between(t, 0.0, 0.7), 1.0 - _between(t, 1.9, 2.667))
    yawn = _between(t, 0.7, 1.2) * (1.0 - _between(t, 1.5, 1.9))
    return {
        "move": (0.0, 0.012 * a, 0.01 * a),
        "Bip01": (20 * a, 0, 0),
        "Bip01 Pelvis": (4 * a, 0, 0),
        "Bip01 Spine": (12 * a, 0, 0),
        "Bip01 Spine1": (10 * a, 0, 0),
        "Bip01 Neck": (-22 * a, 0, 0),
        "Bip01 Head": ((-22 - 16 * yawn) * a, 0, 0),
        "Bip01 L Thigh": (-24 * a, 0, 0),
        "Bip01 R Thigh": (-24 * a, 0, 0),
        "Bip01 L Foot": (4 * a, 0, 0),
        "Bip01 R Foot": (4 * a, 0, 0),
        "Bip01 L UpperArm": (-80 * a, 0, 0),
        "Bip01 R UpperArm": (-80 * a, 0, 0),
        "Bip01 L Hand": (34 * a, 0, 0),
        "Bip01 R Hand": (34 * a, 0, 0),
        "Bip01 Tail": (-45 * a, 0, 0),
        "Bip01 Tail1": (-20 * a, 0, 0),
        "Bip01 L Ear": (-14 * yawn, 0, 0),
        "Bip01 R Ear": (-14 * yawn, 0, 0),
    }


def sit_pose(t):
    """Settles back into the sitting pose: a small bob and a head tilt."""
    a = math.sin(math.pi * min(1.0, t / 1.0))
    return {
        "Bip01 Spine": (-3 * a, 0, 0),
        "Bip01 Head": (-4 * a, 0, -7 * a),
        "Bip01 Tail4": (0, 12 * a, 0),
    }


def all_clips():
    return [
        Clip("idle", 4.0, pose_at=idle_pose, loop=True),
        Clip("Sit", 1.0, pose_at=sit_pose),
        Clip("lie", 4.0, pose_at=lie_loop_pose, loop=True),
        Clip("Lie", 6.667, pose_at=lie_trigger_pose),
        Clip("eat", 8.5, pose_at=eat_pose),
        Clip("Stroke", 4.667, pose_at=stroke_pose),
        Clip("Stretch", 2.667, pose_at=stretch_pose),
        Clip("SitTail", 7.0, pose_at=sit_tail_pose),
        Clip("MeatLoaf", 6.667, pose_at=meatloaf_pose),
        Clip("Grooming", 5.333, pose_at=grooming_pose),
    ]
