#!/usr/bin/env python3
"""Merges fresh lupdate output into translations/kestrelbox_en.ts.

The core translates through its own tr() with the one context "kb"; lupdate names such calls by
the surrounding namespace or class, so every context that is not a Qt class (Q_OBJECT) of the GUI
is folded into "kb". Existing translations are kept; new texts are left unfinished.
"""
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

root = Path(__file__).resolve().parent.parent
target = root / "translations" / "kestrelbox_en.ts"
keep_contexts = {"QObject", "Funktionen"}
for header in list((root / "src" / "gui").rglob("*.h")) + list((root / "tests" / "gui").rglob("*.h")):
    text = header.read_text(encoding="utf-8")
    for match in re.finditer(r"class\s+(\w+)[^{;]*\{\s*Q_OBJECT", text):
        keep_contexts.add(match.group(1))


def context_of(name):
    last = name.split("::")[-1]
    return name if last in keep_contexts else "kb"


def messages(path):
    tree = ET.parse(path)
    for ctx in tree.getroot().iter("context"):
        name = ctx.findtext("name")
        for msg in ctx.iter("message"):
            source = msg.findtext("source")
            tr = msg.find("translation")
            done = tr is not None and tr.get("type") not in ("unfinished", "obsolete", "vanished")
            yield name, source, (tr.text or "") if tr is not None else "", done


known = {}
if target.exists():
    for name, source, translation, done in messages(target):
        if done and translation:
            known[(name, source)] = translation
            known.setdefault(("*", source), translation)

contexts = {}
for fresh in [a for a in sys.argv[1:] if not a.startswith("--")]:
    for name, source, _, _ in messages(fresh):
        ctx = context_of(name)
        contexts.setdefault(ctx, [])
        if source not in contexts[ctx]:
            contexts[ctx].append(source)

out = ET.Element("TS", version="2.1", language="en", sourcelanguage="de")
unfinished = 0
for ctx in sorted(contexts):
    c = ET.SubElement(out, "context")
    ET.SubElement(c, "name").text = ctx
    for source in contexts[ctx]:
        m = ET.SubElement(c, "message")
        ET.SubElement(m, "source").text = source
        translation = known.get((ctx, source)) or known.get(("*", source))
        t = ET.SubElement(m, "translation")
        if translation:
            t.text = translation
        else:
            t.set("type", "unfinished")
            unfinished += 1
check = "--check" in sys.argv
if check:
    print(f"{target.name}: {unfinished} texts without translation")
    sys.exit(1 if unfinished else 0)
ET.indent(out)
target.write_text('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n' +
                  ET.tostring(out, encoding="unicode") + "\n", encoding="utf-8")
print(f"{target.name}: {sum(len(v) for v in contexts.values())} texts, {unfinished} unfinished")

