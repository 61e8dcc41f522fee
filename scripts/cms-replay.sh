#!/usr/bin/env bash
# Replays the history of real C files through CMS and checks every revision back out byte for
# byte. The files come from a Debian source package (default openssh): every C source touched by
# the package's patches is checked in unpatched, then once per patch in series order (real
# history), then through scripted edits (changed, removed, duplicated and moved lines, CR LF ends,
# a missing final line end) with branches every few revisions. Prints the counts, the archive
# size against the sum of the revisions and the timings.
#   scripts/cms-replay.sh [WORKDIR]      (VEXAL_CLI: the vexal-cli to use; PACKAGE: the source package)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${VEXAL_CLI:-$top/build/native/vexal-cli}")
work=${1:-/tmp/cms-replay}
package=${PACKAGE:-openssh}
mkdir -p "$work"
cd "$work"
if ! ls "${package}"_*.dsc >/dev/null 2>&1; then apt-get source --download-only "$package" >/dev/null; fi
rm -rf src repo expected
dpkg-source --skip-patches -x "$(ls "${package}"_*.dsc | head -1)" src >/dev/null
python3 - "$cli" "$work" <<'PY'
import os, random, re, shutil, subprocess, sys, time, datetime
cli, work = sys.argv[1], sys.argv[2]
src, repo, expected = (os.path.join(work, d) for d in ("src", "repo", "expected"))
rng = random.Random(1)
clock = datetime.datetime(2001, 1, 1)
records = []            # (relative path, revision, expected file)
put_seconds = 0.0
puts = 0
failures = []

def date():
    global clock
    clock += datetime.timedelta(seconds=61)
    return f"{clock.year}.{clock.month}.{clock.day}.{clock.hour}.{clock.minute}.{clock.second}"

def put(rel, data, message, revision=None):
    global put_seconds, puts
    path = os.path.join(repo, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    cmd = [cli, "cms", "put", path, "--login", "replay", "--date", date(), "-m", message, "--yes"]
    if revision:
        cmd += ["-r", revision]
    start = time.monotonic()
    out = subprocess.run(cmd, capture_output=True, text=True)
    put_seconds += time.monotonic() - start
    puts += 1
    m = re.search(r"(?:New revision|Initial revision:) ([0-9.]+)", out.stdout)
    if out.returncode != 0 or not m:
        failures.append(("put", rel, revision, out.stdout[-300:] + out.stderr[-300:]))
        return None
    rev = m.group(1)
    keep = os.path.join(expected, rel, rev)
    os.makedirs(os.path.dirname(keep), exist_ok=True)
    with open(keep, "wb") as f:
        f.write(data)
    records.append((rel, rev, keep))
    return rev

def touched(patch_file):
    names = []
    for line in open(patch_file, "rb").read().decode("latin-1").splitlines():
        if line.startswith("+++ "):
            name = line[4:].split("\t")[0].strip()
            name = name.split("/", 1)[1] if "/" in name else name
            if re.search(r"\.[ch]$", name):
                names.append(name)
    return names

series = [l.strip() for l in open(os.path.join(src, "debian/patches/series")) if l.strip() and not l.startswith("#")]
files = []
for p in series:
    for n in touched(os.path.join(src, "debian/patches", p)):
        if n not in files and os.path.exists(os.path.join(src, n)):
            files.append(n)
if not files:  # no patch touches a C source: take the package's own C sources
    for root, _, names in sorted(os.walk(src)):
        for name in sorted(names):
            rel = os.path.relpath(os.path.join(root, name), src)
            if re.search(r"\.[ch]$", name) and not rel.startswith("debian") and len(files) < 40:
                files.append(rel)
for n in files:
    put(n, open(os.path.join(src, n), "rb").read(), "unpatched")
real = 0
for p in series:
    r = subprocess.run(["patch", "-p1", "-s", "-N", "--no-backup-if-mismatch", "-d", src, "-i",
                        os.path.join(src, "debian/patches", p)], capture_output=True)
    if r.returncode != 0:
        continue
    for n in touched(os.path.join(src, "debian/patches", p)):
        full = os.path.join(src, n)
        if n in files and os.path.exists(full):
            data = open(full, "rb").read()
            last = [x for x in records if x[0] == n][-1]
            if open(last[2], "rb").read() != data and put(n, data, p):
                real += 1

def edit(lines, other):
    lines = list(lines)
    for _ in range(rng.randint(1, 6)):
        if not lines:
            lines = [b"/* empty */\n"]
        k = rng.randrange(len(lines))
        op = rng.randrange(6)
        if op == 0:
            lines[k] = b"\t/* changed */ " + lines[k]
        elif op == 1:
            del lines[k:k + rng.randint(1, 12)]
        elif op == 2:
            lines[k:k] = lines[max(0, k - 8):k]
        elif op == 3 and other:
            j = rng.randrange(len(other))
            lines[k:k] = other[j:j + rng.randint(1, 10)]
        elif op == 4:
            block = lines[k:k + 5]
            del lines[k:k + 5]
            j = rng.randrange(len(lines) + 1)
            lines[j:j] = block
        else:
            lines.insert(k, b"@@ line with @ signs @\n")
    return lines

scripted = branched = 0
for i, n in enumerate(files):
    other = open(os.path.join(src, files[(i + 1) % len(files)]), "rb").read().splitlines(True)
    last = [x for x in records if x[0] == n][-1]
    lines = open(last[2], "rb").read().splitlines(True)
    trunk_revs = [x[1] for x in records if x[0] == n]
    for step in range(20):
        lines = edit(lines, other)
        data = b"".join(lines)
        if step == 7:
            data = data.replace(b"\n", b"\r\n")      # one revision with CR LF ends
        if step == 13 and data.endswith(b"\n"):
            data = data[:-1]                         # one without a final line end
        rev = put(n, data, f"scripted edit {step}")
        if rev:
            scripted += 1
            trunk_revs.append(rev)
        if step % 5 == 4 and len(trunk_revs) > 2:
            base = rng.choice(trunk_revs[:-1])
            base_data = open(os.path.join(expected, n, base), "rb").read().splitlines(True)
            for _ in range(2):                       # a branch and its continuation
                base_data = edit(base_data, other)
                if put(n, b"".join(base_data), "branch edit", base + ".1"):
                    branched += 1
        # Put also lines everything back to the trunk head for the next edit.

get_seconds = 0.0
ok = 0
out_dir = os.path.join(work, "checkout")
os.makedirs(out_dir, exist_ok=True)
for rel, rev, keep in records:
    target = os.path.join(out_dir, "out")
    start = time.monotonic()
    r = subprocess.run([cli, "cms", "get", os.path.join(repo, rel), "-r", rev, "-o", target, "--force", "--quiet",
                        "--login", "replay"], capture_output=True, text=True)
    get_seconds += time.monotonic() - start
    if r.returncode == 0 and open(target, "rb").read() == open(keep, "rb").read():
        ok += 1
    else:
        failures.append(("get", rel, rev, r.stderr[-300:]))

archives = 0
revision_bytes = sum(os.path.getsize(k) for _, _, k in records)
for rel in files:
    archives += os.path.getsize(os.path.join(repo, os.path.dirname(rel), "CMS", os.path.basename(rel)))
print(f"package files: {len(files)}; revisions put: {len(records)} ({len(files)} unpatched, {real} from patches, "
      f"{scripted} scripted, {branched} on branches)")
print(f"round-tripped byte for byte: {ok} of {len(records)}")
print(f"archives: {archives} bytes for {revision_bytes} bytes of revisions ({100.0 * archives / max(revision_bytes, 1):.1f}%)")
print(f"put: {puts} runs, {1000 * put_seconds / max(puts, 1):.1f} ms each; get: {len(records)} runs, "
      f"{1000 * get_seconds / max(len(records), 1):.1f} ms each (whole vexal-cli runs)")
for f in failures[:10]:
    print("FAILED", f)
sys.exit(1 if failures else 0)
PY
