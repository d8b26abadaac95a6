#!/usr/bin/env python3
"""Writes the level files of arenas 2 to 5 (content/levels/arena2.json ... arena5.json).

Each arena has a table below: one row per level saying which robots stand in it, which come in waves,
which traps and pickups it has and whether a boss leads it. The numbers of the robots (health, punch
tempo, reach, coins, models, how good a random robot's parts can be) follow the arena's curves, read at
the level's place in its arena (0 at its first level, 1 at its last). Retune by editing the tables and
curves and running

    python3 tools/make_levels.py            # writes the four files
    python3 tools/make_levels.py --check    # only checks that the files are what the tables give

Every point is checked against the arena's play area in content/arenas/arenaN.json (on its floor, inside
its walls with room to spare, clear of the player's start and of each other) before anything is written.

Robot letters in a row:
    h  a fixed robot with bare hands      x  a random robot with bare hands
    c  a fixed robot with a club          y  a random robot with a club
    g  a fixed robot with a gun           z  a random robot with a gun
"""

import argparse
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"
PLAYER_START = (0.0, -5.0)

# Room a point keeps from the walls, from the player's start and from another robot's point (m).
WALL_ROOM = 2.0
PLAYER_ROOM = 4.0
ROBOT_ROOM = 2.5
# A trap keeps clear of the player's start (so a fight never opens inside one) and of the robots' points.
TRAP_PLAYER_ROOM = 3.5
TRAP_ROBOT_ROOM = 3.0
TRAP_TRAP_ROOM = 4.0


def lerp(a, b, t):
    return a + (b - a) * t


class Curve:
    """A value from the first level of an arena (t = 0) to its last (t = 1)."""

    def __init__(self, first, last, power=1.0):
        self.first, self.last, self.power = first, last, power

    def at(self, t):
        return lerp(self.first, self.last, t**self.power)


# What each arena teaches, and the curves of its robots. `models` are the fixed robots' looks (body, head
# and legs; skipped models are the heavy boss bodies), `hands` their hands model (it sets the damage of
# their punches), `randomParts` the bound of a random robot's models (it draws 1 ... bound - 1), `clubs`
# and `guns` the bounds of a random robot's club and gun, `coins` the coins the level pays (its robots
# and coin pickups together, as the models' rows and the fixed robots' coins give them).
ARENAS = {
    2: {
        "teaches": "enemy guns: a single gunner far off first, then gunners mixed with clubs",
        "hp": Curve(90, 300),
        "punchTempo": Curve(0.9, 1.35, 1.5),
        "reach": Curve(4.5, 5.0),
        "models": Curve(2, 4.9),
        "hands": Curve(2, 5.9, 1.5),
        "randomParts": Curve(4, 7.9),
        "clubs": Curve(2, 3.9),
        "guns": Curve(10, 11.9),
        "fixedGun": Curve(9, 10.9),
        "coins": Curve(140, 520),
        "fixedClub": Curve(1, 1.9),
        "wrecks": 4,
    },
    3: {
        "teaches": "waves: robots that keep coming on a timer, and more of them",
        "hp": Curve(200, 500, 1.4),
        "punchTempo": Curve(1.0, 1.5, 1.5),
        "reach": Curve(4.7, 5.3),
        "models": Curve(4, 8.9),
        "hands": Curve(4, 7.9, 1.5),
        "randomParts": Curve(6, 9.9),
        "clubs": Curve(3, 5.9),
        "guns": Curve(10, 11.9),
        "fixedGun": Curve(10, 11.9),
        "coins": Curve(480, 1280),
        "fixedClub": Curve(1.5, 3.4),
        "wrecks": 4,
    },
    4: {
        "teaches": "traps and pickups: hammers, saws, snares and rotating bars, with health to pick up",
        "hp": Curve(500, 950),
        "punchTempo": Curve(1.1, 1.65, 1.5),
        "reach": Curve(5.0, 5.5),
        "models": Curve(6, 11.9),
        "hands": Curve(6, 10.9, 1.5),
        "randomParts": Curve(10, 13.9),
        "clubs": Curve(4, 7.9),
        "guns": Curve(10, 12.9),
        "fixedGun": Curve(10, 12.9),
        "coins": Curve(840, 1575),
        "fixedClub": Curve(3, 5.4),
        "wrecks": 4,
    },
    5: {
        "teaches": "everything together: crowds and gunners worth a plasma shot and a shield",
        "hp": Curve(850, 2000),
        "punchTempo": Curve(1.2, 2.5, 1.5),
        "reach": Curve(5.2, 5.8),
        "models": Curve(10, 16.9),
        "hands": Curve(9, 15.9, 1.5),
        "randomParts": Curve(12, 13.9),
        "clubs": Curve(5, 8.9),
        "guns": Curve(11, 14.9),
        "fixedGun": Curve(11, 13.9),
        "coins": Curve(1350, 3000),
        "fixedClub": Curve(4, 7.4),
        "wrecks": 3,
    },
}

# Models whose rows in robots/enemies.json are the heavy boss bodies, and hands whose punch is far above
# their neighbours': an ordinary robot never takes them.
BOSS_BODIES = {5, 9, 13, 17, 24}
HARD_HANDS = {8, 12, 16}

# Per robot letter: the share of the level's health curve and of a fixed robot's coins.
KIND_HP = {"h": 1.0, "c": 1.15, "g": 0.8}


def L(level, robots, waves=None, every=None, traps=(), pickups=(), boss=None, spread=None, far=False, hp=1.0):
    """One level row: `robots` present at the start, `waves` (each a string of robot letters) released
    `every` seconds, `traps` and `pickups` by kind, `boss` a dict, `spread` how far round the player the
    robots' points reach (degrees each side of straight ahead), `far` puts every point at the back, `hp`
    a factor on the health of the row's fixed robots (a level of few robots that would end too soon)."""
    return dict(level=level, robots=robots, waves=waves or [], every=every, traps=list(traps),
                pickups=list(pickups), boss=boss, spread=spread, far=far, hp=hp)


def B(model, armament, weapon, hp, coins, hands, name):
    """A boss: its look, weapon, health, coins, hands model and the name on its health bar."""
    return dict(model=model, armament=armament, weapon=weapon, hp=hp, coins=coins, hands=hands, name=name)


LEVELS = {
    # Arena 2, the desert yard: enemy guns.
    2: [
        L(10, "hhh", hp=0.45),
        L(11, "g", far=True, hp=4.0),
        L(12, "hg", far=True, hp=2.0),
        L(13, "hcg", far=True),
        L(14, "hhg", pickups=["bullets"]),
        L(15, "hcg"),
        L(16, "xcgg"),
        L(17, "hg", boss=B(9, "club", 2, 500, 440, 5, "Dune Crusher"), pickups=["health"]),
        L(18, "hyg"),
        L(19, "xyzg"),
        L(20, "hhgz", pickups=["health"]),
        L(21, "xyzz"),
        L(22, "hcgg"),
        L(23, "xyzzg", pickups=["health"]),
        L(24, "hczzg"),
        L(25, "cgz", boss=B(9, "gun", 11, 950, 760, 6, "Rust Marshal"), pickups=["health", "bullets"]),
    ],
    # Arena 3, neon night: waves.
    3: [
        L(26, "hh", waves=["h"], every=32),
        L(27, "hc", waves=["h", "h"], every=32),
        L(28, "xc", waves=["hh"], every=29),
        L(29, "hcg", waves=["hc", "x"], every=29),
        L(30, "xx", waves=["hc", "cg", "x"], every=26),
        L(31, "xyg", waves=["xx", "cg"], every=27),
        L(32, "hc", waves=["xy", "xz", "h"], every=27),
        L(33, "xyz", waves=["hhc", "cg"], every=26, pickups=["health"]),
        L(34, "xxy", waves=["hc", "cg", "hh"], every=26),
        L(35, "hccg", waves=["xyz", "hc"], every=26, pickups=["health"]),
        L(36, "xyz", waves=["hcg", "hc", "hh"], every=24),
        L(37, "xyyz", waves=["hcg", "xy"], every=24, pickups=["health"]),
        L(38, "cc", waves=["xy", "yz"], every=29, boss=B(13, "club", 4, 1300, 840, 7, "Neon Bruiser"),
          pickups=["health", "energy"]),
        L(39, "xyz", waves=["xyz", "hhc"], every=24),
        L(40, "xxyz", waves=["hc", "cg", "hz"], every=24),
        L(41, "hccg", waves=["xyz", "xyz"], every=22, pickups=["health"]),
        L(42, "xyzz", waves=["hcc", "xyz", "g"], every=22),
        L(43, "xxyy", waves=["hcg", "hcg", "xyz"], every=22, pickups=["health"]),
        L(44, "xyzg", waves=["hhcc", "xy"], every=22),
        L(45, "xxyzz", waves=["hcg", "xyz"], every=21, pickups=["health"]),
        L(46, "xyyz", waves=["hhc", "cgz", "xyz"], every=21),
        L(47, "hcgg", waves=["xyz", "xyzz"], every=21, pickups=["health"]),
        L(48, "xxyzz", waves=["hcg", "hcg", "xyz"], every=19),
        L(49, "xyyzz", waves=["hhcg", "xyzz", "hcg"], every=19, pickups=["health"]),
        L(50, "ccg", waves=["xyz", "xyz", "hcc"], every=24, boss=B(13, "gun", 12, 1400, 1200, 7, "Night Sniper"),
          pickups=["health", "energy"]),
    ],
    # Arena 4, the toxic plant: traps and pickups.
    4: [
        L(51, "hh", traps=["hammer"], pickups=["health"], hp=1.1),
        L(52, "hc", traps=["hammer", "hammer"], pickups=["health"], hp=1.1),
        L(53, "xc", traps=["saw"], pickups=["health", "coins"]),
        L(54, "hcg", traps=["saw", "hammer"], pickups=["health"]),
        L(55, "hy", traps=["snare"], pickups=["health", "energy"], hp=1.5),
        L(56, "hyz", traps=["rotator"], pickups=["health", "coins"], hp=1.5),
        L(57, "hcc", traps=["rotator", "saw"], pickups=["health", "bullets"]),
        L(58, "xcz", traps=["snare", "hammer"], pickups=["health", "health"]),
        L(59, "xyyz", waves=["hc"], every=30, traps=["rotator", "hammer"], pickups=["health", "energy"]),
        L(60, "hccg", traps=["saw", "saw", "snare"], pickups=["health", "coins"]),
        L(61, "xyz", waves=["xy"], every=40, traps=["rotator", "snare"], pickups=["health", "energy"]),
        L(62, "xxyz", traps=["hammer", "saw", "rotator"], pickups=["health", "health", "bullets"]),
        L(63, "cc", traps=["rotator", "rotator"], boss=B(17, "club", 6, 1600, 1400, 9, "Sludge Grinder"),
          pickups=["health", "health", "energy"]),
        L(64, "hyz", traps=["snare", "saw", "hammer"], pickups=["health", "coins"]),
        L(65, "xyyz", waves=["hc"], every=34, traps=["rotator", "saw"], pickups=["health", "energy"]),
        L(66, "hccg", traps=["hammer", "hammer", "snare"], pickups=["health", "bullets"]),
        L(67, "xyzz", waves=["hc"], every=30, traps=["rotator", "saw", "snare"], pickups=["health", "health"]),
        L(68, "xxyz", waves=["xyz"], every=38, traps=["hammer", "rotator"], pickups=["health", "energy"]),
        L(69, "xyyzz", traps=["saw", "saw", "rotator", "snare"], pickups=["health", "coins"]),
        L(70, "hcg", waves=["xyz"], every=35, traps=["rotator", "hammer", "saw"],
          pickups=["health", "health", "energy"]),
        L(71, "xyzz", waves=["hc"], every=30, traps=["snare", "rotator", "hammer", "saw"],
          pickups=["health", "bullets"]),
        L(72, "xxyzz", waves=["xy"], every=35, traps=["rotator", "rotator", "snare"],
          pickups=["health", "health"]),
        L(73, "xyyzz", waves=["hc"], every=30, traps=["hammer", "saw", "rotator", "snare"],
          pickups=["health", "energy", "coins"]),
        L(74, "hccg", waves=["xyz"], every=32, traps=["saw", "rotator", "hammer", "snare"],
          pickups=["health", "health", "energy"]),
        L(75, "ccz", traps=["hammer", "saw", "rotator", "snare"], boss=B(17, "gun", 13, 2300, 1800, 10, "Toxic Warden"),
          pickups=["health", "health", "energy", "bullets"]),
    ],
    # Arena 5, the volcano forge: everything together.
    5: [
        L(76, "hcz", waves=["hh"], every=40, traps=["hammer"], pickups=["health"]),
        L(77, "hcg", waves=["xy"], every=40, traps=["saw"], pickups=["health"]),
        L(78, "xyyz", waves=["xz"], every=40, traps=["rotator"], pickups=["health", "energy"]),
        L(79, "hccg", waves=["xyz"], every=37, pickups=["health"]),
        L(80, "xyzz", waves=["xy", "yz"], every=37, traps=["snare"], pickups=["health"]),
        L(81, "hxyzz", traps=["hammer", "saw"], pickups=["health", "energy"]),
        L(82, "hccgg", waves=["xyz"], every=37, pickups=["health"]),
        L(83, "xyyzz", waves=["xyz", "xy"], every=33, traps=["rotator"], pickups=["health"]),
        L(84, "xxyyz", waves=["zzz"], every=33, traps=["saw"], pickups=["health", "energy"]),
        L(85, "xyzzz", waves=["hcc", "xyz"], every=33, pickups=["health"]),
        L(86, "hhccg", waves=["xyz", "xyz"], every=33, traps=["hammer", "snare"], pickups=["health"]),
        L(87, "xyyzz", waves=["xxyy"], every=33, traps=["rotator"], pickups=["health", "energy"]),
        L(88, "xxyzz", waves=["xyz", "zzz"], every=31, pickups=["health", "bullets"]),
        L(89, "hccgg", waves=["xyz", "xyz"], every=31, traps=["saw", "hammer"], pickups=["health"]),
        L(90, "xyyzz", waves=["xyzz", "xy"], every=31, traps=["rotator"], pickups=["health", "energy"]),
        L(91, "xxyzz", waves=["xyz", "xyz", "xy"], every=30, pickups=["health"]),
        L(92, "xyyzzz", waves=["hcc", "xyz"], every=30, traps=["snare"], pickups=["health", "energy"]),
        L(93, "ccg", waves=["xyz", "xyz"], every=33, traps=["rotator"], boss=B(21, "club", 7, 3500, 2000, 11, "Magma Fist"),
          pickups=["health", "health", "energy"]),
        L(94, "xyz", waves=["xyz", "xyz"], every=31, traps=["hammer"], pickups=["health"]),
        L(95, "xyyz", waves=["xyzz", "xy"], every=31, traps=["saw"], pickups=["health", "energy"]),
        L(96, "hccgg", waves=["xyz", "xyz"], every=30, pickups=["health"]),
        L(97, "xxyzz", waves=["xyzz"], every=30, traps=["rotator", "snare"], pickups=["health", "bullets"]),
        L(98, "xyyzz", waves=["xyz", "xyz", "xz"], every=30, pickups=["health", "energy"]),
        L(99, "xyzzz", waves=["hhcc", "xyz"], every=30, traps=["hammer", "saw"], pickups=["health"]),
        L(100, "xxyyzz", waves=["xyz", "xyz"], every=28, traps=["rotator"],
          pickups=["health", "health", "coins"]),
        L(101, "xyzz", waves=["xyzz", "xyzz"], every=28, pickups=["health", "energy"]),
        L(102, "hccgg", waves=["xyz", "xyz", "xyz"], every=28, traps=["snare"], pickups=["health"]),
        L(103, "xyyzz", waves=["xxyzz"], every=28, traps=["saw", "hammer"], pickups=["health", "energy"]),
        L(104, "xxyzzz", waves=["xyz", "xyz"], every=28, pickups=["health", "bullets"]),
        L(105, "xyyzz", waves=["xyzz", "xyz", "xy"], every=25, traps=["rotator"], pickups=["health"]),
        L(106, "hhccgg", waves=["xyz", "xyzz"], every=25, traps=["hammer", "snare"],
          pickups=["health", "energy"]),
        L(107, "xyyzzz", waves=["xyz", "xyz", "xyz"], every=25, pickups=["health", "health"]),
        L(108, "xxyyzz", waves=["xyzz", "xyzz"], every=25, traps=["saw", "rotator"],
          pickups=["health", "energy"]),
        L(109, "xyyzzz", waves=["xxyz", "xyzz", "xyz"], every=24, traps=["snare"], pickups=["health", "health"]),
        L(110, "hccggz", waves=["xyzz", "xyzz", "xyz"], every=24, traps=["hammer", "saw"],
          pickups=["health", "health", "energy"]),
        L(111, "yz", waves=["z", "y"], every=34, traps=["rotator", "hammer"],
          boss=B(24, "club", 7, 4700, 3000, 13, "Forge King"), pickups=["health", "health", "energy", "bullets"]),
    ],
}

# Where each kind of thing may go in each arena, tried in order; the checks below keep only the places
# that suit a level. Traps stand between the player's start and the robots; pickups off to the sides.
TRAP_PLACES = {
    2: [(-3.5, 2), (3.5, 2), (0, 4.5), (-6, -1), (6, -1), (0, -0.5)],
    3: [(-3, 2), (3, 2), (0, 5), (-4.5, -1.5), (4.5, -1.5), (0, 0)],
    4: [(-3.5, 2), (3.5, 2), (0, 4.5), (-6, -1), (6, -1), (0, -0.5)],
    5: [(-3.5, 1.5), (3.5, 1.5), (0, 4), (-5.5, -1.5), (5.5, -1.5), (0, -0.5)],
}
PICKUP_PLACES = {
    2: [(-7, -5), (7, -5), (-8, 1), (8, 1), (0, -9), (-5, -9), (5, -9)],
    3: [(-5.5, -6), (5.5, -6), (-6, 1), (6, 1), (0, -10), (-4, -11), (4, -11)],
    4: [(-7, -5), (7, -5), (-8, 1), (8, 1), (0, -9), (-5, -9), (5, -9)],
    5: [(-6.5, -5), (6.5, -5), (-7.5, 1), (7.5, 1), (0, -8.5), (-4.5, -8.5), (4.5, -8.5)],
}
PICKUP_DELAY = {"health": 12, "energy": 20, "coins": 6, "bullets": 10}
TRAP_ROTATION = {"hammer": 90, "rotator": 0, "saw": 0, "snare": 0}


# --- The arena's play area, as the game reads it ---------------------------------------------------------

class PlayArea:
    def __init__(self, arena):
        area = json.loads((CONTENT / "arenas" / f"arena{arena}.json").read_text())["playArea"]
        self.shape = area.get("shape", "rectangle")
        self.centre = tuple(area.get("centre", [0, 0]))
        self.half = tuple(area.get("halfExtents", [16, 16]))
        self.radius = area.get("radius", 15)
        self.sides = area.get("sides", 16)
        self.turn = area.get("turn", 0)
        self.boss = tuple(area.get("bossPoint", [0, 8]))
        ring = area.get("spawnRing", {})
        self.ring = tuple(ring.get("radii", [9, 9]))

    def inside(self, p):
        """Distance from p to the nearest wall, positive inside."""
        x, z = p[0] - self.centre[0], p[1] - self.centre[1]
        if self.shape == "rectangle":
            return min(self.half[0] - abs(x), self.half[1] - abs(z))
        best = math.inf
        for k in range(self.sides):
            a = math.radians(self.turn + k * 360.0 / self.sides)
            best = min(best, self.radius - (x * math.sin(a) + z * math.cos(a)))
        return best


def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


# --- Building a level ------------------------------------------------------------------------------------

class Faults(Exception):
    pass


def enemy_rows():
    return json.loads((CONTENT / "robots" / "enemies.json").read_text())["bodyModels"]


def avoid(value, skipped, low=1):
    """The nearest whole number to `value` (downward first) that is not in `skipped`."""
    n = max(low, int(value))
    while n in skipped and n > low:
        n -= 1
    while n in skipped:
        n += 1
    return n


def random_coins(rows, bound):
    """A random robot's coins as the table gives them: the mean row of models 1 ... bound - 1."""
    models = range(1, max(2, bound))
    return sum(rows[m]["coinsWin"] for m in models) / len(models)


def robot(letter, curves, t, coins_each, hp_scale=1.0):
    r = {}
    if letter in "xyz":
        r["isRandom"] = True
        r["maxBodyPartCount"] = int(curves["randomParts"].at(t))
        if letter == "x":
            r["distanceToPunch"] = round(curves["reach"].at(t), 1)
            r["punchMaxSpeedAnimator"] = round(curves["punchTempo"].at(t), 2)
        elif letter == "y":
            r["armament"] = "club"
            r["maxDubinaCount"] = int(curves["clubs"].at(t))
        else:
            r["armament"] = "gun"
            r["maxWeaponCount"] = int(curves["guns"].at(t))
    else:
        r["model"] = avoid(curves["models"].at(t), BOSS_BODIES)
        r["handsNum"] = avoid(curves["hands"].at(t), HARD_HANDS)
        if letter == "c":
            r["armament"] = "club"
            r["weaponsNum"] = int(curves["fixedClub"].at(t))
        elif letter == "g":
            r["armament"] = "gun"
            r["weaponsNum"] = int(curves["fixedGun"].at(t))
        r["hp"] = int(round(curves["hp"].at(t) * KIND_HP[letter] * hp_scale / 5.0) * 5)
        r["coinsWin"] = coins_each
        if letter == "h":
            r["distanceToPunch"] = round(curves["reach"].at(t), 1)
        # A club swings no faster than a fist of the arena's start: its blows already weigh far more.
        if letter == "h":
            r["punchMaxSpeedAnimator"] = round(curves["punchTempo"].at(t), 2)
        elif letter == "c":
            r["punchMaxSpeedAnimator"] = round(min(1.0, curves["punchTempo"].at(0)), 2)
    return r


def boss_robot(b):
    r = {"isBoss": True, "model": b["model"], "handsNum": b["hands"], "armament": b["armament"],
         "weaponsNum": b["weapon"], "hp": b["hp"], "coinsWin": b["coins"], "bossName": b["name"]}
    return r


def spawn_points(area, count, t, spread, far):
    """`count` points on the arena's spawn ellipse, spread evenly either side of straight ahead."""
    rx, rz = area.ring
    if far:
        half = 35.0
        scale = 1.15
    else:
        half = spread if spread is not None else lerp(55.0, 150.0, t)
        scale = 1.0
    points = []
    for i in range(count):
        a = 0.0 if count == 1 else -half + 2 * half * i / (count - 1)
        s = scale
        for _ in range(20):
            p = (round(rx * s * math.sin(math.radians(a)), 1), round(rz * s * math.cos(math.radians(a)), 1))
            if area.inside(p) >= WALL_ROOM:
                break
            s -= 0.03
        points.append(p)
    return points


def place(candidates, count, taken, keep, what, level):
    chosen = []
    for c in candidates:
        if len(chosen) == count:
            break
        if all(dist(c, p) >= room for p, room in taken + [(q, keep) for q in chosen]):
            chosen.append(c)
    if len(chosen) < count:
        raise Faults(f"level {level}: only {len(chosen)} of {count} {what} places are clear")
    return chosen


def build_level(arena, row, rows, floor):
    area = PlayArea(arena)
    curves = ARENAS[arena]
    first, last = LEVELS[arena][0]["level"], LEVELS[arena][-1]["level"]
    t = (row["level"] - first) / (last - first)
    level = row["level"]

    ordinary = row["robots"]
    biggest_wave = max([len(w) for w in row["waves"]] or [0])
    count = max(len(ordinary), biggest_wave) + (2 if row["waves"] else 1)
    if row["boss"]:
        # The boss enters straight ahead: its robots stand round it, one point more and the middle left out.
        points = spawn_points(area, count + 2, t, row["spread"] or lerp(70.0, 150.0, t), row["far"])
        points = [p for p in points if dist(p, area.boss) >= 4.0][:count]
    else:
        points = spawn_points(area, count, t, row["spread"], row["far"])

    # The level's coins: the random robots pay their rows' coins, pickups theirs, the fixed robots the rest.
    # Never less than the level before: a crowd of random robots may pay more than the curve.
    target = max(curves["coins"].at(t), floor)
    letters = ordinary + "".join(row["waves"])
    randoms = sum(1 for c in letters if c in "xyz")
    fixed = len(letters) - randoms
    random_each = random_coins(rows, int(curves["randomParts"].at(t)))
    pickup_coins = int(round(target * 0.05 / 5) * 5) if "coins" in row["pickups"] else 0
    boss_coins = row["boss"]["coins"] if row["boss"] else 0
    rest = target - randoms * random_each - pickup_coins
    pickups = list(row["pickups"])
    coins_each = 0
    if fixed:
        coins_each = max(5, int(round(rest / fixed)))
    elif rest >= 10:
        # Only random robots, whose coins their models fix: a coin cell pays the rest of the curve.
        if "coins" not in pickups:
            pickups.append("coins")
        pickup_coins += int(round(rest / 5) * 5)

    out = {"level": level, "maxEnemyCountOnLVL": curves["wrecks"], "spawnPoints": [list(p) for p in points]}
    if row["boss"]:
        out["bossPoint"] = list(area.boss)
    enemies = [boss_robot(row["boss"])] if row["boss"] else []
    enemies += [robot(c, curves, t, coins_each, row["hp"]) for c in ordinary]
    out["enemies"] = enemies
    if row["waves"]:
        out["waves"] = {"timeToNewWave": row["every"],
                        "list": [[robot(c, curves, t, coins_each, row["hp"]) for c in w] for w in row["waves"]]}

    robots_at = [(p, TRAP_ROBOT_ROOM) for p in points]
    if row["boss"]:
        robots_at.append((area.boss, TRAP_ROBOT_ROOM))
    if row["traps"]:
        taken = robots_at + [(PLAYER_START, TRAP_PLAYER_ROOM)]
        places = place(TRAP_PLACES[arena], len(row["traps"]), taken, TRAP_TRAP_ROOM, "trap", level)
        out["traps"] = [{"kind": k, "position": list(p), **({"rotation": TRAP_ROTATION[k]} if TRAP_ROTATION[k] else {})}
                        for k, p in zip(row["traps"], places)]
    if pickups:
        taken = [(p, 2.0) for p in points] + [(PLAYER_START, 3.0)]
        taken += [(tuple(tr["position"]), 2.5) for tr in out.get("traps", [])]
        places = place(PICKUP_PLACES[arena], len(pickups), taken, 2.5, "pickup", level)
        entries = []
        for k, p in zip(pickups, places):
            entry = {"kind": k, "position": list(p), "delay": PICKUP_DELAY[k]}
            if k == "coins":
                entry["coins"] = pickup_coins
            entries.append(entry)
        out["pickups"] = entries
    check_points(area, out, level)
    out["_coins"] = randoms * random_each + fixed * coins_each + pickup_coins + boss_coins
    return out


def check_points(area, level_data, level):
    points = [tuple(p) for p in level_data["spawnPoints"]]
    if "bossPoint" in level_data:
        points.append(tuple(level_data["bossPoint"]))
    things = points + [tuple(x["position"]) for x in level_data.get("traps", []) + level_data.get("pickups", [])]
    for p in things:
        if area.inside(p) < WALL_ROOM:
            raise Faults(f"level {level}: {p} is {area.inside(p):.2f} m from the walls")
    for i, p in enumerate(points):
        if dist(p, PLAYER_START) < PLAYER_ROOM:
            raise Faults(f"level {level}: {p} is too near the player's start")
        for q in points[i + 1:]:
            if dist(p, q) < ROBOT_ROOM:
                raise Faults(f"level {level}: {p} and {q} are too close for two robots")


# --- Writing ---------------------------------------------------------------------------------------------

def dumps(value):
    return json.dumps(value, separators=(", ", ": "), ensure_ascii=False)


def render(arena, levels):
    """The file in the house style: a level's fields one a line, a robot, trap or pickup one a line."""
    out = ["{", f'  "arena": {arena},', '  "levels": [']
    for li, lv in enumerate(levels):
        out.append("    {")
        fields = [k for k in lv if not k.startswith("_")]
        for fi, k in enumerate(fields):
            comma = "," if fi + 1 < len(fields) else ""
            v = lv[k]
            if k in ("enemies", "traps", "pickups"):
                out.append(f'      "{k}": [')
                out += [f"        {dumps(e)}{',' if i + 1 < len(v) else ''}" for i, e in enumerate(v)]
                out.append(f"      ]{comma}")
            elif k == "waves":
                out.append('      "waves": {')
                out.append(f'        "timeToNewWave": {dumps(v["timeToNewWave"])},')
                out.append('        "list": [')
                out += [f"          {dumps(w)}{',' if i + 1 < len(v['list']) else ''}" for i, w in enumerate(v["list"])]
                out.append("        ]")
                out.append(f"      }}{comma}")
            else:
                out.append(f'      "{k}": {dumps(v)}{comma}')
        out.append("    }" + ("," if li + 1 < len(levels) else ""))
    out += ["  ]", "}", ""]
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only check that the files match the tables")
    parser.add_argument("--summary", action="store_true", help="print each level's robots and coins")
    args = parser.parse_args()
    rows = enemy_rows()
    stale = []
    try:
        for arena, table in LEVELS.items():
            expected = list(range(table[0]["level"], table[-1]["level"] + 1))
            if [r["level"] for r in table] != expected:
                raise Faults(f"arena {arena}: the table must list levels {expected[0]} ... {expected[-1]} in order")
            levels, floor = [], 0.0
            for r in table:
                levels.append(build_level(arena, r, rows, floor))
                if not r["boss"]:
                    floor = levels[-1]["_coins"]
            if args.summary:
                for lv, r in zip(levels, table):
                    waves = "+".join(r["waves"])
                    print(f"{lv['level']:4d}  {r['robots']:8s} {waves:18s} traps {len(r['traps'])} "
                          f"pickups {len(r['pickups'])}  boss {'yes' if r['boss'] else '-':3s} coins {lv['_coins']:.0f}")
            text = render(arena, levels)
            path = CONTENT / "levels" / f"arena{arena}.json"
            if args.check:
                if not path.exists() or path.read_text() != text:
                    stale.append(str(path.relative_to(ROOT)))
            else:
                path.write_text(text)
    except Faults as f:
        print(f"make_levels: {f}", file=sys.stderr)
        return 1
    if stale:
        print("make_levels: not what the tables give (run tools/make_levels.py): " + ", ".join(stale),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
