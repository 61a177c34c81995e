#!/usr/bin/env python3
"""Turns the finished translations of the core's context ("kb") of a Qt Linguist .ts file into a
C++ table, so that the CLI, which links no Qt, speaks the same language as the GUI.

Usage: ts-to-table.py FILE.ts LANGUAGE OUTPUT.cpp
"""
import sys
import xml.etree.ElementTree as ET


def literal(text):
    # Every byte outside plain printable ASCII as an octal escape: no question of source
    # encodings, trigraph-like sequences or hex escapes running into the next character.
    out = []
    for byte in text.encode("utf-8"):
        char = chr(byte)
        if char in '"\\?' or byte < 0x20 or byte >= 0x7F:
            out.append("\\%03o" % byte)
        else:
            out.append(char)
    return '"' + "".join(out) + '"'


def main():
    source, language, output = sys.argv[1], sys.argv[2], sys.argv[3]
    pairs = {}
    for ctx in ET.parse(source).getroot().iter("context"):
        if ctx.findtext("name") != "kb":
            continue
        for msg in ctx.iter("message"):
            translation = msg.find("translation")
            if translation is None or translation.get("type") in ("unfinished", "obsolete",
                                                                   "vanished"):
                continue
            if translation.text:
                pairs.setdefault(msg.findtext("source"), translation.text)
    # Sorted by the UTF-8 bytes, the order std::string_view compares in.
    ordered = sorted(pairs.items(), key=lambda item: item[0].encode("utf-8"))
    lines = [
        "// Generated from %s by scripts/ts-to-table.py; do not edit." % source.split("/")[-1],
        '#include "clicatalogue.h"',
        "",
        "namespace kb::cli {",
        "",
        "namespace {",
        "constexpr RCatalogueEntry entries[] = {",
    ]
    lines += ["    {%s,\n     %s}," % (literal(s), literal(t)) for s, t in ordered]
    lines += [
        "};",
        "}  // namespace",
        "",
        "const RCatalogue catalogue_%s{\"%s\", entries, sizeof entries / sizeof entries[0]};"
        % (language.lower(), language.upper()),
        "",
        "}  // namespace kb::cli",
        "",
    ]
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


main()
