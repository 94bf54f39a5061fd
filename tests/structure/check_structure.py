#!/usr/bin/env python3
"""Checks the layout rules that the compiler cannot see.

includes:     every #include of every source respects the layers
              (host <- update_system <- game <- content <- app), stays out of other targets'
              detail/ folders, keeps third-party libraries where they belong, and keeps the
              folders of one target that must not know each other apart (SEPARATE).
game-readme:  every header and test that game/README.md names exists.
channel-map:  game/README.md's channel map is what scripts/channel-map writes from the sources.

Each fault is printed as FILE:LINE: what is wrong; the exit status is 1 if there is any.
"""
import argparse
import os
import re
import sys

SOURCE_DIRS = ("host", "update_system", "game", "content", "app", "tests", "bench", "fuzz")
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')

# Which targets' public headers each target may include (its own are always allowed).
HOST_BASE = ["host/math", "host/core", "host/json"]
HOST_GAMEPLAY = HOST_BASE + ["host/platform", "host/input", "host/physics", "host/fx", "host/anim", "host/ui", "host/audio"]
ALLOWED = {
    "host/math": [],
    "host/core": ["host/math"],
    "host/json": [],
    "host/platform": HOST_BASE,
    "host/input": HOST_BASE,
    "host/physics": HOST_BASE,
    "host/fx": HOST_BASE,
    "host/anim": HOST_BASE,
    "host/audio": ["host/math"],
    "host/ui": HOST_BASE + ["host/input"],
    "host/render": HOST_GAMEPLAY,
    "update_system": HOST_GAMEPLAY,
    "game": HOST_GAMEPLAY + ["update_system"],
    "content": HOST_GAMEPLAY + ["update_system", "game"],
    "app": HOST_GAMEPLAY + ["host/render", "update_system", "game", "content"],
}

# Third-party headers and the targets (and test/bench folders) that may include them.
THIRD_PARTY = [
    ("Bullet", re.compile(r"^(btBullet\w*\.h|BulletCollision/|BulletDynamics/|LinearMath/|bullet/)"),
     {"host/physics", "bench/physics"}),
    ("SDL", re.compile(r"^(SDL2?/|SDL\w*\.h$)"), {"host/render", "app"}),
    ("OpenGL", re.compile(r"^(epoxy/|GL/|GLES\d*/|glad/|KHR/)"), {"host/render", "app"}),
    ("Dear ImGui", re.compile(r"^imgui"), {"host/render", "app"}),
    ("stb", re.compile(r"^(stb/|stb_\w+\.h$)"), {"host/render"}),
]


# Folders inside one target where the first may not include the second, and why.
SEPARATE = [
    ("game/pool", "game/weapons", "the pool knows shots only as PooledShot (game/pool/pooled_shot.h)"),
]


def target_of(rel):
    """The target a project path belongs to, or None for a path outside the layers."""
    parts = rel.split("/")
    top = parts[0]
    if top == "host":
        return "host/" + parts[1] if len(parts) > 2 else None
    if top in ("update_system", "game", "content", "app"):
        return top
    return None


def mirrored_target(rel):
    """For tests/, bench/ and fuzz/: the target a folder exercises (tests/host/physics -> host/physics)."""
    parts = rel.split("/")
    return target_of("/".join(parts[1:])) if len(parts) > 2 else None


def is_detail(rel):
    return "/detail/" in "/" + rel


def resolve(root, including_rel, quote, name):
    """The project-relative path of an included header, or None for a system or library header."""
    candidates = []
    if quote == '"':
        candidates.append(os.path.normpath(os.path.join(os.path.dirname(including_rel), name)))
    candidates.append(os.path.normpath(name))
    for c in candidates:
        if c.split("/")[0] in SOURCE_DIRS and os.path.isfile(os.path.join(root, c)):
            return c
    return None


def sources(root):
    for top in SOURCE_DIRS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith(("build", ".")) and d != "corpus")
            for f in sorted(filenames):
                if f.endswith(SOURCE_EXT):
                    yield os.path.relpath(os.path.join(dirpath, f), root).replace(os.sep, "/")


def check_include(rel, quote, name, header):
    """Why including `name` (resolved to `header`, None if not ours) from `rel` breaks a rule, or None."""
    top = rel.split("/")[0]
    own = target_of(rel)
    area = mirrored_target(rel) if own is None else own  # what a test, bench or fuzz folder exercises

    if header is None:
        for library, pattern, owners in THIRD_PARTY:
            if pattern.search(name) and area not in owners and not any(rel.startswith(o + "/") for o in owners):
                return f"{library} belongs to {' and '.join(sorted(owners))} only"
        return None

    theirs = target_of(header)
    if theirs is None:
        if top in ("tests", "bench", "fuzz") and header.split("/")[0] == top:
            return None
        return f"{header} is not part of any library target"
    if own is None and top not in ("tests", "bench", "fuzz"):
        return "this file is outside every target"
    if own is not None and own not in ALLOWED:
        return f"target {own} is not in the layer table of tests/structure/check_structure.py"
    for folder, forbidden, why in SEPARATE:
        if rel.startswith(folder + "/") and header.startswith(forbidden + "/"):
            return f"{folder} may not include {forbidden}: {why}"
    if theirs == area:
        return None
    if is_detail(header):
        return f"{header} is internal to {theirs}"
    if own is None:
        return None  # tests, benchmarks and fuzz targets may use every public header
    if theirs not in ALLOWED[own]:
        return f"{own} may not include {theirs} (a layer above, or not among its dependencies)"
    return None


def check_includes(root):
    faults = []
    for rel in sources(root):
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                quote, name = m.groups()
                why = check_include(rel, quote, name, resolve(root, rel, quote, name))
                if why:
                    faults.append(f"{rel}:{number}: includes {name}: {why}")
    return faults


def check_game_readme(root):
    path = os.path.join(root, "game", "README.md")
    if not os.path.isfile(path):
        return ["game/README.md: missing"]
    faults = []
    named = 0
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            for header in re.findall(r"`([\w./-]+\.h)`", line):
                named += 1
                rel = header if header.startswith("game/") else "game/" + header
                if not os.path.isfile(os.path.join(root, rel)):
                    faults.append(f"game/README.md:{number}: names {header}, which does not exist")
            for test in re.findall(r"`(tests/[\w./-]+)`", line):
                if not os.path.exists(os.path.join(root, test)):
                    faults.append(f"game/README.md:{number}: names {test}, which does not exist")
    if named == 0:
        faults.append("game/README.md: names no header")
    return faults


def check_channel_map(root):
    import importlib.machinery
    import importlib.util

    path = os.path.join(root, "scripts", "channel-map")
    loader = importlib.machinery.SourceFileLoader("channel_map", path)
    channel_map = importlib.util.module_from_spec(importlib.util.spec_from_loader("channel_map", loader))
    loader.exec_module(channel_map)
    return channel_map.check(root)


CHECKS = {"includes": check_includes, "game-readme": check_game_readme, "channel-map": check_channel_map}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("check", choices=sorted(CHECKS))
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    faults = CHECKS[args.check](root)
    for fault in faults:
        print(fault)
    print(f"{args.check}: {len(faults)} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
