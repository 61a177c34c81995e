#!/usr/bin/env python3
"""Extracts the texts with lupdate and merges them into translations/kestrelbox_en.ts.

The core translates through its own tr() with the one context "kb"; lupdate names such calls by
the surrounding namespace or class, so every context that is not a Qt class (Q_OBJECT) of the GUI
is folded into "kb". Existing translations are kept; new texts are left unfinished.

lupdate only sees texts written as literals in a call it knows. A helper that receives a text and
translates it (tx() of the search pages) is named to lupdate as an alias of tr(); a text kept in a
variable and translated elsewhere is marked where it is written with trnoop(). Every other call of
a translation function with a text that is not a literal would hide its texts from the extraction,
so the check fails on it unless it is listed in FORWARDED below with the reason it is safe.
"""
import argparse
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

root = Path(__file__).resolve().parent.parent
LUPDATE = "/usr/lib/qt6/bin/lupdate"
# Helpers that take a German text and translate it, and the marker for texts translated later.
TR_ALIASES = ["tx"]
NOOP_ALIASES = ["trnoop"]
# Translation calls whose text is not a literal: (file, argument) -> why its texts are extracted.
FORWARDED = {
    ("src/core/foundation/texts.cpp", "std::string_view source"): "the definition of tr()",
    ("src/core/foundation/texts.h", "std::string_view source"): "the declaration of tr()",
    ("src/core/foundation/texts.h", "const char* source"): "the definition of trnoop()",
    ("src/gui/common/qtseams.cpp", "key.c_str()"): "the Qt side of the core's tr()",
    ("src/gui/pages/suchseite.cpp", "const char* source"): "the definition of tx()",
    ("src/gui/pages/suchseite.cpp", "source"): "tx(), an alias of tr() for lupdate",
    ("src/gui/dialogs/editordlg.cpp", "filter"): "marked with trnoop()",
    ("src/apps/cli/evaluatecommand.cpp", "nodata"): "marked with trnoop()",
    ("src/core/recordstore/dbfilehandler.cpp", "format"): "openerror()'s callers mark with trnoop()",
}
SOURCE_DIRS = ["src/core", "src/apps/cli", "src/gui"]

parser = argparse.ArgumentParser()
parser.add_argument("--check", action="store_true")
parser.add_argument("--ts", type=Path, default=root / "translations" / "kestrelbox_en.ts")
parser.add_argument("--scan", type=Path, action="append", default=[])
args = parser.parse_args()
target = args.ts

keep_contexts = {"QObject", "Funktionen"}
for header in list((root / "src" / "gui").rglob("*.h")) + list((root / "tests" / "gui").rglob("*.h")):
    text = header.read_text(encoding="utf-8")
    for match in re.finditer(r"class\s+(\w+)[^{;]*\{\s*Q_OBJECT", text):
        keep_contexts.add(match.group(1))


def strip_comments(code):
    """Blanks out comments, keeping string and character literals and the line numbers."""
    out = []
    i, n = 0, len(code)
    while i < n:
        c = code[i]
        if code.startswith("//", i):
            j = code.find("\n", i)
            i = n if j < 0 else j
        elif code.startswith("/*", i):
            j = code.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * code.count("\n", i, j))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and code[j] != c:
                j += 2 if code[j] == "\\" else 1
            out.append(code[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def arguments(code, start):
    """The top-level arguments of the call whose parenthesis opens at code[start]."""
    depth, current, result, i = 0, [], [], start
    while i < len(code):
        c = code[i]
        if c in "\"'":
            j = i + 1
            while j < len(code) and code[j] != c:
                j += 2 if code[j] == "\\" else 1
            current.append(code[i:j + 1])
            i = j + 1
            continue
        if c in "([{":
            depth += 1
            if depth == 1:
                i += 1
                continue
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                result.append("".join(current).strip())
                return result
        elif c == "," and depth == 1:
            result.append("".join(current).strip())
            current = []
            i += 1
            continue
        current.append(c)
        i += 1
    return result


LITERAL = re.compile(r'^(?:u8|u|U|L)?R?"')
CALL = re.compile(r"(?<![\w.>])(?:\w+::)*(%s)\s*\(" % "|".join(
    ["tr", "translate", "trUtf8", "QT_TR_NOOP", "QT_TRANSLATE_NOOP"] + TR_ALIASES + NOOP_ALIASES))


def hidden_texts(folders):
    """Calls of a translation function whose text lupdate cannot see and nobody vouched for."""
    found = []
    for folder in folders:
        for path in sorted(list(folder.rglob("*.cpp")) + list(folder.rglob("*.h"))):
            code = strip_comments(path.read_text(encoding="utf-8"))
            try:
                name = path.resolve().relative_to(root).as_posix()
            except ValueError:
                name = path.as_posix()
            for match in CALL.finditer(code):
                args_ = arguments(code, match.end() - 1)
                text_index = 1 if match.group(1) in ("translate", "QT_TRANSLATE_NOOP") else 0
                if len(args_) <= text_index:
                    continue
                text = args_[text_index]
                if LITERAL.match(text):
                    continue
                if (name, text) in FORWARDED:
                    continue
                line = code.count("\n", 0, match.start()) + 1
                found.append(f"{name}:{line}: {match.group(1)}({text}) hides its texts from the "
                             "extraction: name the helper in TR_ALIASES or mark the texts with "
                             "trnoop() and list the call in FORWARDED")
    return found


def extract(folders, output):
    aliases = ",".join([f"tr+={a}" for a in TR_ALIASES] + [f"QT_TR_NOOP+={a}" for a in NOOP_ALIASES])
    subprocess.run([LUPDATE, "-silent", "-locations", "none", "-tr-function-alias", aliases] +
                   [str(f) for f in folders] + ["-ts", str(output)],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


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

workdir = tempfile.TemporaryDirectory()
work = Path(workdir.name)
fresh_files = [work / "core.ts", work / "gui.ts"]
extract([root / d for d in SOURCE_DIRS[:2]] + args.scan, fresh_files[0])
extract([root / SOURCE_DIRS[2]], fresh_files[1])
hidden = hidden_texts([root / d for d in SOURCE_DIRS] + args.scan)

contexts = {}
for fresh in fresh_files:
    for name, source, _, _ in messages(fresh):
        ctx = context_of(name)
        contexts.setdefault(ctx, [])
        if source not in contexts[ctx]:
            contexts[ctx].append(source)

out = ET.Element("TS", version="2.1", language="en", sourcelanguage="de")
unfinished = 0
missing = []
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
            missing.append(source)
for problem in hidden:
    print(problem, file=sys.stderr)
if args.check:
    for source in missing:
        print(f"without translation: {source!r}", file=sys.stderr)
    print(f"{target.name}: {unfinished} texts without translation")
    sys.exit(1 if unfinished or hidden else 0)
ET.indent(out)
target.write_text('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n' +
                  ET.tostring(out, encoding="unicode") + "\n", encoding="utf-8")
print(f"{target.name}: {sum(len(v) for v in contexts.values())} texts, {unfinished} unfinished")
sys.exit(1 if hidden else 0)

