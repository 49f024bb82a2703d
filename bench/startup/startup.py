#!/usr/bin/env python3
"""Start-up benchmark: process start to the login window shown, offscreen.

The program counts as shown when its first log line (">START:", written by the login window's
first show once the event loop runs) reaches the daily log; the minimal Qt Widgets window of
startup_baseline signals the same moment through a marker file. The programs take turns in a
rotating order, each run in a fresh installation folder with fresh settings and runtime folders.
The home folder and its caches (the GStreamer plugin registry, the font caches) belong to the
whole session, as they belong to a user, and one unmeasured run of each program fills them
first. The medians are compared: the target is at most 1.5 times the baseline.

Two more windows tell where the difference goes: startup_linked is the minimal window loading
every library the program links, startup_text the minimal window showing one line of text (the
font set-up that any window with text pays once).

    bench/startup/startup.py [BUILD_DIR] [--runs N]
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

TARGET_RATIO = 1.5
TIMEOUT_S = 20


def environment(session, root):
    env = dict(os.environ)
    for name in ("VANTORIGO_MODE", "GST_REGISTRY", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
        env.pop(name, None)
    # A desktop session's runtime folder is in memory; the single-instance lock lives there.
    shm = "/dev/shm"
    runtime = tempfile.mkdtemp(prefix="vt-runtime-", dir=shm if os.path.isdir(shm) else root)
    # GStreamer checks its registry against paths below the home folder: a new home every run
    # would rebuild the registry every run, which a user pays once.
    home = os.path.join(session, "home")
    env.update({
        "QT_QPA_PLATFORM": "offscreen",
        "QT_MEDIA_BACKEND": "gstreamer",
        "GST_PLUGIN_FEATURE_RANK": "fakeaudiosink:MAX",
        "XDG_RUNTIME_DIR": runtime,
        "HOME": home,
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "XDG_CONFIG_HOME": os.path.join(root, "config"),
        "XDG_DATA_HOME": os.path.join(root, "data"),
        "VANTORIGO_ROOT": os.path.join(root, "drives"),
    })
    return env


def timed_start(command, env, shown):
    """Seconds from the process start until shown() holds; the process is then ended."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while not shown():
            if process.poll() is not None:
                raise RuntimeError(f"{command[0]} ended before showing its window")
            if time.perf_counter() - start > TIMEOUT_S:
                raise RuntimeError(f"{command[0]} showed no window within {TIMEOUT_S} s")
            time.sleep(0.0005)
        return time.perf_counter() - start
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def log_has_start(log_dir):
    if not os.path.isdir(log_dir):
        return False
    for name in os.listdir(log_dir):
        with open(os.path.join(log_dir, name), "rb") as f:
            if b">START:" in f.read():
                return True
    return False


def fresh_run(session, launch):
    """One run in a new installation folder: launch(root, env) gives its seconds."""
    root = tempfile.mkdtemp(prefix="run-", dir=session)
    env = environment(session, root)
    try:
        return launch(root, env)
    finally:
        shutil.rmtree(env["XDG_RUNTIME_DIR"], ignore_errors=True)
        shutil.rmtree(root, ignore_errors=True)


def program_run(session, executable):
    def launch(root, env):
        program_dir = os.path.join(root, "Program")
        os.makedirs(program_dir)
        copy = os.path.join(program_dir, "Vantorigo")
        shutil.copy2(executable, copy)
        log_dir = os.path.join(program_dir, "ErrorLog")
        return timed_start([copy], env, lambda: log_has_start(log_dir))
    return fresh_run(session, launch)


def window_run(session, executable):
    def launch(root, env):
        marker = os.path.join(root, "shown")
        return timed_start([executable, marker], env, lambda: os.path.exists(marker))
    return fresh_run(session, launch)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()
    if args.runs < 2:
        parser.error("--runs needs at least 2")

    program = os.path.join(args.build, "src", "app", "Vantorigo")
    windows = {name: os.path.join(args.build, "bench", "startup", name)
               for name in ("startup_baseline", "startup_linked", "startup_text")}
    for path in (program, *windows.values()):
        if not os.access(path, os.X_OK):
            sys.exit(f"missing {path}: build Vantorigo, startup_baseline, startup_linked and startup_text first")

    session = tempfile.mkdtemp(prefix="vt-startup-")
    try:
        runs = {"minimal Qt window": lambda: window_run(session, windows["startup_baseline"]),
                "same, program's libraries": lambda: window_run(session, windows["startup_linked"]),
                "same, one line of text": lambda: window_run(session, windows["startup_text"]),
                "Vantorigo login": lambda: program_run(session, program)}
        for run in runs.values():
            run()
        names = list(runs)
        times = {name: [] for name in names}
        for round_index in range(args.runs):
            # A rotating order keeps a load that comes and goes from favouring one program.
            shift = round_index % len(names)
            for name in names[shift:] + names[:shift]:
                times[name].append(runs[name]())
    finally:
        shutil.rmtree(session, ignore_errors=True)

    print(f"{'':27} {'median':>9}   {'quartiles':^19}  ({args.runs} runs each)")
    medians = {}
    for name, values in times.items():
        q1, q2, q3 = (v * 1000 for v in statistics.quantiles(values, n=4))
        medians[name] = q2
        print(f"{name:27} {q2:6.1f} ms   {q1:6.1f} – {q3:6.1f} ms")
    ratio = medians["Vantorigo login"] / medians["minimal Qt window"]
    print(f"ratio {ratio:.2f} (target at most {TARGET_RATIO})")
    sys.exit(0 if ratio <= TARGET_RATIO else 1)


if __name__ == "__main__":
    main()
