#!/usr/bin/env python3
"""Checks that every #include under src/ points down the layers written in docs/working-rules.md.

Portable code (every folder that is not a win32/ folder) may include its own top folder and the
folders below it in PORTABLE_LAYERS, never a win32/ header and never <windows.h>. A win32/ folder
may include any portable header, its own folder, and the win32/ folders below it in WIN32_LAYERS;
a win32/ folder not in that list is only checked for include cycles. Usage: check-layers.py [TOP]
"""
import collections
import os
import re
import sys

# Bottom first.
PORTABLE_LAYERS = ["base", "platform", "editor", "analysis", "utils", "shell", "project", "cms",
                   "debugger", "resedit"]
WIN32_LAYERS = ["base/win32", "platform/win32", "editor/win32", "editor/view/win32", "resedit/win32",
                "shell/output/win32", "shell/win32", "editor/search/win32", "utils/win32",
                "utils/grep/win32", "analysis/win32", "project/win32", "debugger/win32", "cms/win32",
                "app/win32"]
WINDOWS_HEADERS = re.compile(r"#\s*include\s*<(windows|winbase|winuser|commctrl|commdlg|shellapi|"
                             r"wingdi|winreg|psapi|dbghelp|tlhelp32|objbase)\.h>", re.I)
OUR_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
RAW_STRING = re.compile(r'R"([^()\\ ]{0,16})\((.*?)\)\1"', re.S)  # program text held in the source


def win32_folder(path):
    """The win32 folder a path under src/ belongs to ("shell/output/win32"), or None."""
    parts = path.split("/")
    if "win32" not in parts:
        return None
    return "/".join(parts[: parts.index("win32") + 1])


def top_folder(path):
    return path.split("/")[0]


def check(top):
    src = os.path.join(top, "src")
    faults = []
    win32_edges = collections.defaultdict(set)
    for folder, _, names in os.walk(src):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(folder, name)
            here = os.path.relpath(full, src).replace(os.sep, "/")
            with open(full, encoding="utf-8", errors="replace") as f:
                text = RAW_STRING.sub('""', f.read())
            here_win32 = win32_folder(here)
            here_top = top_folder(here)
            if here_win32 is None and here_top not in PORTABLE_LAYERS:
                faults.append(f"src/{here}: the folder {here_top} has no place in the layer list")
                continue
            if here_win32 is None and re.search(r"^" + WINDOWS_HEADERS.pattern, text, re.I | re.M):
                faults.append(f"src/{here}: portable code includes a Windows header")
            for included in OUR_INCLUDE.findall(text):
                if "/" not in included:
                    continue
                there_win32 = win32_folder(included)
                there_top = top_folder(included)
                if there_top not in PORTABLE_LAYERS and there_top != "app":
                    continue  # not one of ours (a generated or third-party header)
                if here_win32 is None:
                    if there_win32 is not None:
                        faults.append(f"src/{here}: portable code includes the Windows layer {included}")
                    elif PORTABLE_LAYERS.index(there_top) > PORTABLE_LAYERS.index(here_top):
                        faults.append(f"src/{here}: {here_top} includes {included}, a layer above it")
                    continue
                if there_win32 is None or there_win32 == here_win32:
                    continue
                win32_edges[here_win32].add(there_win32)
                if here_win32 in WIN32_LAYERS and there_win32 in WIN32_LAYERS and \
                        WIN32_LAYERS.index(there_win32) > WIN32_LAYERS.index(here_win32):
                    faults.append(f"src/{here}: {here_win32} includes {included}, a layer above it")
    faults += cycles(win32_edges)
    return faults


def cycles(edges):
    """Every include cycle among the win32 folders, once each."""
    found, state, stack = [], {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                loop = stack[stack.index(nxt):] + [nxt]
                found.append("include cycle: " + " -> ".join(loop))
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = "done"

    for node in sorted(edges):
        if node not in state:
            visit(node)
    return found


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    faults = check(top)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layers (docs/working-rules.md, \"Layers\")")
        return 1
    print("every include points down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
