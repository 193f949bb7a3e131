"""The cat skeleton, shared by all four fur models.

Every bone rests with the model's axes (y up, z forward) except "Bip01 Head", whose local x points
down the neck and local y forward: its head collider, (-0.13, 0.05, 0) along x, then sits at the
centre of the head. Accessories hung on "Bip01 HeadNub" and "Bip01 Spine1" use the model's axes.
"""

import numpy as np

from . import anatomy as A

H = A.HEAD_CENTER

# name, parent, joint position, end of the bone (for weighting), deforms the coat
BONES = [
    ("Bip01", None, [0, 0, 0], [0, 0.05, 0], False),
    ("Bip01 Pelvis", "Bip01", [0, 0.12, -0.07], [0, 0.2, -0.06], True),
    ("Bip01 Spine", "Bip01 Pelvis", [0, 0.2, -0.06], [0, 0.3, -0.04], True),
    ("Bip01 Spine1", "Bip01 Spine", [0, 0.3, -0.04], [0, 0.39, -0.01], True),
    ("Bip01 Neck", "Bip01 Spine1", [0, 0.39, -0.01], [0, 0.43, 0.0], True),
    ("Bip01 Head", "Bip01 Neck", [0, 0.43, 0.0], [0, 0.68, 0.06], True),
    ("Bone015", "Bip01 Head", [0, 0.47, 0.205], [0, 0.47, 0.24], False),
    ("Bip01 L Ear", "Bip01 Head", None, None, True),
    ("Bip01 R Ear", "Bip01 Head", None, None, True),
    ("Bip01 L Clavicle", "Bip01 Spine1", [0.035, 0.33, 0.03], [0.068, 0.3, 0.06], False),
    ("Bip01 L UpperArm", "Bip01 L Clavicle", [0.068, 0.3, 0.06], [0.068, 0.17, 0.095], True),
    ("Bip01 L Forearm", "Bip01 L UpperArm", [0.068, 0.17, 0.095], [0.068, 0.05, 0.12], True),
    ("Bip01 L Hand", "Bip01 L Forearm", [0.068, 0.05, 0.12], [0.068, 0.03, 0.16], True),
    ("Bip01 L Finger0", "Bip01 L Hand", [0.068, 0.03, 0.16], [0.068, 0.03, 0.19], False),
    ("Bip01 R Clavicle", "Bip01 Spine1", [-0.035, 0.33, 0.03], [-0.068, 0.3, 0.06], False),
    ("Bip01 R UpperArm", "Bip01 R Clavicle", [-0.068, 0.3, 0.06], [-0.068, 0.17, 0.095], True),
    ("Bip01 R Forearm", "Bip01 R UpperArm", [-0.068, 0.17, 0.095], [-0.068, 0.05, 0.12], True),
    ("Bip01 R Hand", "Bip01 R Forearm", [-0.068, 0.05, 0.12], [-0.068, 0.03, 0.16], True),
    ("Bip01 R Finger0", "Bip01 R Hand", [-0.068, 0.03, 0.16], [-0.068, 0.03, 0.19], False),
    ("Bip01 L Thigh", "Bip01 Pelvis", [0.09, 0.13, -0.07], [0.12, 0.05, 0.0], True),
    ("Bip01 L Foot", "Bip01 L Thigh", [0.12, 0.04, 0.0], [0.125, 0.028, 0.14], True),
    ("Bip01 L Toe0", "Bip01 L Foot", [0.125, 0.028, 0.14], [0.125, 0.028, 0.17], False),
    ("Bip01 R Thigh", "Bip01 Pelvis", [-0.09, 0.13, -0.07], [-0.12, 0.05, 0.0], True),
    ("Bip01 R Foot", "Bip01 R Thigh", [-0.12, 0.04, 0.0], [-0.125, 0.028, 0.14], True),
    ("Bip01 R Toe0", "Bip01 R Foot", [-0.125, 0.028, 0.14], [-0.125, 0.028, 0.17], False),
    ("Bip01 Tail", "Bip01 Pelvis", list(A.TAIL_POINTS[0]), list(A.TAIL_POINTS[1]), True),
    ("Bip01 Tail1", "Bip01 Tail", list(A.TAIL_POINTS[1]), list(A.TAIL_POINTS[2]), True),
    ("Bip01 Tail2", "Bip01 Tail1", list(A.TAIL_POINTS[2]), list(A.TAIL_POINTS[3]), True),
    ("Bip01 Tail3", "Bip01 Tail2", list(A.TAIL_POINTS[3]), list(A.TAIL_POINTS[4]), True),
    ("Bip01 Tail4", "Bip01 Tail3", list(A.TAIL_POINTS[4]), list(A.TAIL_POINTS[5]), True),
]

# Not part of the skin: the anchor of hats and hair ornaments on top of the head.
HEAD_NUB = ("Bip01 HeadNub", "Bip01 Head", [0.0, 0.745, 0.04])

# Bones in the skin's joint list that carry no coat: found by name by the game (paws, mouth).
EXTRA_JOINTS = {"Bip01", "Bone015", "Bip01 L Finger0", "Bip01 R Finger0", "Bip01 L Clavicle",
                "Bip01 R Clavicle", "Bip01 L Toe0", "Bip01 R Toe0"}

# Rest rotation of "Bip01 Head" in model space (columns: where local x, y, z point).
HEAD_REST = np.array([[0.0, 0.0, -1.0],
                      [-1.0, 0.0, 0.0],
                      [0.0, 1.0, 0.0]])


def bones():
    """The bones with the ears filled in: list of dicts name, parent, head, tail, deform, rest (3x3)."""
    out = []
    for name, parent, head, tail, deform in BONES:
        if name.endswith(" Ear"):
            side = 1 if " L " in name else -1
            base, up, width, normal = A.ear_frame(side)
            head = list(base - up * 0.01)
            tail = list(base + up * A.EAR_HEIGHT * 0.9)
        rest = HEAD_REST if name == "Bip01 Head" else np.eye(3)
        out.append({"name": name, "parent": parent, "head": np.array(head, float), "tail": np.array(tail, float),
                    "deform": deform, "rest": rest})
    return out
