"""The levels of the game in play order, each a few lines: make_levels.py writes the files.

The first fifteen each bring one new thing (the `teaches` note says which); after them the
levels mix what came before, every fifth has a boss, and from level 18 on each level carries
the six armor parts that take the guns to the beam. Layout helpers are make_levels.Level's.
"""

import math
import random

# Destroyable-block tints, one hue each (the game brightens the hue it is given).
TINTS = {
    "teal": [0, 46, 76, 1], "rose": [76, 10, 40, 1], "lime": [30, 76, 0, 1], "amber": [80, 50, 0, 1],
    "violet": [40, 0, 76, 1], "cyan": [0, 70, 70, 1], "red": [80, 8, 0, 1], "gold": [70, 70, 0, 1],
    "sky": [0, 30, 80, 1], "mint": [0, 80, 35, 1],
}
TINT_ORDER = ["teal", "rose", "lime", "amber", "violet", "cyan", "red", "gold", "sky", "mint"]

# Looks: the ground slab's colour, and the sky (overhead, horizon). Muted grounds, so the red
# enemies, the bright towers and the tinted blocks stand out on every one of them.
GROUNDS = {
    "sand": None, "stone": [168, 168, 160], "slate": [122, 132, 150], "moss": [128, 148, 100],
    "snow": [226, 229, 234], "clay": [176, 138, 112], "basalt": [92, 92, 100], "ochre": [196, 168, 96],
    "lilac": [160, 150, 172], "sage": [112, 140, 132],
}
SKIES = {
    "day": None, "dusk": ([58, 48, 118], [238, 168, 128]), "dawn": ([92, 132, 200], [250, 212, 172]),
    "overcast": ([128, 138, 152], [208, 210, 214]), "night": ([18, 26, 66], [86, 98, 148]),
    "haze": ([118, 148, 196], [234, 220, 190]), "lagoon": ([38, 118, 138], [188, 228, 222]),
    "violet": ([78, 58, 138], [208, 178, 228]),
}
GROUND_ORDER = ["sand", "stone", "moss", "slate", "ochre", "snow", "clay", "sage", "basalt", "lilac"]
SKY_ORDER = ["day", "dawn", "haze", "overcast", "dusk", "lagoon", "violet", "night"]


def look_for(n):
    """Level n's ground and sky: the first level wears the game's own look, and neighbours
    never share a ground or a sky (the two lists step at different rates)."""
    ground = GROUNDS[GROUND_ORDER[(n - 1) * 3 % len(GROUND_ORDER)]]
    sky = SKIES[SKY_ORDER[(n - 1) % len(SKY_ORDER)]]
    look = {}
    if ground:
        look["groundColor"] = ground
    if sky:
        look["skyColor"], look["horizonColor"] = sky
    return look


# The six parts the armor holds: all six double the guns' damage, which turns on the beam.
BEAM_LOOT = ["head", "body", "leg", "hand", "head", "body"]


def ring(count, radius, start=0.0):
    """Points on a circle round the centre, the first towards the player's start."""
    out = []
    for i in range(count):
        a = math.radians(start + 360.0 * i / count)
        out.append((round(radius * math.sin(a), 2), round(-radius * math.cos(a), 2)))
    return out


def describe(Level):
    levels = []

    def pressure_for(n, boss):
        """The curve: the guns' damage a second rises over the game, eases after each boss
        and peaks at the bosses."""
        p = 0.6 + 0.8 * (n - 1) / 39.0
        if n % 5 == 1 and n > 1:
            p *= 0.75
        if boss:
            p *= 1.1
        return round(p, 2)

    def new(name, n, **kw):
        kw.setdefault("color", TINTS[TINT_ORDER[(n - 1) % len(TINT_ORDER)]])
        kw.setdefault("look", look_for(n))
        level = Level(name, **kw)
        levels.append(level)
        return level

    # 1. Aim: three riflemen on the ground round the yard, slow to shoot.
    l = new("first-sight", 1, distance=12, pitch_max=30, height_span=3.5, money=40,
            teaches=("aim",))
    for x, z in ring(4, 4.5, 20):
        l.enemy(x, 0, z, hp=18, every=2.5, first=2.0, spread=2.5)

    # 2. Hold to fire: tougher figures on low stands, more of them.
    l = new("hold-steady", 2, distance=13, pitch_max=35, height_span=4.5, money=45,
            teaches=("hold to fire",))
    l.ease = 0.6  # a long hold under fire would cost a new player most of their health
    for i, (x, z) in enumerate(ring(4, 4, 45)):
        _, top = l.tower(x, z, 1 + i % 2)
        l.enemy(x, top, z, hp=22, every=2.0, first=1.5, spread=3.0)

    # 3. A tower that falls when its base goes: three carry the parts that let the guns break
    # the tinted base; the two on the tall tower come down with it.
    l = new("weak-footing", 3, distance=13, pitch_max=35, height_span=4, money=55,
            teaches=("tower falls",))
    for kind, (x, z) in zip(("head", "body", "leg"), ring(3, 5, -60)):
        l.enemy(x, 0, z, hp=22, every=2.0, first=1.0, spread=1.0, loot=kind)
    _, top = l.tower(0, 2, 6, weak=(0,))
    l.enemy(0, top, 2, hp=30, every=1.8, first=2.0)

    # 4. A second tower on the first: the upper stack counts on the lower one.
    l = new("stacked", 4, distance=14, pitch_max=40, height_span=5, money=60,
            teaches=("second tower",))
    for kind, (x, z) in zip(("head", "leg", "hand"), ring(3, 5.5, 60)):
        l.enemy(x, 0, z, hp=16, every=2.0, first=1.0, spread=1.2, loot=kind)
    low, top = l.tower(-1.5, 1, 3, weak=(0,))
    _, top2 = l.tower(-1.5, 1, 3, base=top, on=[low])
    l.enemy(-1.5, top2, 1, hp=20, every=1.6)
    _, top3 = l.tower(2.5, -1, 4)
    l.enemy(2.5, top3, -1, every=1.6)

    # 5. The first boss: big, slow, on a keep of its own; a guard of riflemen.
    l = new("the-warden", 5, distance=15, pitch_max=35, height_span=5, money=90,
            teaches=("boss",))
    _, top = l.tower(0, 3, 2, size=1.5)
    l.enemy(0, top, 3, boss=True, hp=65, reward=25, every=2.5, first=2.0, damage=2, loot="body", health=2)
    for x, z in ring(3, 5, 120):
        l.enemy(x, 0, z, every=2.2, first=1.5, spread=1.0)

    # 6. A dip: destroyable blocks, the cover that breaks once the guns are strong.
    l = new("tinted-cover", 6, distance=13, pitch_max=30, height_span=4.5, money=55,
            teaches=("destroyable block",))
    for kind, (x, z) in zip(("head", "body", "hand"), ring(3, 3, 0)):
        l.enemy(x, 0, z, hp=24, every=2.4, first=1.0, spread=1.0, loot=kind)
        l.wall(round(x * 0.55, 2), round(z * 0.55, 2), 0, 2, 1, yaw=round(math.degrees(math.atan2(x, -z)), 1))
    for x, z in ((-4.5, 3), (4.5, 3)):
        _, top = l.tower(x, z, 5, weak=(0, 1))
        l.enemy(x, top, z, hp=20, every=2.0, first=2.0, spread=1.0)

    # 7. Glass: panes in front of the riflemen; the shots go through and break them.
    l = new("glasshouse", 7, distance=14, pitch_max=38, height_span=5, money=60,
            teaches=("glass",))
    for x, z in ring(5, 4.5, 0):
        _, top = l.tower(x, z, 2)
        l.enemy(x, top, z, hp=20, every=1.8, first=1.0, spread=1.0)
        a = math.atan2(x, -z)
        l.glass(round(x - 1.2 * math.sin(a), 2), top + 1, round(z + 1.2 * math.cos(a), 2),
                yaw=round(-math.degrees(a), 1), w=1.6, h=2)

    # 8. A hostage and its guard: the guard goes down, the hostage runs and jumps.
    l = new("the-captive", 8, distance=13, pitch_max=32, height_span=4.5, money=65,
            teaches=("hostage",))
    l.hostage(2, 3, guard_at=(3, 0, 2.5), jump=(7.7, 0, 6), reward=15)
    l.hostage(-3, -1, guard_at=(-2.2, 0, -1.8), jump=(-7.7, 0, -3))
    for x, z in ring(4, 5, 200):
        _, top = l.tower(x, z, 2)
        l.enemy(x, top, z, hp=18, every=2.0, first=1.5, spread=1.0)

    # 9. A health pickup: harder shooters, and two of them leave a heart behind.
    l = new("first-aid", 9, distance=14, pitch_max=36, height_span=5.5, money=70,
            teaches=("health pickup",))
    for i, (x, z) in enumerate(ring(5, 5, 10)):
        _, top = l.tower(x, z, 1 + i % 3)
        l.enemy(x, top, z, hp=15, every=1.3, first=0.6, spread=0.8, damage=1, health=3 if i in (0, 2) else None)

    # 10. Boss: a rocket-firing boss between two grenadier towers.
    l = new("iron-keep", 10, distance=16, pitch_max=40, height_span=6, money=110,
            teaches=("boss", "Rocket", "Grenade"))
    _, top = l.tower(0, 2, 4, size=1.25)
    l.enemy(0, top, 2, boss=True, kind="Rocket", hp=95, reward=30, every=2.6, first=2.0, damage=2,
            loot="head", health=3)
    for x in (-4, 4):
        _, t = l.tower(x, -1, 3)
        l.enemy(x, t, -1, kind="Grenade", hp=12, every=2.8, first=1.5, spread=1.5, damage=2, loot="leg" if x < 0 else "hand")
    l.enemy(0, 0, -4, every=2.0, first=1.0, spread=1.0)

    # 11. The TNT thrower: its boxes tumble at the player; shoot them in flight.
    l = new("powder-keg", 11, distance=14, pitch_max=35, height_span=5, money=70,
            teaches=("TNT", "Box"))
    _, top = l.tower(0, 3, 3)
    l.enemy(0, top, 3, kind="Box", animated=True, hp=30, every=3.5, first=1.5, spread=1.5, damage=3)
    for x, z in ((-4, 0), (4, 0), (0, -4), (-3, -3.5)):
        l.enemy(x, 0, z, hp=14, every=2.2, first=1.0, spread=1.0)

    # 12. Grenades: lobbed shells from behind a low wall.
    l = new("shell-yard", 12, distance=15, pitch_max=38, height_span=5, money=70,
            teaches=("Grenade",))
    for x, z in ring(4, 5, 30):
        _, top = l.tower(x, z, 3)
        l.enemy(x, top, z, kind="Grenade", hp=20, every=2.8, first=1.5, spread=1.5, damage=2)
    l.wall(0, -2.5, 0, 3, 1, weak=False)

    # 13. Rockets: fast shots from high perches.
    l = new("rocket-row", 13, distance=16, pitch_max=42, height_span=6, money=75,
            teaches=("Rocket",))
    for i, x in enumerate((-4.5, -1.5, 1.5, 4.5)):
        _, top = l.tower(x, 2 - abs(x) * 0.4, 3 + i % 2)
        l.enemy(x, top, 2 - abs(x) * 0.4, kind="Rocket", hp=24, every=3.0, first=1.5, spread=1.5, damage=2)

    # 14. Bullets from every side, hostage in the middle: a mix of the first lessons.
    l = new("crossfire", 14, distance=14, pitch_max=34, height_span=4.5, money=80,
            teaches=("Bullet", "hostage", "glass"))
    l.hostage(0, 1, guard_at=(1, 0, 0.5), jump=(0, 0, 7.7), health=2)
    for x, z in ring(6, 5, 0):
        _, top = l.tower(x, z, 1 + int(abs(x)) % 3)
        l.enemy(x, top, z, every=1.6, first=1.0, spread=1.0)
    l.glass(0, 1.5, -2.5, w=3, h=2)

    # 15. Boss with TNT: the big thrower on a tall keep over a weak base.
    l = new("demolition-boss", 15, distance=15, pitch_max=40, height_span=6, money=120,
            teaches=("boss", "TNT", "tower falls"))
    for kind, (x, z) in zip(("head", "body", "leg"), ring(3, 5.5, 180)):
        l.enemy(x, 0, z, hp=18, every=2.0, first=1.0, spread=1.0, loot=kind)
    _, top = l.tower(0, 2, 5, weak=(0,), size=1.2)
    l.enemy(0, top, 2, boss=True, kind="Box", animated=True, hp=70, reward=35, every=3.2, first=1.5,
            damage=3, health=3)

    # 16 on: the mixes. Each combines what came before with its own layout and orbit. Three
    # lightly armed carriers on the player's side bring the armor parts: one each up to level 17
    # (blocks break), two each from 18 (the beam), so the rest is fought with the beam.
    rng = random.Random(23)
    layouts = ["ring", "line", "cross", "arc", "pairs"]
    for n in range(16, 41):
        boss = n % 5 == 0
        beam = n >= 18
        dip = n % 5 == 1  # the level after a boss is an easier one
        tier = (n - 16) / 24.0  # 0 at 16, 1 at 40
        layout = layouts[n % len(layouts)]
        d = [13, 15, 17, 14, 16][n % 5]
        pmax = [34, 40, 44, 38, 30][n % 5]
        hspan = [5, 6, 4, 5, 7][n % 5]
        l = new(NAMES[n - 16], n, distance=d, pitch_max=pmax, height_span=hspan,
                money=80 + 5 * n, loot_limit=6, win_delay=1.5 if boss else 1.0)
        count = min(5, 4 + round(tier * 2)) - (1 if dip and beam else 0) - (1 if boss else 0)
        spots = Spots(layout, count, 4.5 + rng.random(), rng)
        hp = (24 + round(tier * 14)) if beam else 26
        if boss:
            hp = ESCORT_HP.get(n, round(hp * 0.8))  # the boss is the fight; its escort goes down quicker
        kinds = ["Bullet", "Grenade", "Rocket", "Box"]
        for i, (x, z) in enumerate(spots):
            kind = kinds[(i + n) % 4] if tier > 0.1 else kinds[i % 3]
            if kind == "Box" and (dip or i > 1):
                kind = "Bullet"
            height = rng.choice([4, 5, 6]) if i % 2 == 0 else rng.choice([0, 1, 2, 3])
            top = 0
            if height:
                _, top = l.tower(x, z, height, weak=(0,) if height >= 4 else ())
            l.enemy(x, top, z, kind=kind, hp=hp, every=2.0 if kind == "Bullet" else 3.0, first=1.0, spread=1.5,
                    damage=1 if kind == "Bullet" else 2, animated=kind == "Box", health=2 if i == 1 else None)
        if (n % 4 == 0 or n == 19) and not boss:
            low, top = l.tower(0, 0, 3, weak=(0,))
            _, top2 = l.tower(0, 0, 3, base=top, on=[low])
            l.enemy(0, top2, 0, hp=hp, every=2.0, first=1.5, spread=1.0)
        if boss:
            _, top = l.tower(0, 0, 2, size=1.5)
            l.enemy(0, top, 0, boss=True, kind=["Rocket", "Box", "Grenade", "Box", "Rocket"][(n // 5) % 5],
                    animated=(n // 5) % 2 == 1, hp=BOSS_HP.get(n, 60), reward=30 + n,
                    every=2.6, first=2.0, damage=2, health=3)
        parts = list(BEAM_LOOT) if beam else ["head", "body", "leg"]
        per = 2 if beam else 1
        placed = 0
        # In a row across the player's way in, the first thing in view.
        slots = [(r, k) for r in (6.0, 7.2, 4.8) for k in (0, -12, 12, -24, 24)] + [(6.0, 180)]
        for r, a in [(r + 0.6 * rng.random(), k + rng.uniform(-3, 3)) for r, k in slots]:
            if placed == 3:
                break
            x, z = ring(1, r, a)[0]
            if not l.free(x, z, 0.7):
                continue
            l.enemy(x, 0, z, hp=7, every=3.0, first=1.5, spread=1.5, reward=3,
                    loot=[parts.pop(0) for _ in range(per)])
            placed += 1
        if placed < 3:
            raise ValueError(f"{l.name}: no room for the carriers")
        if n % 3 == 0 or dip or n in (23, 38):
            for _ in range(100):
                a = rng.random() * 360
                hx, hz = ring(1, 3, a)[0]
                if l.free(hx, hz, 0.5) and l.free(round(hx + 0.8, 2), round(hz - 0.5, 2), 0.5):
                    break
            ex, ez = ring(1, 7.7, a)[0]  # a short run, as in the early levels
            l.hostage(hx, hz, guard_at=(round(hx + 0.8, 2), 0, round(hz - 0.5, 2)), jump=(ex, 0, ez),
                      health=2 if n % 2 else None)
        if n % 4 == 2 or n == 37:
            for x, z in spots[:2]:
                a = math.atan2(x, -z)
                l.glass(round(x * 0.7, 2), 1.5, round(z * 0.7, 2), yaw=round(-math.degrees(a), 1))
    for n, level in enumerate(levels, 1):
        level.pace(pressure_for(n, any(e.get("isBoss") for e in level.enemies)) * level.ease)
    return levels


# The mixed bosses' health, fitted so each boss level is a peak of the curve.
BOSS_HP = {20: 90, 25: 92, 30: 84, 35: 70, 40: 90}
# Where a boss level ran long, its escort is lighter still.
ESCORT_HP = {35: 18}

NAMES = [
    "open-ground", "twin-spires", "beam-test", "lantern-court", "boss-of-bridges", "quiet-mesa",
    "glass-garden", "rescue-run", "hammerfall", "high-marshal", "low-tide", "broken-stair",
    "black-powder", "windward", "storm-lord", "calm-before", "citadel-gate", "the-long-way",
    "skyline", "overseer", "last-light", "shattered-hall", "final-rescue", "the-gauntlet",
    "orbit-king",
]


def Spots(layout, count, radius, rng):
    """Where the figures of a mixed level stand."""
    if layout == "ring":
        return ring(count, radius, rng.random() * 360)
    if layout == "line":
        return [(round(-radius + 2 * radius * i / max(1, count - 1), 2), round(1 + (i % 2) * 1.5, 2))
                for i in range(count)]
    if layout == "cross":
        pts = ring(4, radius, 45) + ring(4, radius * 0.5, 0)
        return pts[:count]
    if layout == "arc":
        return [ring(1, radius, 100 + 160 * i / max(1, count - 1))[0] for i in range(count)]
    pts = []
    for x, z in ring((count + 1) // 2, radius, rng.random() * 90):
        pts += [(x, z), (round(x * 0.55, 2), round(z * 0.55, 2))]
    return pts[:count]
