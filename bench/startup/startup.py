#!/usr/bin/env python3
"""Start-up benchmark: process start to the login window shown, offscreen.

The program counts as shown when its first log line (">START:", written by the login window's
first show once the event loop runs) reaches the daily log; the minimal Qt Widgets window of
startup_baseline signals the same moment through a marker file. Both run alternately in fresh
installation folders, and the medians are compared: the target is at most 1.5 times the
baseline.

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
    runtime = os.path.join(root, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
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
    try:
        program_dir = os.path.join(root, "Program")
        os.makedirs(program_dir)
        copy = os.path.join(program_dir, "Vantorigo")
        shutil.copy2(executable, copy)
        log_dir = os.path.join(program_dir, "ErrorLog")
        return timed_start([copy], environment(root), lambda: log_has_start(log_dir))
    finally:
        shutil.rmtree(root, ignore_errors=True)


def baseline_run(executable):
    root = tempfile.mkdtemp(prefix="vt-startup-")
    try:
        marker = os.path.join(root, "shown")
        return timed_start([executable, marker], environment(root), lambda: os.path.exists(marker))
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()

    program = os.path.join(args.build, "src", "app", "Vantorigo")
    baseline = os.path.join(args.build, "bench", "startup", "startup_baseline")
    for path in (program, baseline):
        if not os.access(path, os.X_OK):
            sys.exit(f"missing {path}: build the targets Vantorigo and startup_baseline first")

    # One unmeasured run each warms the file cache.
    baseline_run(baseline)
    program_run(program)
    program_times, baseline_times = [], []
    for _ in range(args.runs):
        baseline_times.append(baseline_run(baseline))
        program_times.append(program_run(program))

    program_ms = statistics.median(program_times) * 1000
    baseline_ms = statistics.median(baseline_times) * 1000
    ratio = program_ms / baseline_ms
    print(f"minimal Qt window: median {baseline_ms:.1f} ms over {args.runs} runs")
    print(f"Vantorigo login:   median {program_ms:.1f} ms over {args.runs} runs")
    print(f"ratio {ratio:.2f} (target at most {TARGET_RATIO})")
    sys.exit(0 if ratio <= TARGET_RATIO else 1)


if __name__ == "__main__":
    main()
