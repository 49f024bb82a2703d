#!/usr/bin/env python3
"""Lesson-opening benchmark: Return on a video lesson -> its first video frame on the screen.

Runs on its own Xvfb display (1366x768), like bench/startup/startup.py, whose set-up it shares,
and times frames as they reach the X server through frame_clock return-to-picture, which waits
for the lesson's display to show a video picture (not the floating window's frame or the wait
sign):

  lesson     the program on the demo installation, student 0001, "VIDEO lezioni", the lesson
             "Segnali di pericolo" selected with Down; Return -> its first picture.
  baseline   lesson_open_baseline: a window with a display in the same place, which makes its clip
             player 300 ms after it shows, as the lesson window does; Return -> the media module
             opens the same clip alone and plays it -> its first picture.
             The two take turns in a rotating order; the medians are compared: the target is at
             most 2 times the baseline.
  frames     one more opening, with every picture the program puts on the X server logged
             (frame_push_log, LD_PRELOAD): the frames each of its windows pushed in the 2 s after
             Return, calls close together counted as one frame.

Everything runs in the two settings of bench/startup/startup.py: with a compositing manager and
a sound server, then without either.

    bench/media/lesson_open.py [BUILD_DIR] [--runs N]      (--runs 0: the frames alone)
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "startup"))
import startup  # noqa: E402  (the display, the demo installation and the program's driving)

TARGET_RATIO = 2.0
# The lesson's display in the 1366x768 layout (the floating window's display), and the part of it
# watched for the picture, clear of the wait sign's middle.
DISPLAY = ("537", "46", "640", "480")
WATCHED = ("580", "80", "540", "120")
COUNTED_MS = 2000
# Calls on one window closer than this belong to one frame (a flush puts each rectangle apart).
SAME_FRAME_MS = 0.2


def lesson_ready(program, env):
    """In a started program: logged in, the lesson window open, the lesson selected."""
    startup.xdotool(env, "mousemove", *startup.CODE_FIELD, "click", "1", "key", "ctrl+a", "BackSpace")
    startup.xdotool(env, "type", "--delay", "30", startup.STUDENT)
    startup.xdotool(env, "key", "Return")
    startup.wait_until(lambda: startup.log_has(program, "TFormMenu.FormShow()"), "the menu did not open")
    time.sleep(1.5)
    for key in ("9", "Return"):
        startup.xdotool(env, "key", key)
        time.sleep(0.3)
    startup.wait_until(lambda: startup.log_has(program, "TFormVideo.FormShow()"), "the lesson window did not open")
    time.sleep(1)
    startup.xdotool(env, "key", "Down")
    time.sleep(1)


def lesson_run(clock, program, env):
    def steps(_process):
        lesson_ready(program, env)
        ms = startup.clock_run(clock, env, "return-to-picture", *WATCHED)[0]
        time.sleep(1)
        return ms
    return startup.running(program, env, steps)


def baseline_run(clock, baseline, clip, env):
    process = subprocess.Popen([baseline, clip, *DISPLAY], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        startup.wait_until(
            lambda: startup.xdotool(env, "search", "--onlyvisible", "--name", "lesson-open-baseline").strip(),
            "the baseline window did not show")
        time.sleep(0.5)
        return startup.clock_run(clock, env, "return-to-picture", *WATCHED)[0]
    finally:
        process.terminate()
        process.wait()


def window_size(env, drawable):
    """"WIDTHxHEIGHT" of a window as it stands; None for a drawable that is no window."""
    result = subprocess.run(["xwininfo", "-id", str(drawable)], env=env, capture_output=True, text=True)
    fields = dict(line.strip().split(":", 1) for line in result.stdout.splitlines() if ":" in line)
    if result.returncode != 0 or "Width" not in fields:
        return None
    return f"{fields['Width'].strip()}x{fields['Height'].strip()}"


def frames_run(program, push_library, env, log):
    """Frames pushed per window in the COUNTED_MS after Return: [(frames, size)], most first. A
    window is named by its size while it stands; the play/pause sign's goes with it."""
    pushing = dict(env, LD_PRELOAD=push_library, VT_FRAME_PUSH_LOG=log)

    def pushes():
        with open(log) as lines:
            return [(float(line.split()[0]), int(line.split()[1])) for line in lines]

    def steps(_process):
        lesson_ready(program, env)
        start = time.monotonic() * 1000
        startup.xdotool(env, "key", "Return")
        sizes = {}
        while time.monotonic() * 1000 < start + COUNTED_MS + 500:
            for _, drawable in pushes():
                if sizes.get(drawable) is None:
                    sizes[drawable] = window_size(env, drawable)
            time.sleep(0.1)
        last, frames = {}, {}
        for ms, drawable in pushes():
            if not start <= ms <= start + COUNTED_MS:
                continue
            if ms - last.get(drawable, -1e9) > SAME_FRAME_MS:
                frames[drawable] = frames.get(drawable, 0) + 1
            last[drawable] = ms
        return sorted(((count, sizes.get(drawable) or "gone") for drawable, count in frames.items()), reverse=True)

    return startup.running(program, pushing, steps)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    if args.runs < 0:
        parser.error("--runs cannot be negative")
    build = os.path.abspath(args.build)
    clock = os.path.join(build, "bench", "startup", "frame_clock")
    baseline = os.path.join(build, "bench", "media", "lesson_open_baseline")
    push_library = os.path.join(build, "bench", "media", "libframe_push_log.so")
    for path in (clock, baseline, push_library):
        if not os.path.isfile(path):
            sys.exit(f"missing {path}: build Vantorigo, vt-demo, frame_clock, lesson_open_baseline and "
                     "frame_push_log first")

    session = tempfile.mkdtemp(prefix="vt-lesson-open-")
    server, display = startup.start_display()
    results = {}
    try:
        for title, setting in startup.SETTINGS.items():
            results[title] = run_setting(build, clock, baseline, push_library, session, display, setting, args.runs)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(session, ignore_errors=True)

    met = True
    for title, (times, frames) in results.items():
        print(f"--- {title}; load average {' '.join(f'{value:.2f}' for value in os.getloadavg())}")
        if times:
            print(f"Return -> first video frame   {'median':>9}   {'quartiles':^19}   ({args.runs} runs each)")
            medians = {}
            for name, values in times.items():
                q1, q2, q3 = startup.quartiles(values)
                medians[name] = q2
                print(f"{name:29} {q2:6.1f} ms   {q1:6.1f} – {q3:6.1f} ms")
            ratio = medians["Vantorigo lesson"] / medians["media module alone"]
            print(f"ratio {ratio:.2f} (target at most {TARGET_RATIO})")
            met = met and ratio <= TARGET_RATIO
        print(f"frames pushed in the {COUNTED_MS / 1000:.0f} s after Return, per window:")
        for count, size in frames:
            print(f"  {size:>10} {count:6d}")
    sys.exit(0 if met else 1)


def run_setting(build, clock, baseline, push_library, session, display, setting, runs):
    """(times by program, frames pushed per window) in one setting of the station."""
    sound = startup.sound_server(session) if setting["sound"] else None
    env = startup.environment(session, display)
    owner = startup.compositor_owner(clock, env) if setting["compositor"] else None
    try:
        program = startup.install_demo(build, session, env)
        clip = os.path.join(os.path.dirname(os.path.dirname(program)), "Video", "Flm1.RKV")
        timed = {"media module alone": lambda: baseline_run(clock, baseline, clip, env),
                 "Vantorigo lesson": lambda: lesson_run(clock, program, env)}
        names = list(timed) if runs else []
        for name in names:  # one unmeasured run each fills the session's caches
            timed[name]()
        times = {name: [] for name in names}
        for round_index in range(runs):
            shift = round_index % len(names)
            for name in names[shift:] + names[:shift]:
                times[name].append(timed[name]())
        return times, frames_run(program, push_library, env, os.path.join(session, "pushes.log"))
    finally:
        startup.end_setting(session, owner, sound)


if __name__ == "__main__":
    main()
