#!/usr/bin/env python3
"""Writes the level files of content/levels from the short descriptions in levels.py.

    python3 content/levels/tools/make_levels.py [OUT_DIR]

Each description builds a level with the helpers below (towers, enemies, hostages, glass,
loot); this file turns it into the JSON the game reads, one object a line, so the files stay
readable and diff well. Files of the set that no description writes any more are removed.
Before writing, every level's orbit is checked: the camera stays above the ground at every
pitch and height the level allows, and every enemy stands well inside the enemy guns' aim.
"""

import json
import math
import os
import re
import sys

# The camera rides the orbit this far above and behind the rig, pitched down a little
# (content/player_rig.cpp); the check below needs the same numbers.
CAMERA_UP, CAMERA_BACK = 3.6, 4.2
AIM_PIVOT_UP, AIM_AHEAD, AIM_TURN = 1.2, 4.0, 10.0  # the aim marker: up from the rig, ahead, most turn
GROUND_TOP = 0.0
EYE_CLEARANCE = 1.5  # the eye stays this far above the ground slab
RIG_LOWEST = 0.0  # the rig's feet stay on or above the ground's top at every pitch and height
GROUND_MARGIN = 2.0  # the ground reaches this far past the orbit all round
AIM_REACH = 50.0  # an enemy gun's sight, and the player's aim ray

PROJECTILES = ("Bullet", "Grenade", "Rocket", "Box")


class Level:
    """One level as it is being described: every helper appends to its lists."""

    def __init__(self, name, *, distance, pitch_max, height_span, color, ground=None,
                 money=50, loot_limit=3, win_delay=1.0, teaches=(), look=None):
        self.name = name
        self.values = {
            "timeBeforeWinScreen": win_delay,
            "moneyForLevel": money,
            "_lootLimit": loot_limit,
            "levelCenter": [0, 2, 0],
            "distanceFromCenter": distance,
            "rotationLimit": [0, pitch_max],  # the lowest pitch and the band: fit_orbit
            "heightLimit": [1, 1 + height_span],
            "blockColor": list(color),
        }
        # The ground's and the sky's colours ([r, g, b], 0..255); absent, the game's own.
        for key, rgb in (look or {}).items():
            self.values[key] = list(rgb)
        # The player stands on the ground wherever the orbit takes them.
        self.ground = ground if ground is not None else round(2 * (distance + GROUND_MARGIN))
        self.height_span = height_span
        self.teaches = teaches
        self.ease = 1.0  # scales the pressure the curve gives this level
        self.blocks = [{"id": "ground", "position": [0, -0.5, 0], "size": [self.ground, 1, self.ground]}]
        self.structures, self.enemies, self.loot, self.pickups = [], [], [], []
        self.hostages, self.panes = [], []
        self._counts = {}
        self._spots = []  # (x, z, radius) of what stands on the ground

    def free(self, x, z, radius=0.6):
        """Nothing on the ground within `radius` (plus its own) of (x, z)."""
        return all(math.hypot(x - sx, z - sz) >= radius + sr for sx, sz, sr in self._spots)

    def _take(self, x, z, radius, what):
        if not self.free(x, z, radius):
            raise ValueError(f"{self.name}: {what} at ({x}, {z}) overlaps something")
        self._spots.append((x, z, radius))

    def _id(self, stem):
        self._counts[stem] = self._counts.get(stem, 0) + 1
        return f"{stem}{self._counts[stem]}"

    def tower(self, x, z, height, *, weak=(), base=0.0, size=1.0, on=None, to_fall=1):
        """A stack of `height` blocks at (x, z) from `base` up; `weak` lists the destroyable
        ones by index from the bottom. `on` names the structures it stands on: their collapse
        brings it down. Returns (structure id, the height of its top)."""
        sid = self._id("tower")
        if not on:
            self._take(x, z, size * 0.72, sid)
        ids = []
        for k in range(height):
            bid = f"{sid}-{k}"
            block = {"id": bid, "position": [x, round(base + size * (k + 0.5), 3), z]}
            if size != 1.0:
                block["size"] = [size, size, size]
            if k in weak:
                block["destroyable"] = True
            self.blocks.append(block)
            ids.append(bid)
        s = {"id": sid, "blocks": ids}
        if to_fall != 1:
            s["blocksToFall"] = to_fall
        if on:
            s["structures"] = list(on)
        self.structures.append(s)
        return sid, round(base + size * height, 3)

    def slab(self, x, z, y, w, d, *, on=(), weak=False):
        """A flat slab (a bridge, a floor) at height y, carried by the structures `on`."""
        sid = self._id("slab")
        block = {"id": f"{sid}-0", "position": [x, y, z], "size": [w, 1, d]}
        if weak:
            block["destroyable"] = True
        self.blocks.append(block)
        s = {"id": sid, "blocks": [block["id"]]}
        if on:
            s["structures"] = list(on)
        self.structures.append(s)
        return sid, y + 0.5

    def wall(self, x, z, y, w, h, *, weak=True, yaw=0):
        """A free-standing cover of destroyable blocks in no structure: it never falls by
        itself, the upgraded guns knock it out block by block."""
        along = (math.cos(math.radians(yaw)), math.sin(math.radians(yaw)))
        for i in range(w):
            off = i - (w - 1) / 2
            for j in range(h):
                if j == 0:
                    self._take(round(x + along[0] * off, 3), round(z + along[1] * off, 3), 0.45, "wall")
                block = {"id": self._id("wall"), "position": [round(x + along[0] * off, 3),
                                                              round(y + j + 0.5, 3),
                                                              round(z + along[1] * off, 3)]}
                if weak:
                    block["destroyable"] = True
                self.blocks.append(block)

    def enemy(self, x, y, z, *, kind="Bullet", hp=10, reward=5, every=1.2, first=1.0, spread=0.0,
              damage=1, boss=False, loot=None, health=None, yaw=None, animated=False):
        eid = self._id("boss" if boss else kind.lower())
        if y <= GROUND_TOP:
            self._take(x, z, 0.5, eid)
        gun = {"eProjType": kind, "delayBetweenShots": every, "delayBetweenFirstShot": first}
        if spread:
            gun["firstShotSpread"] = spread
        if damage != 1:
            gun["damage"] = damage
        if animated:
            gun["isAnimationShooting"] = True
        e = {"id": eid, "position": [x, y, z], "yaw": facing(x, z) if yaw is None else yaw}
        if boss:
            e["isBoss"] = True
        e["reward"] = reward
        if hp != 10:
            e["healthPoints"] = hp
        e["gun"] = gun
        self.enemies.append(e)
        for kind_of_loot in ([loot] if isinstance(loot, str) else (loot or [])):
            self.loot.append({"upgradeType": kind_of_loot, "enemy": eid})
        if health is not None:
            self.pickups.append({"enemy": eid, **({"healPower": health} if health != 1.5 else {})})
        return eid

    def free_loot(self, kind, x, y, z):
        self.loot.append({"upgradeType": kind, "position": [x, y, z]})

    def hostage(self, x, z, *, guard_at, jump, y=0, reward=10, health=None):
        hid = self._id("hostage")
        gid = self._id("guard")
        self._take(x, z, 0.45, hid)
        self._take(guard_at[0], guard_at[2], 0.45, gid)
        self.hostages.append({"id": hid, "position": [x, y, z], "yaw": facing(x, z),
                              "jumpPoint": list(jump), "rewardForHostage": reward,
                              "guard": {"id": gid, "position": list(guard_at),
                                        "yaw": facing(guard_at[0], guard_at[2])}})
        if health is not None:
            self.pickups.append({"guard": gid, **({"healPower": health} if health != 1.5 else {})})
        return gid

    def glass(self, x, y, z, *, w=2, h=2, yaw=0, grid=(3, 3)):
        pane = {"position": [x, y, z], "size": [w, h, 0.1]}
        if yaw:
            pane["rotation"] = [0, yaw, 0]
        if tuple(grid) != (3, 3):
            pane["shardColumns"], pane["shardRows"] = grid
        self.panes.append(pane)

    def pressure(self):
        """The damage a second the level's guns could deal if every shot struck."""
        return sum(e["gun"].get("damage", 1) / e["gun"]["delayBetweenShots"] for e in self.enemies)

    def pace(self, target):
        """Stretches or shortens every gun's interval so the level's pressure is `target`."""
        scale = self.pressure() / target
        for e in self.enemies:
            gun = e["gun"]
            gun["delayBetweenShots"] = round(min(60.0, max(0.3, gun["delayBetweenShots"] * scale)), 2)

    def document(self):
        doc = dict(self.values)
        doc["enemyCount"] = len(self.enemies)
        doc["blocks"] = self.blocks
        if self.structures:
            doc["structures"] = self.structures
        doc["enemies"] = self.enemies
        for key, items in (("loot", self.loot), ("healthPickups", self.pickups),
                           ("hostages", self.hostages), ("glassPanes", self.panes)):
            if items:
                doc[key] = items
        reach = self.ground * 0.75 + 30
        doc["killZone"] = {"position": [0, -8, 0], "size": [reach * 2, 2, reach * 2]}
        return doc


def facing(x, z):
    """The yaw that turns a figure at (x, z) towards where the player starts (on -Z)."""
    return round(math.degrees(math.atan2(-x, -12 - z)), 1) if (x or z) else 180


def eye_height(level_height, pitch, distance):
    p = math.radians(pitch)
    return level_height + (distance + CAMERA_BACK) * math.sin(p) + CAMERA_UP * math.cos(p)


def aim_span(level, along):
    """The lowest and highest height the aim can reach at `along` units past the centre on
    the line from the player (negative: between the player and the centre), over every pitch,
    height and aim turn the level allows."""
    v = level.values
    d = v["distanceFromCenter"]
    (p0, p1), (h0, h1) = v["rotationLimit"], v["heightLimit"]
    lo, hi = math.inf, -math.inf
    steps = 12
    for i in range(steps + 1):
        p = math.radians(p0 + (p1 - p0) * i / steps)
        for j in range(steps + 1):
            h = h0 + (h1 - h0) * j / steps
            rig_y, rig_z = h + d * math.sin(p), -d * math.cos(p)
            cam_y = rig_y + CAMERA_UP * math.cos(p) + CAMERA_BACK * math.sin(p)
            cam_z = rig_z + CAMERA_UP * math.sin(p) - CAMERA_BACK * math.cos(p)
            for a in (-AIM_TURN, AIM_TURN):
                a = math.radians(a)
                my, mz = AIM_PIVOT_UP - AIM_AHEAD * math.sin(a), AIM_AHEAD * math.cos(a)
                mark_y = rig_y + my * math.cos(p) - mz * math.sin(p)
                mark_z = rig_z + my * math.sin(p) + mz * math.cos(p)
                y = cam_y + (along - cam_z) * (mark_y - cam_y) / (mark_z - cam_z)
                lo, hi = min(lo, y), max(hi, y)
    return lo, hi


def reachable(level, x, y, z):
    """The aim can be brought onto the point from wherever the player stands on the orbit:
    the hardest place is the near side, with the point between the player and the centre."""
    lo, hi = aim_span(level, -math.hypot(x, z))
    return lo <= y <= hi


def targets(level):
    """What the aim must reach: every enemy's chest and every destroyable block."""
    for e in level.enemies:
        x, y, z = e["position"]
        yield e["id"], (x, y + 0.6, z)
    for b in level.blocks:
        if b.get("destroyable"):
            yield b["id"], tuple(b["position"])


def fit_orbit(level):
    """Picks the lowest pitch and the height band of a level whose description gives only
    its distance, its highest pitch and the band's span: the lowest band whose pitch can go
    low enough to reach every target while the eye stays above the ground."""
    v = level.values
    d, span = v["distanceFromCenter"], level.height_span
    pmax = v["rotationLimit"][1]
    for k in range(0, 17):
        h0 = 1.0 + 0.25 * k
        pmin = 0
        while pmin > -30:
            p = math.radians(pmin - 1)
            if eye_height(h0, pmin - 1, d) < GROUND_TOP + EYE_CLEARANCE or h0 + d * math.sin(p) < RIG_LOWEST:
                break
            pmin -= 1
        v["rotationLimit"] = [pmin, pmax]
        v["heightLimit"] = [h0, h0 + span]
        v["levelCenter"][1] = min(h0 + span, h0 + 1.5)
        if all(reachable(level, *at) for _, at in targets(level)):
            return
    # Leaves the last try in place: check() names what it cannot reach.


def check(level):
    """Faults of the orbit: an eye that can sink to the ground, enemies out of reach."""
    faults = []
    v = level.values
    d = v["distanceFromCenter"]
    lo, hi = v["heightLimit"]
    if not lo <= v["levelCenter"][1] <= hi:
        faults.append("the centre starts outside its height limits")
    for pitch in v["rotationLimit"]:
        for h in (lo, hi):
            eye = eye_height(h, pitch, d)
            if eye < GROUND_TOP + EYE_CLEARANCE:
                faults.append(f"the eye sinks to {eye:.2f} at pitch {pitch}, height {h}")
            if h + d * math.sin(math.radians(pitch)) < RIG_LOWEST - 1e-9:
                faults.append(f"the player sinks below the ground at pitch {pitch}, height {h}")
    if level.ground / 2 < d + 0.35:  # the player's radius, off the edge
        faults.append(f"the ground ({level.ground} wide) ends inside the orbit ({d} from the centre)")
    for what, at in targets(level):
        if not reachable(level, *at):
            faults.append(f"{what} at {list(at)} is out of the aim's reach")
    for e in level.enemies:
        x, y, z = e["position"]
        far = math.hypot(x, z) + d + CAMERA_BACK
        if math.hypot(far, y - lo) > AIM_REACH * 0.8:
            faults.append(f"enemy {e['id']} stands too far from the orbit")
    return faults


def dump(doc):
    """One key a line at the top, one object a line in the lists."""
    lines = ["{"]
    keys = list(doc)
    for i, key in enumerate(keys):
        comma = "," if i + 1 < len(keys) else ""
        value = doc[key]
        if isinstance(value, list) and value and isinstance(value[0], dict):
            lines.append(f'  "{key}": [')
            for j, item in enumerate(value):
                lines.append("    " + json.dumps(item, separators=(", ", ": ")) +
                             ("," if j + 1 < len(value) else ""))
            lines.append("  ]" + comma)
        else:
            lines.append(f'  "{key}": ' + json.dumps(value, separators=(", ", ": ")) + comma)
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(here)
    sys.dont_write_bytecode = True  # no cache beside the level files
    sys.path.insert(0, here)
    import levels  # noqa: E402  (beside this file)
    made = levels.describe(Level)
    for level in made:
        fit_orbit(level)
    faults = [f"{l.name}: {f}" for l in made for f in check(l)]
    names = [l.name for l in made]
    if len(set(names)) != len(names):
        faults.append("two levels share a name")
    if faults:
        sys.exit("make_levels: " + "\n make_levels: ".join(faults))
    written = set()
    for number, level in enumerate(made, 1):
        file = f"{number:02d}-{level.name}.json"
        with open(os.path.join(out, file), "w", encoding="utf-8") as f:
            f.write(dump(level.document()))
        written.add(file)
    for stale in os.listdir(out):
        if re.fullmatch(r"\d\d-[a-z0-9_-]+\.json", stale) and stale not in written:
            os.remove(os.path.join(out, stale))
    print(f"make_levels: {len(made)} levels written to {out}")


if __name__ == "__main__":
    main()
