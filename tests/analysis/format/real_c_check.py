#!/usr/bin/env python3
"""The formatter over real C: Debian's sources of a few packages (fetched with apt-get source into
a cache under the build tree, never committed) are formatted file by file with vexal-cli. Every
file must keep its token stream (read by the tokenizer below, independent of the formatter's
own), format to the same text a second time, and, where it compiles on its own, compile to the
same object code. Exit 0 when all hold, 1 on a fault, 77 when the sources cannot be had."""
import os
import re
import shutil
import subprocess
import sys

PACKAGES = ["tcc", "make-dfsg"]

TOKEN = re.compile(r"""
    (?:u8|[uUL])?"(?:\\.|[^"\\\n])*"?      # string literal
  | (?:u8|[uUL])?'(?:\\.|[^'\\\n])*'?      # character constant
  | \.?[0-9](?:[eEpP][+-]|[0-9A-Za-z_.]|'[0-9A-Za-z_])*   # preprocessing number
  | [A-Za-z_$\x80-\xff][A-Za-z0-9_$\x80-\xff]*
  | %:%:|<<=|>>=|\.\.\.|->|\+\+|--|<<|>>|<=|>=|==|!=|&&|\|\||\*=|/=|%=|\+=|-=|&=|\^=|\|=|\#\#|<:|:>|<%|%>|%:
  | \S
""", re.X)


def strip_comments(text):
    """Comments become one blank, as the compiler reads them; literals are kept whole."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c in "\"'":
            m = re.compile(r"%s(?:\\.|[^%s\\\n])*%s?" % (re.escape(c), re.escape(c), re.escape(c)), re.S).match(text, i)
            out.append(m.group(0))
            i = m.end()
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            out.append(" ")
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
            out.append(" ")
        else:
            out.append(c)
            i += 1
    return "".join(out)


def tokens(text):
    text = text.replace("\r\n", "\n")
    text = re.sub(r"\\[ \t]*\n", "", text)
    text = strip_comments(text)
    result = []
    for line in text.split("\n"):
        toks = TOKEN.findall(line)
        result.extend(toks)
        if toks and toks[0] in ("#", "%:"):
            result.append("<end of directive>")
    return result


def run(cmd, cwd=None):
    return subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def fetch(cache):
    os.makedirs(cache, exist_ok=True)
    trees = []
    for pkg in PACKAGES:
        dirs = [d for d in os.listdir(cache) if d.startswith(pkg + "-") and os.path.isdir(os.path.join(cache, d))]
        if not dirs:
            if run(["apt-get", "source", "--download-only", pkg], cwd=cache).returncode != 0:
                return None
            for dsc in [f for f in os.listdir(cache) if f.startswith(pkg + "_") and f.endswith(".dsc")]:
                if run(["dpkg-source", "-x", dsc], cwd=cache).returncode != 0:
                    return None
            dirs = [d for d in os.listdir(cache) if d.startswith(pkg + "-") and os.path.isdir(os.path.join(cache, d))]
        if not dirs:
            return None
        trees.append(os.path.join(cache, sorted(dirs)[0]))
    return trees


def text_section(obj):
    out = obj + ".text"
    if run(["objcopy", "-O", "binary", "--only-section=.text", obj, out]).returncode != 0:
        return None
    with open(out, "rb") as f:
        return f.read()


def compile_object(tree, rel, out):
    return run(["gcc", "-c", "-O1", "-DNDEBUG", "-w", "-I.", "-Iinclude", "-Isrc", "-Ilib", rel, "-o", out], cwd=tree).returncode == 0


def main():
    if len(sys.argv) != 3:
        print("usage: real_c_check.py VEXAL_CLI CACHE_DIR")
        return 2
    cli, cache = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    trees = fetch(cache)
    if not trees:
        print("real C sources unavailable (apt-get source failed): skipped")
        return 77
    faults, stopped, files, objects = [], [], 0, 0
    for tree in trees:
        if os.path.exists(os.path.join(tree, "configure")) and not os.path.exists(os.path.join(tree, "config.h")):
            run(["sh", "./configure"], cwd=tree)
        mirror = os.path.join(cache, "formatted", os.path.basename(tree))
        shutil.rmtree(mirror, ignore_errors=True)
        shutil.copytree(tree, mirror, symlinks=True)
        sources = []
        for root, _, names in os.walk(tree):
            for name in names:
                if name.endswith((".c", ".h")):
                    sources.append(os.path.relpath(os.path.join(root, name), tree))
        for rel in sorted(sources):
            files += 1
            src, dst = os.path.join(tree, rel), os.path.join(mirror, rel)
            r = run([cli, "format", src, "-o", dst])
            if r.returncode == 1:
                stopped.append("%s: %s" % (rel, r.stderr.decode(errors="replace").strip()))
                continue
            if r.returncode != 0:
                faults.append("%s: exit %d %s" % (rel, r.returncode, r.stderr.decode(errors="replace").strip()))
                continue
            with open(src, "rb") as f:
                before = f.read().decode("latin-1")
            with open(dst, "rb") as f:
                after = f.read().decode("latin-1")
            if tokens(before) != tokens(after):
                faults.append("%s: the tokens differ" % rel)
            again = run([cli, "format", dst])
            if again.returncode != 0 or again.stdout.decode("latin-1") != after:
                faults.append("%s: a second run changes the text" % rel)
            if rel.endswith(".c"):
                a, b = os.path.join(cache, "original.o"), os.path.join(cache, "formatted.o")
                if compile_object(tree, rel, a):
                    if not compile_object(mirror, rel, b):
                        faults.append("%s: the formatted file does not compile" % rel)
                    elif text_section(a) != text_section(b):
                        faults.append("%s: the object code differs" % rel)
                    else:
                        objects += 1
    print("%d files formatted, %d objects compared equal, %d stopped with a message" % (files - len(stopped), objects, len(stopped)))
    for s in stopped:
        print("stopped: " + s)
    for f in faults:
        print("FAULT: " + f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
