#!/usr/bin/env python3
"""Writes docs/menus.md: every menu of the resource script as a tree with its command ids.

    python3 menus_doc.py [output-file]

Reads vexal.rc beside this script and src/base/resource_ids.h; run it after changing a menu.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def read_ids(path):
    ids = {}
    for line in open(path, encoding="ascii"):
        m = re.match(r"\s*#define\s+(\w+)\s+(-?\d+)\b", line)
        if m:
            ids[m.group(1)] = int(m.group(2))
    return ids


def strip_comments(text):
    return re.sub(r"/\*.*?\*/", "", text, flags=re.S)


def parse_menus(rc_text):
    """Returns [(name, items)]; an item is ("item", text, id), ("separator",) or ("popup", text, items)."""
    lines = [l.strip() for l in strip_comments(rc_text).splitlines()]
    menus = []
    i = 0

    def block(start):
        items = []
        assert lines[start] == "BEGIN", lines[start]
        j = start + 1
        while lines[j] != "END":
            line = lines[j]
            if line == "MENUITEM SEPARATOR":
                items.append(("separator",))
                j += 1
            elif line.startswith("MENUITEM"):
                m = re.match(r'MENUITEM\s+"((?:[^"\\]|\\.)*)"\s*,\s*(\w+)', line)
                items.append(("item", m.group(1), m.group(2)))
                j += 1
            elif line.startswith("POPUP"):
                text = re.match(r'POPUP\s+"((?:[^"\\]|\\.)*)"', line).group(1)
                sub, j = block(j + 1)
                items.append(("popup", text, sub))
            else:
                j += 1
        return items, j + 1

    while i < len(lines):
        m = re.match(r"(\w+)\s+MENU$", lines[i])
        if m:
            items, i = block(i + 1)
            menus.append((m.group(1), items))
        else:
            i += 1
    return menus


def label(text):
    text = text.replace("\\t", "  \u2192 key: ", 1) if "\\t" in text else text
    return text.replace("|", "\\|")


def write_tree(out, items, ids, depth):
    indent = "  " * depth
    for position, item in enumerate(items):
        if item[0] == "separator":
            out.append(f"{indent}- {position}: ---")
        elif item[0] == "item":
            number = ids.get(item[2], item[2])
            out.append(f"{indent}- {position}: `{number}` {label(item[1])}")
        else:
            out.append(f"{indent}- {position}: **{label(item[1])}**")
            write_tree(out, item[2], ids, depth + 1)


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "docs", "menus.md")
    ids = read_ids(os.path.join(HERE, "..", "src", "base", "resource_ids.h"))
    menus = parse_menus(open(os.path.join(HERE, "vexal.rc"), encoding="ascii").read())
    out = [
        "# Menus",
        "",
        "Every menu of the resource script (resources/vexal.rc), with the position of each item,",
        "its command id and its text (\"&\" marks the mnemonic; the default key, after the tab in",
        "the resource, is shown after the arrow). The names of the ids are in",
        "src/base/resource_ids.h. Written by resources/menus_doc.py: run it after changing a menu.",
        "",
        "Added while the program runs, not in the resource:",
        "- File menu: a separator and the four recent files, 1214 to 1217.",
        "- Compiler menu: a separator, 1290 \"&Compile %s\" for C documents and 1295 \"&Execute %s\"",
        "  when the project has an executable.",
        "- Utils menu: one item per user tool, 1300 to 1311 (Shift+F1 to Shift+F12).",
        "- Help menu: 1247, the API help.",
        "- Window menu: the MDI window list, from 1350.",
        "- During a debug session \"Debug\" takes the place of \"&Compiler\" (position 5, or 6 while",
        "  a document window is maximised) and \"Modules\" that of \"&Versions\" (7, or 8); the",
        "  debugger fills \"Modules\" with one item per module, 400 + the module number.",
        "",
    ]
    for name, items in menus:
        out += [f"## {name}", ""]
        write_tree(out, items, ids, 0)
        out.append("")
    out += [
        "## EDITFILEACC (accelerators)",
        "",
        "- Alt+BkSp: `1110` (undo)",
        "- Shift+F1 to Shift+F12: `1300` to `1311` (the user tools)",
        "",
        "All other keys go through the program's command-key table, which the keyboard",
        "customization dialog (12900) changes.",
        "",
    ]
    with open(target, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out))
    print(f"wrote {os.path.normpath(target)}")


if __name__ == "__main__":
    main()
