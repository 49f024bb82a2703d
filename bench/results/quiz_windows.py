#!/usr/bin/env python3
"""Windows a student opens from a practice question, timed to their settled pictures on the screen.

Runs on its own Xvfb display (1366x768), like bench/startup/startup.py, whose set-up it shares,
and times frames as they reach the X server through frame_clock: every picture of the window is
recorded until it stands still, and the first one already holding the settled picture is reported
and photographed. Each run is a fresh program on the demo installation: student 0001 (40 exam
sheets), normal questions in mixed order, the first question on screen, then

  results    a click on the quiz form's "Risultati" -> the results window's settled picture
             (frame_clock return-to-settled --click). Target: at most 150 ms, plus the window's
             fade-in with a compositing manager (51 steps of 2 ms, results/model/ResultsOpening.cpp).
             The photograph must show the window as it stands two seconds later. How the opening
             grows with the history (40 to 4,000 sheets) is bench_results_opening's.
  turns      the window closed, the question's "Libro" (the textbook opens on the question's page),
             then the right and the left arrow in turns, five pages, each after the page before
             has settled (forth and back, so that no turn runs into the book's end; back and forth
             when the book opened on its last page; frame_clock key-to-settled): the first turn against the median of the later ones,
             which find their pages met before. Target: the first at most 2 times a later one.
             Each photograph must show the page's title (dark text strokes where it stands).

Everything runs in the two settings of bench/startup/startup.py: with a compositing manager and a
sound server, then without either. With --load N, N processes that only spin keep the processors
busy while a setting's runs go on (a school's PC running much else), and the runs start once the
one-minute load average has reached 0.8 N; each figure is printed with the load averages its runs
met.

    bench/results/quiz_windows.py [BUILD_DIR] [--runs N] [--photos DIR] [--load N]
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

TARGET_RESULTS_MS = 150
RESULTS_FADE_MS = 51 * 2
TARGET_RATIO = 2.0
TURNS = 5
ARROWS = ("0xff53", "0xff51")  # right, left
# The quiz form's "Risultati" and "Libro" buttons and the results window's "OK" in the 1366x768 layout.
RESULTS_BUTTON = ("874", "725")
RESULTS_OK = ("1228", "47")
BOOK_BUTTON = ("1077", "725")
# Where a page's title stands on the screen in that layout, and the dark pixels it leaves at least.
PAGE_TITLE = ("900", "135", "400", "70")
TITLE_INK = 1000
# How close to the processes started the load average must come before the measuring starts, and
# how long that may take (it follows a new load with a time constant of a minute).
LOAD_REACHED = 0.8
LOAD_WAIT_S = 240


def load_now():
    return os.getloadavg()[0]


def load_range(loads):
    return f"load {min(loads):.1f}–{max(loads):.1f}"


class BusyProcessors:
    """`count` processes that only spin, for as long as the block runs; it starts once the load
    average has followed them."""

    def __init__(self, count):
        self.count = count
        self.spinners = []

    def __enter__(self):
        self.spinners = [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(self.count)]
        deadline = time.monotonic() + LOAD_WAIT_S
        while load_now() < LOAD_REACHED * self.count:
            if time.monotonic() > deadline:
                self.__exit__(None, None, None)
                sys.exit(f"the load average stayed at {load_now():.1f} with {self.count} busy processes")
            time.sleep(1)
        return self

    def __exit__(self, *_):
        for spinner in self.spinners:
            spinner.kill()
            spinner.wait()
        self.spinners = []


def first_question(program, env):
    """In a started program: logged in, the first practice question on screen."""
    startup.type_code(env)
    startup.xdotool(env, "key", "Return")
    startup.logged_in(program)
    startup.choose_practice(env)
    startup.xdotool(env, "key", "Return")
    startup.first_question(program)
    time.sleep(1.5)


def results_open(clock, env, photos, index, loads):
    """ms from the click on "Risultati" to the results window's settled picture, and the
    photograph's faults; the window is closed again. The load average then goes into `loads`."""
    loads.append(load_now())
    photo = os.path.join(photos, f"results{index}.ppm")
    ms = startup.clock_run(clock, env, "return-to-settled", "--click", *RESULTS_BUTTON, "--photo", photo)[0]
    time.sleep(2)
    picture = os.path.join(photos, f"results{index}-later")
    subprocess.run([clock, "snapshot", picture], env=env, check=True)
    faults = [] if startup.shows_picture(clock, env, photo, picture, startup.photo_area(photo)) else [
        f"{photo}: the photograph does not show the settled results window"]
    startup.xdotool(env, "mousemove", *RESULTS_OK, "click", "1")
    time.sleep(1)
    return ms, faults


def book_open(env):
    """The book opened on the question's page; returns its window's area."""
    startup.xdotool(env, "mousemove", *BOOK_BUTTON, "click", "1")
    startup.wait_until(lambda: startup.xdotool(env, "search", "--onlyvisible", "--name", "^Libro$").strip(),
                       "the book did not open")
    time.sleep(1.5)
    window = startup.xdotool(env, "search", "--onlyvisible", "--name", "^Libro$").split()[0]
    geometry = dict(line.split("=") for line in startup.xdotool(env, "getwindowgeometry", "--shell", window).split())
    return geometry["X"], geometry["Y"], geometry["WIDTH"], geometry["HEIGHT"]


def page_turns(clock, env, photos, index, loads):
    """ms of each turn of the book's pages, and the photographs' faults; the load average at each
    turn goes into `loads`."""
    area = book_open(env)
    arrows = ARROWS
    times, faults = [], []
    for turn in range(TURNS):
        loads.append(load_now())
        photo = os.path.join(photos, f"turn{index}-{turn}.ppm")
        try:
            times.append(startup.clock_run(clock, env, "key-to-settled", arrows[turn % 2], *area, "--photo", photo)[0])
        except RuntimeError as error:
            # The book opened on its last page: no page was turned, the turns go back and forth.
            if turn > 0 or "nothing changed" not in str(error):
                raise
            arrows = tuple(reversed(ARROWS))
            times.append(startup.clock_run(clock, env, "key-to-settled", arrows[0], *area, "--photo", photo)[0])
        if startup.clock_run(clock, env, "ink", photo, *PAGE_TITLE)[0] < TITLE_INK:
            faults.append(f"{photo}: the photograph shows no page title")
    return times, faults


def windows_run(clock, program, env, photos, index, loads):
    """(results ms, page turn ms, faults) on a fresh program; the load averages met go into `loads`
    ("results", "turns")."""
    def steps(_process):
        first_question(program, env)
        results, faults = results_open(clock, env, photos, index, loads["results"])
        turns, turn_faults = page_turns(clock, env, photos, index, loads["turns"])
        return results, turns, faults + turn_faults
    return startup.running(program, env, steps)


def run_setting(build, clock, session, display, setting, runs, photos, load):
    sound = startup.sound_server(session) if setting["sound"] else None
    env = startup.environment(session, display)
    owner = startup.compositor_owner(clock, env) if setting["compositor"] else None
    try:
        program = startup.install_demo(build, session, env)
        results, firsts, laters, faults = [], [], [], []
        loads = {"results": [], "turns": []}
        # The load is held while the runs go on only: the demo installation made under it would
        # keep the machine busy for minutes more.
        with BusyProcessors(load):
            for index in range(runs):
                opening, times, run_faults = windows_run(clock, program, env, photos, index, loads)
                results.append(opening)
                firsts.append(times[0])
                laters += times[1:]
                faults += run_faults
        return results, firsts, laters, faults, loads
    finally:
        startup.end_setting(session, owner, sound)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--photos", help="keep the photographs in this folder")
    parser.add_argument("--load", type=int, default=0, help="keep this many busy processes running meanwhile")
    args = parser.parse_args()
    if args.runs < 1 or args.load < 0:
        parser.error("--runs needs at least 1, --load at least 0")
    build = os.path.abspath(args.build)
    clock = os.path.join(build, "bench", "startup", "frame_clock")
    if not os.access(clock, os.X_OK):
        sys.exit(f"missing {clock}: build Vantorigo, vt-demo, the modules, frame_clock and compositor_owner first")

    session = tempfile.mkdtemp(prefix="vt-quiz-windows-")
    server, display = startup.start_display()
    met = True
    try:
        for title, setting in startup.SETTINGS.items():
            photos = os.path.join(os.path.abspath(args.photos) if args.photos else session,
                                  title.replace(" ", "-"))
            os.makedirs(photos, exist_ok=True)
            results, firsts, laters, faults, loads = run_setting(build, clock, session, display, setting,
                                                                 args.runs, photos, args.load)
            opening = statistics.median(results)
            target = TARGET_RESULTS_MS + (RESULTS_FADE_MS if setting["compositor"] else 0)
            first, later = statistics.median(firsts), statistics.median(laters)
            ratio = first / later
            print(f"--- {title}; load average {' '.join(f'{value:.2f}' for value in os.getloadavg())} "
                  f"({os.cpu_count()} processors)")
            print(f"Risultati -> settled results window: {opening:.1f} ms "
                  f"({min(results):.1f} – {max(results):.1f}, {args.runs} runs, {load_range(loads['results'])}; "
                  f"target at most {target} ms"
                  f"{f', the fade {RESULTS_FADE_MS} ms + {TARGET_RESULTS_MS}' if setting['compositor'] else ''})")
            print(f"first page turn {first:.1f} ms ({min(firsts):.1f} – {max(firsts):.1f}, "
                  f"{args.runs} openings); later turns {later:.1f} ms ({min(laters):.1f} – {max(laters):.1f}); "
                  f"ratio {ratio:.2f} "
                  f"({load_range(loads['turns'])}; target at most {TARGET_RATIO})")
            for fault in faults:
                print(f"PHOTOGRAPH FAULT: {fault}")
            if not faults:
                print(f"photographs: {len(results)} results windows settled, {len(firsts) + len(laters)} turned "
                      "pages show their titles")
            met = met and opening <= target and ratio <= TARGET_RATIO and not faults
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(session, ignore_errors=True)
    sys.exit(0 if met else 1)


if __name__ == "__main__":
    main()
