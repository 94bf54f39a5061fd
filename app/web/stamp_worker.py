#!/usr/bin/env python3
"""Writes the site's service worker: the build's name (a digest of every file the site serves)
and the list of those files stamped into the template. Usage: stamp_worker.py TEMPLATE SITE_DIR"""
import hashlib
import json
import os
import sys


def main() -> int:
    template, site = sys.argv[1], sys.argv[2]
    names = sorted(n for n in os.listdir(site)
                   if os.path.isfile(os.path.join(site, n)) and n != "service-worker.js" and not n.startswith("."))
    digest = hashlib.sha256()
    for name in names:
        digest.update(name.encode() + b"\0")
        with open(os.path.join(site, name), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    files = ["./"] + names
    with open(template, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("@BUILD@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(files))
    out = os.path.join(site, "service-worker.js")
    old = None
    if os.path.exists(out):
        with open(out, encoding="utf-8") as f:
            old = f.read()
    if old != text:  # unchanged builds keep the worker's bytes, so browsers see no update
        with open(out, "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
