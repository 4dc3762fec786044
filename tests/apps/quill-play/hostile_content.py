#!/usr/bin/env python3
"""Plays the hostile content folders (tests/fixtures/hostile/content) through quill-play.

Each folder is laid over a copy of the level player's test content in a fresh content root, next to
an "outside" folder of bait files that its paths try to reach (through "..", absolute paths and
symbolic links). Every case must end with its exit status and the messages that say what was wrong,
within the time and memory bounds, and, where strace can trace, without opening a file outside the
content root, the system's folders and the player's own scratch folder.

Usage: hostile_content.py QUILL_PLAY [FOLDER/CASE prefix...]
Exit status: 0 all passed, 1 a case failed, 77 all passed but strace could not trace here.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zlib
import struct

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
BASE = os.path.join(REPO, "tests/game/session/fixtures")
CORPUS = os.path.join(REPO, "tests/fixtures/hostile/content")
SECONDS = 120  # a sanitizer build on a loaded machine is slow; a hang still ends here
PEAK_KB = 1 << 20

# Completed: 0; a script error or a refused template ends the run with 2 (see quill-play --help).
COMPLETED, ERROR = 0, 2

# The folders whose cases each spawn one template (with the shared level.lua), and its address's
# first word; the case is the rest.
TEMPLATES = {"images": "Image", "skeletons": "Actor", "catalogue": "Escape"}

# (folder, case, exit status, texts standard error must hold)
CASES = [
    ("images", "huge", ERROR, ["images/huge.png", "30000x30000 pixels is larger than the limit"]),
    ("images", "truncated", COMPLETED, ["images/truncated.png"]),
    ("images", "not-png", ERROR, ["images/not-png.png"]),
    ("images", "empty", ERROR, ["images/empty.png"]),
    ("images", "padded", ERROR, ["images/padded.png: the file is larger than the limit of 128 MB"]),
    # Within the limits: it decodes (about 250 MB at the peak: the file's pixels, SDL's two surfaces).
    ("images", "bomb", COMPLETED, []),
    ("images", "parent", ERROR, ["\"../outside/secret.png\" is outside the content root"]),
    ("images", "absolute", ERROR, ["/secret.png\" is outside the content root"]),
    ("images", "link", ERROR, ["\"images/link.png\" is outside the content root"]),
    ("sounds", "all", COMPLETED, ["broken.json", "not-audio.wav", "none.wav", "huge.wav",
                                  "\"file\" ../../outside/secret.wav is outside the sound groups' folder",
                                  "/secret.wav is outside the sound groups' folder",
                                  "\"file\" link.wav is outside the sound groups' folder"]),
    ("skeletons", "cycle", ERROR, ["cycle.json"]),
    ("skeletons", "missing-parent", ERROR, ["missing-parent.json"]),
    ("skeletons", "self-parent", ERROR, ["self-parent.json"]),
    ("skeletons", "huge-numbers", ERROR, ["huge-numbers.json: bones[0].x: the number is out of range"]),
    # Finite but absurd: the pose overflows to infinities, which are drawn as nothing.
    ("skeletons", "extreme", COMPLETED, []),
    ("skeletons", "overflow", ERROR, ["overflow.json"]),
    ("skeletons", "unknown-attachment", ERROR, ["unknown-attachment.json", "hologram"]),
    # A texture is loaded when the actor is first drawn; one outside is drawn as plain colour.
    ("skeletons", "texture-parent", COMPLETED, ["Cannot load image ../outside/secret.png: the file is outside"]),
    ("skeletons", "texture-absolute", COMPLETED, ["/secret.png: the file is outside the content root"]),
    ("skeletons", "texture-link", COMPLETED, ["Cannot load image skeletons/link.png: the file is outside"]),
    # The case is the path the level requires.
    ("modules", "modules/link", ERROR, ["Stage:3: module 'modules/link' not found"]),
    ("modules", "modules/linked/secret", ERROR, ["Stage:3: module 'modules/linked/secret' not found"]),
    ("modules", "modules/../../../outside/secret", ERROR, ["'..' and empty path segments are not allowed"]),
    ("modules", "@OUTSIDE@/secret", ERROR, ["Stage:3: module name '", "absolute paths are not allowed"]),
    ("catalogue", "parent", ERROR, ["../outside/secret.json", "Escape-parent"]),
    ("catalogue", "deep", ERROR, ["templates/../../outside/secret.json", "Escape-deep"]),
    ("catalogue", "absolute", ERROR, ["/secret.json", "Escape-absolute"]),
    ("catalogue", "link", ERROR, ["templates/link.json", "Escape-link"]),
    ("catalogue", "folder-link", ERROR, ["linked/secret.json", "Escape-folder-link"]),
]

# What the player and its libraries may open beside the content root and its scratch folder.
SYSTEM = ("/usr/", "/lib/", "/lib64/", "/etc/", "/proc/", "/sys/", "/dev/")
# The calls that read, write or make a file by name (stat and readlink only look).
OPENING = re.compile(r"^(\d+ +)?(open|openat|openat2|creat|truncate|mkdir|mkdirat|rename|renameat2?|unlink|unlinkat|"
                     r"link|linkat|symlink|symlinkat|chmod|fchmodat|execve)\((.*)")


def png(width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + b"\x80" * (4 * width) for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def wav(rate, data_bytes):
    # 8-bit mono PCM whose header declares `data_bytes` of samples.
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate, 1, 8)
    return (b"RIFF" + struct.pack("<I", 36 + data_bytes) + b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt +
            b"data" + struct.pack("<I", data_bytes))


def make_root(scratch, folder, case):
    """The content root for one folder, the bait beside it, and the root's path."""
    outside = os.path.join(scratch, "outside")
    os.makedirs(outside)
    # Bait that would load if it were read: the player must never open it.
    with open(os.path.join(outside, "secret.png"), "wb") as f:
        f.write(png(16, 16))
    with open(os.path.join(outside, "secret.wav"), "wb") as f:
        f.write(wav(8000, 800) + b"\x80" * 800)
    with open(os.path.join(outside, "secret.lua"), "w") as f:
        f.write("return function() timelineFactory:LevelCompleted():Execute() end\n")
    with open(os.path.join(outside, "secret.json"), "w") as f:
        f.write('{ "name": "Secret", "components": [ { "type": "SceneActor" } ] }\n')
    root = os.path.join(scratch, "root")
    shutil.copytree(BASE, root)
    source = os.path.join(CORPUS, folder)
    if folder in TEMPLATES:
        shutil.copy(os.path.join(CORPUS, "level.lua"), root)
        case = TEMPLATES[folder] + "-" + case
    for name in os.listdir(source):
        if name == "catalog.json":
            continue
        path = os.path.join(source, name)
        if os.path.isdir(path):
            shutil.copytree(path, os.path.join(root, name), dirs_exist_ok=True)
        else:
            shutil.copy(path, root)
    for directory, _, files in os.walk(root):
        for name in files:
            if name.endswith((".json", ".lua")):
                path = os.path.join(directory, name)
                with open(path) as f:
                    text = f.read()
                if "@OUTSIDE@" in text or "@NAME@" in text:
                    with open(path, "w") as f:
                        f.write(text.replace("@NAME@", case).replace("@OUTSIDE@", outside))
    # The base catalogue has comments; the folder's entries go in front of its own.
    with open(os.path.join(source, "catalog.json")) as f:
        entries = json.load(f)["assets"]
    with open(os.path.join(root, "catalog.json")) as f:
        catalog = f.read()
    added = "".join(json.dumps(entry).replace("@OUTSIDE@", outside) + ",\n" for entry in entries)
    catalog = catalog.replace('"assets": [', '"assets": [\n' + added, 1)
    with open(os.path.join(root, "catalog.json"), "w") as f:
        f.write(catalog)
    links = {"images": ["images/link.png"], "skeletons": ["skeletons/link.png"], "sounds": ["sounds/link.wav"],
             "catalogue": ["templates/link.json"], "modules": ["resources/modules/link.lua"]}
    for link in links.get(folder, []):
        target = os.path.join(outside, "secret" + os.path.splitext(link)[1])
        os.makedirs(os.path.dirname(os.path.join(root, link)), exist_ok=True)
        os.symlink(target, os.path.join(root, link))
    if folder == "catalogue":
        os.symlink(outside, os.path.join(root, "linked"))
    if folder == "modules":
        os.symlink(outside, os.path.join(root, "resources/modules/linked"))
    if folder == "images":
        # A small image padded out to one and a half gigabytes (sparse).
        with open(os.path.join(root, "images/padded.png"), "wb") as f:
            f.write(png(16, 16))
            f.truncate(3 << 29)
    if folder == "sounds":
        # A real file of a gigabyte (sparse), declared at two billion samples a second, so that
        # ten minutes of it would be far more than the player may hold.
        with open(os.path.join(root, "sounds/huge.wav"), "wb") as f:
            f.write(wav(2000000000, (1 << 30)))
            f.truncate(44 + (1 << 30))
    return root


def strace_usable():
    if not shutil.which("strace"):
        return False
    return subprocess.run(["strace", "-f", "-qq", "-o", os.devnull, "true"], capture_output=True).returncode == 0


def opened_outside(log, allowed):
    """Each path that a traced call opened or changed outside the allowed folders."""
    found = []
    with open(log, errors="replace") as f:
        for line in f:
            match = OPENING.match(line)
            if not match:
                continue
            quoted = re.findall(r'"((?:[^"\\]|\\.)*)"', match.group(3))
            if not quoted:
                continue
            path = quoted[0]
            if not path.startswith("/"):
                continue  # relative to the working directory, which is inside the scratch folder
            path = os.path.normpath(path)
            if path.startswith(SYSTEM) or any(path == a or path.startswith(a + "/") for a in allowed):
                continue
            found.append(match.group(2) + " " + path)
    return found


def run(quill_play, root, work, log=None):
    """One play: the exit status (None when killed at SECONDS), standard error and peak kilobytes."""
    command = [quill_play, "--content", root, "--max-seconds", "30", os.path.join(root, "level.lua")]
    env = dict(os.environ, TMPDIR=work)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    if log:
        command = ["strace", "-f", "-qq", "-e", "trace=%file", "-o", log] + command
        # LeakSanitizer cannot stop the threads of a traced process; the untraced play checks leaks.
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    with tempfile.TemporaryFile(dir=work) as errors:
        process = subprocess.Popen(command, cwd=work, env=env, stdout=subprocess.DEVNULL, stderr=errors)
        code, peak = wait(process)
        errors.seek(0)
        return code, errors.read().decode(errors="replace"), peak


def play(quill_play, folder, case, traced):
    scratch = tempfile.mkdtemp(prefix="quill-hostile-")
    try:
        root = make_root(scratch, folder, case)
        work = os.path.join(scratch, "work")
        os.makedirs(work)
        started = time.monotonic()
        code, errors, peak = run(quill_play, root, work)
        seconds = time.monotonic() - started
        outside = []
        if traced and code is not None:
            log = os.path.join(scratch, "strace.log")
            run(quill_play, root, work, log)
            outside = opened_outside(log, [root, work, quill_play])
        return code, errors, peak, seconds, outside
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def wait(process):
    """The exit status (None when it outlasted SECONDS and was killed) and peak resident kilobytes."""
    deadline = time.monotonic() + SECONDS
    while True:
        pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid:
            process.returncode = os.waitstatus_to_exitcode(status)
            return process.returncode, usage.ru_maxrss
        if time.monotonic() > deadline:
            process.kill()
            _, _, usage = os.wait4(process.pid, 0)
            return None, usage.ru_maxrss
        time.sleep(0.05)


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip())
        return 64
    quill_play = os.path.abspath(sys.argv[1])
    wanted = sys.argv[2:]
    traced = strace_usable()
    if not traced:
        print("strace cannot trace here: what the player opens is not checked")
    failures = 0
    for folder, case, status, texts in CASES:
        name = f"{folder}/{case}"
        if wanted and not any(name.startswith(w) for w in wanted):
            continue
        code, errors, peak, seconds, outside = play(quill_play, folder, case, traced)
        problems = []
        if code is None:
            problems.append(f"did not end within {SECONDS} s")
        elif code != status:
            problems.append(f"exit status {code}, not {status}")
        problems += [f"no \"{text}\" in its errors" for text in texts if text not in errors]
        if re.search(r"AddressSanitizer|LeakSanitizer|runtime error:|Segmentation", errors):
            problems.append("a sanitizer or crash report")
        if peak > PEAK_KB:
            problems.append(f"peak memory {peak // 1024} MB")
        problems += [f"opened outside: {path}" for path in outside]
        verdict = "ok" if not problems else "FAILED"
        print(f"{verdict:6} {name:28} exit {code}  {seconds:5.1f} s  {peak // 1024:5d} MB")
        if problems:
            failures += 1
            for problem in problems:
                print("       " + problem)
            print("       errors: " + errors.strip().replace("\n", "\n               "))
    if failures:
        print(f"{failures} case(s) failed")
        return 1
    return 0 if traced else 77


if __name__ == "__main__":
    sys.exit(main())
