#!/usr/bin/env python3
"""Start-up benchmark: process start to the login window shown, offscreen.

The program counts as shown when its first log line (">START:", written by the login window's
first show once the event loop runs) reaches the daily log; the minimal Qt Widgets window of
startup_baseline signals the same moment through a marker file. They run alternately in fresh
installation folders, and the medians are compared: the target is at most 1.5 times the
baseline. startup_linked, the same minimal window loading every library the program links, shows
how much of the difference is library loading alone.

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


def environment(root):
    env = dict(os.environ)
    env.pop("VANTORIGO_MODE", None)
    # A desktop session's runtime folder is in memory; the single-instance lock lives there.
    shm = "/dev/shm"
    runtime = tempfile.mkdtemp(prefix="vt-runtime-", dir=shm if os.path.isdir(shm) else root)
    env.update({
        "QT_QPA_PLATFORM": "offscreen",
        "QT_MEDIA_BACKEND": "gstreamer",
        "GST_PLUGIN_FEATURE_RANK": "fakeaudiosink:MAX",
        "XDG_RUNTIME_DIR": runtime,
        "HOME": root,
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


def program_run(executable):
    root = tempfile.mkdtemp(prefix="vt-startup-")
    env = environment(root)
    try:
        program_dir = os.path.join(root, "Program")
        os.makedirs(program_dir)
        copy = os.path.join(program_dir, "Vantorigo")
        shutil.copy2(executable, copy)
        log_dir = os.path.join(program_dir, "ErrorLog")
        return timed_start([copy], env, lambda: log_has_start(log_dir))
    finally:
        shutil.rmtree(env["XDG_RUNTIME_DIR"], ignore_errors=True)
        shutil.rmtree(root, ignore_errors=True)


def baseline_run(executable):
    root = tempfile.mkdtemp(prefix="vt-startup-")
    env = environment(root)
    try:
        marker = os.path.join(root, "shown")
        return timed_start([executable, marker], env, lambda: os.path.exists(marker))
    finally:
        shutil.rmtree(env["XDG_RUNTIME_DIR"], ignore_errors=True)
        shutil.rmtree(root, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()

    program = os.path.join(args.build, "src", "app", "Vantorigo")
    baseline = os.path.join(args.build, "bench", "startup", "startup_baseline")
    linked = os.path.join(args.build, "bench", "startup", "startup_linked")
    for path in (program, baseline, linked):
        if not os.access(path, os.X_OK):
            sys.exit(f"missing {path}: build Vantorigo, startup_baseline and startup_linked first")

    runs = {"minimal Qt window": lambda: baseline_run(baseline),
            "same, program's libraries": lambda: baseline_run(linked),
            "Vantorigo login": lambda: program_run(program)}
    for run in runs.values():  # one unmeasured run each warms the file cache
        run()
    times = {name: [] for name in runs}
    for _ in range(args.runs):
        for name, run in runs.items():
            times[name].append(run())

    medians = {name: statistics.median(values) * 1000 for name, values in times.items()}
    for name, ms in medians.items():
        print(f"{name:27} median {ms:6.1f} ms over {args.runs} runs")
    ratio = medians["Vantorigo login"] / medians["minimal Qt window"]
    print(f"ratio {ratio:.2f} (target at most {TARGET_RATIO})")
    sys.exit(0 if ratio <= TARGET_RATIO else 1)


if __name__ == "__main__":
    main()
