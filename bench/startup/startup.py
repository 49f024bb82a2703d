#!/usr/bin/env python3
"""Start-up benchmark: what a user waits for from the program's start to an exam sheet.

Runs on its own Xvfb display (1366x768) and measures frames as the X server receives them,
through frame_clock, which reads the screen from outside the programs each time the X server
notes a drawing on it (the DAMAGE extension), never on the chance. Every figure is the time to
the settled picture of the screen the user waits for, not to its first change:

  first frame   process start -> the first frame that holds the complete login window (captions
                of the login panel and the touch keyboard included, as the settled login shows
                them), beside a minimal Qt Widgets window measured the same way (startup_baseline),
                each against a snapshot of its own settled screen. The programs take turns in a
                rotating order; the medians are compared: the target is at most 1.5 times the
                baseline. startup_linked (the minimal window loading every library the program
                links) and startup_text (the same with one line of text) tell where a difference
                goes. Up to two seconds after that frame the login must have sent the whole
                screen once: every screenful more is a repaint nobody sees, which a slow
                station pays for.
  libraries     at the login, after the start: the program's /proc/<pid>/maps holds no Qt
                Multimedia, Qt Network or Qt PrintSupport library (they load on first use).
  login         Return on the login of student 0001 -> the first frame that holds the settled main
                menu and the veil over the rest of the screen (frame_clock return-to-settled:
                every picture of the screen recorded until it stands still), on a fresh program (a first login), on the demo
                installation's full-size question bank; beside startup_return (a window that opens
                a window of the menu's size on Return) measured the same way, in turns. Target: at
                most 2 times startup_return.
  practice      in the menu after such a login, normal questions in mixed order chosen with the
                keys 1 and 6, then Return (the menu's OK) -> the first frame that holds the settled
                first question (its text, the V/F buttons and the counter), the clock of the
                quiz form left out. Target: at most 150 ms without a compositing manager; with
                one, at most 100 ms after the end of the fades on the way (the menu's fade-out and
                the quiz form's fade-in).
  memory        the program's resident memory (VmRSS of /proc/<pid>/status) with the exam sheet
                opened from the menu after that login. Target: at most 80 MB.

The frame each login and practice figure reports is photographed, and the benchmark checks the
photographs: the menu's must show every steady pixel of a snapshot of the settled menu taken long
after a login (its buttons and captions), the practice's the V/F buttons and the counter of a
snapshot of a settled first question, and dark text strokes where the question's text stands.
With --photos DIR the photographs and snapshots are kept there.

Everything runs twice, in two settings of the station: with a compositing manager (an owner of
the selection _NET_WM_CM_S0, which the program reads to choose its fades and translucent windows;
it composites nothing, so frames come as they would without one) and a sound server (a server
socket in the session's runtime folder, which the start's audio check looks for); then without
either, as a station without sound where the start shows its audio notice. The program runs on a
demo installation made by vt-demo in a temporary folder; settings, log, registry and drives all
live in that folder. One unmeasured run of each program fills the session's caches first.

    bench/startup/startup.py [BUILD_DIR] [--runs N] [--logins N] [--photos DIR]
"""
import argparse
import glob
import os
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time

TARGET_RATIO = 1.5
TARGET_LOGIN_RATIO = 2.0
TARGET_PRACTICE_MS = 150
# With a compositing manager the practice may take the fades on its way and 100 ms more: the
# menu's fade-out (17 steps of 2 ms, quiz/FormMenu.cpp) and the quiz form's fade-in (26 ticks of
# its 10 ms timer, quiz/FormSimVr.cpp).
FADES_MS = 17 * 2 + 26 * 10
TARGET_AFTER_FADES_MS = 100
TARGET_MEMORY_MB = 80
TIMEOUT_S = 30
SCREEN = "1366x768x24"
STUDENT = "0001"
# The code field of the 1366x768 login layout.
CODE_FIELD = ("575", "698")
# Libraries the login must not have loaded: they belong to the modules loaded on first use.
ON_DEMAND_LIBRARIES = ("libQt6Multimedia", "libQt6Network", "libQt6PrintSupport")
# The 1366x768 quiz form: its clock (left out of every comparison), the parts of a first question
# that are the same whatever the question (the V/F buttons; the counter and the student's name),
# and where the question's text stands.
QUIZ_CLOCK = ("1150", "676", "210", "26")
QUESTION_FIXED_AREAS = {"V/F buttons": ("668", "562", "102", "80"), "counter": ("18", "714", "142", "24")}
QUESTION_TEXT = ("36", "565", "610", "60")
# Dark pixels that a line of text leaves at the least; an empty panel has none.
QUESTION_TEXT_INK = 300
# Steady pixels a photograph of the settled window may still miss (frame_clock's own allowance).
STRAY_PIXELS = 16
SETTINGS = {"with a compositor": {"compositor": True, "sound": True},
            "without a sound server": {"compositor": False, "sound": False}}


def start_display():
    """An Xvfb server of its own; returns the process and its DISPLAY."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        sys.exit("Xvfb did not start")
    return server, ":" + number


def sound_server(session):
    """A listening socket where a user's sound server keeps its own: the start finds a sound
    server, as on a school's station, and shows no audio notice."""
    runtime = os.path.join(session, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    folder = os.path.join(runtime, "pulse")
    os.makedirs(folder, exist_ok=True)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(os.path.join(folder, "native"))
    server.listen(1)
    return server


def end_setting(session, owner, sound):
    """What a setting started goes, and its demo installation with it."""
    if owner:
        owner.terminate()
        owner.wait()
    if sound:
        sound.close()
        os.remove(os.path.join(session, "runtime", "pulse", "native"))
    shutil.rmtree(os.path.join(session, "demo"), ignore_errors=True)


def environment(session, display):
    """The programs' environment, its own home and runtime folder."""
    env = dict(os.environ)
    for name in ("VANTORIGO_MODE", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "PULSE_SERVER"):
        env.pop(name, None)
    home = os.path.join(session, "home")
    runtime = os.path.join(session, "runtime")
    os.makedirs(home, exist_ok=True)
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env.update({
        "DISPLAY": display,
        "QT_QPA_PLATFORM": "xcb",
        "XDG_RUNTIME_DIR": runtime,
        "HOME": home,
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
    })
    return env


def compositor_owner(clock, env):
    """A compositing manager's selection owner on the display, until it is ended."""
    owner = subprocess.Popen([os.path.join(os.path.dirname(clock), "compositor_owner")], env=env,
                             stdout=subprocess.PIPE, text=True)
    if owner.stdout.readline().strip() != "ready":
        owner.kill()
        sys.exit("compositor_owner did not take the selection")
    return owner


def install_demo(build, session, env):
    """The demo installation with the program beside its modules; returns the program's path."""
    tools = [path for path in glob.glob(os.path.join(build, "tools", "**", "vt-demo"), recursive=True)
             if os.path.isfile(path) and os.access(path, os.X_OK)]
    if not tools:
        sys.exit("missing vt-demo: build it first")
    demo = os.path.join(session, "demo")
    subprocess.run([tools[0], demo], env=env, check=True, stdout=subprocess.DEVNULL)
    program_dir = os.path.join(demo, "Program")
    shutil.copy2(os.path.join(build, "src", "app", "Vantorigo"), program_dir)
    for module in ("media", "network", "charts", "print"):
        shutil.copy2(os.path.join(build, "src", module, f"libvantorigo-{module}.so"), program_dir)
    env["VANTORIGO_ROOT"] = os.path.join(demo, "drives")
    return os.path.join(program_dir, "Vantorigo")


def first_frame(clock, picture, command, env):
    """(ms to the first frame showing the complete picture, MB resident at that moment, pictures of
    the whole screen sent up to two seconds after it)."""
    result = subprocess.run([clock, "launch", "--picture", picture, *command], env=env, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"frame_clock launch {command[0]}: {result.stderr.strip()}")
    ms, kb, _first_change, screenfuls = result.stdout.split()
    return float(ms), int(kb) / 1024, int(screenfuls)


def snapshot_window(clock, command, env, picture):
    """The settled screen of a window that needs no start: shown, then left a moment."""
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(2)
        subprocess.run([clock, "snapshot", picture], env=env, check=True)
    finally:
        process.terminate()
        process.wait()


def log_has(program, text):
    for name in glob.glob(os.path.join(os.path.dirname(program), "**", "*.log"), recursive=True):
        with open(name, "rb") as f:
            if text.encode() in f.read():
                return True
    return False


def wait_until(condition, what):
    deadline = time.monotonic() + TIMEOUT_S
    while not condition():
        if time.monotonic() > deadline:
            raise RuntimeError(f"{what} within {TIMEOUT_S} s")
        time.sleep(0.05)


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout


def start_ended(program, env):
    """Whether the start is over; a machine without a sound server gets the audio notice, which
    waits for its "Ok" before the start goes on."""
    if len(xdotool(env, "search", "--onlyvisible", "--class", "Vantorigo").split()) > 1:
        xdotool(env, "key", "Return")
        time.sleep(0.5)
    return log_has(program, "End start application")


def resident_mb(pid, field="VmRSS"):
    """The process's resident memory now (VmRSS) or at its peak (VmHWM), in MB."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(f"{field}:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError(f"no {field}")


def on_own_display(prefix, work):
    """work(session folder, display) on an X server and in a temporary folder of their own, both
    gone afterwards; exits with 0 when it returns true (its targets met), else 1."""
    session = tempfile.mkdtemp(prefix=prefix)
    server, display = start_display()
    try:
        met = work(session, display)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(session, ignore_errors=True)
    sys.exit(0 if met else 1)


class DisplayRefused(RuntimeError):
    """The X server refused the program's connection (it may, when a burst of clients comes)."""


# How often a program the display refused is started again before the run gives up.
REFUSED_STARTS = 3


def ended_at_start(what, said):
    """The failure of a program that ended during its start, having said `said`."""
    kind = DisplayRefused if "could not connect to display" in said else RuntimeError
    return kind(f"{what} ended during its start: {said.strip()[-300:]}")


def again_when_refused(start):
    """start(), made again when the display refused the program: nothing was measured yet."""
    for attempt in range(REFUSED_STARTS):
        try:
            return start()
        except DisplayRefused as refused:
            if attempt == REFUSED_STARTS - 1:
                raise
            print(f"({refused}; started again)", file=sys.stderr)
            time.sleep(1)


def running(program, env, steps):
    """steps(process) on a fresh program, with its log removed first; the program ends after."""
    return again_when_refused(lambda: running_once(program, env, steps))


def running_once(program, env, steps):
    for name in glob.glob(os.path.join(os.path.dirname(program), "**", "*.log"), recursive=True):
        os.remove(name)
    errors = os.path.join(os.path.dirname(os.path.dirname(program)), "program-stderr.txt")
    with open(errors, "wb") as sink:
        process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=sink)
    try:
        def start_over():
            # A program that has gone says why at once, rather than after the whole wait.
            if process.poll() is not None:
                with open(errors, "rb") as said:
                    raise ended_at_start(f"the program (exit code {process.returncode})",
                                         said.read().decode(errors="replace"))
            return start_ended(program, env)
        wait_until(start_over, "the start did not end")
        time.sleep(1)
        return steps(process)
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def clock_run(clock, env, *args):
    """frame_clock's figures, as numbers."""
    result = subprocess.run([clock, *args], env=env, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"frame_clock {' '.join(args)}: {result.stderr.strip()}")
    return [float(value) for value in result.stdout.split()]


def on_demand_libraries(pid):
    """The libraries of the on-demand modules the process has mapped."""
    with open(f"/proc/{pid}/maps") as maps:
        paths = {line.split()[-1] for line in maps if "/" in line}
    return sorted(path for path in paths if os.path.basename(path).startswith(ON_DEMAND_LIBRARIES))


def type_code(env):
    xdotool(env, "mousemove", *CODE_FIELD, "click", "1", "key", "ctrl+a", "BackSpace")
    xdotool(env, "type", "--delay", "30", STUDENT)
    time.sleep(0.3)


def logged_in(program):
    wait_until(lambda: log_has(program, "End Check/Read/Open files allievo = True"), "the login did not end")
    time.sleep(1)


def log_in(clock, program, env, photo):
    """ms from Return on the login of STUDENT to the settled menu's first frame, photographed;
    the menu is then ready."""
    type_code(env)
    login, _first_change = clock_run(clock, env, "return-to-settled", "--photo", photo)
    logged_in(program)
    return login


def login_run(clock, program, env, photo):
    """(ms from Return to the settled menu, MB resident with the exam sheet open, the on-demand
    libraries mapped at the login)."""
    def steps(process):
        loaded = on_demand_libraries(process.pid)
        login = log_in(clock, program, env, photo)
        # The menu's exam entry, as scripts/exam-screenshots chooses it.
        xdotool(env, "key", "7")
        time.sleep(0.5)
        xdotool(env, "key", "Return")
        wait_until(lambda: xdotool(env, "search", "--onlyvisible", "--name", "Simulazione esame").strip(),
                   "the exam sheet did not open")
        time.sleep(1.5)
        return login, resident_mb(process.pid), loaded
    return running(program, env, steps)


def return_baseline_run(clock, command, env):
    """ms from Return in startup_return to the settled picture of the window it opens."""
    return again_when_refused(lambda: return_baseline_once(clock, command, env))


def return_baseline_once(clock, command, env):
    with tempfile.TemporaryFile() as errors:
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=errors)
        try:
            def shown():
                if process.poll() is not None:
                    errors.seek(0)
                    raise ended_at_start("the bare window", errors.read().decode(errors="replace"))
                return xdotool(env, "search", "--onlyvisible", "--class", "startup_return").strip()
            wait_until(shown, "the bare window did not show")
            time.sleep(1)
            return clock_run(clock, env, "return-to-settled")[0]
        finally:
            process.terminate()
            process.wait()


def snapshot_login(clock, program, env, picture):
    """The settled login window, after the start and its activation."""
    def steps(_process):
        subprocess.run([clock, "snapshot", picture], env=env, check=True)
    running(program, env, steps)


def choose_practice(env):
    """Normal questions in mixed order, in the menu."""
    for key in ("1", "6"):
        xdotool(env, "key", key)
        time.sleep(0.3)


def first_question(program):
    wait_until(lambda: log_has(program, "End esercitazione = True"), "the first question did not come")


def snapshot_menu_and_question(clock, program, env, menu_picture, question_picture):
    """The settled menu after a login and the settled first question after the menu's OK, each
    left standing a long while first: the pictures the photographs are checked against."""
    def steps(_process):
        type_code(env)
        xdotool(env, "key", "Return")
        logged_in(program)
        time.sleep(2)
        subprocess.run([clock, "snapshot", menu_picture], env=env, check=True)
        choose_practice(env)
        xdotool(env, "key", "Return")
        first_question(program)
        time.sleep(3)
        subprocess.run([clock, "snapshot", question_picture], env=env, check=True)
    running(program, env, steps)


def practice_run(clock, program, env, photo):
    """ms from the menu's OK to the settled first practice question, photographed."""
    def steps(_process):
        log_in(clock, program, env, photo + ".login")
        choose_practice(env)
        practice, _first_change = clock_run(clock, env, "return-to-settled", "--full", "--ignore", *QUIZ_CLOCK,
                                            "--photo", photo)
        first_question(program)
        return practice
    return running(program, env, steps)


def photo_area(photo):
    """(x, y, width, height) of a photograph written by frame_clock."""
    with open(photo, "rb") as f:
        _magic, comment, size = f.readline(), f.readline().split(), f.readline().split()
    return comment[2], comment[3], size[0].decode(), size[1].decode()


def shows_picture(clock, env, photo, picture, area):
    """Whether the photograph shows every steady pixel of the snapshot in the area (but strays)."""
    differing, steady = clock_run(clock, env, "compare", photo, picture, *area)
    return steady > 0 and differing <= STRAY_PIXELS


def menu_photo_faults(clock, env, photo, menu_picture):
    x, y, width, height = photo_area(photo)
    if int(width) * int(height) < 300 * 300:
        return ["the photographed window is no menu"]
    return [] if shows_picture(clock, env, photo, menu_picture, (x, y, width, height)) else [
        "the photograph does not show the settled menu"]


def question_photo_faults(clock, env, photo, question_picture):
    faults = [f"the photograph does not show the question's {name}"
              for name, area in QUESTION_FIXED_AREAS.items()
              if not shows_picture(clock, env, photo, question_picture, area)]
    if clock_run(clock, env, "ink", photo, *QUESTION_TEXT)[0] < QUESTION_TEXT_INK:
        faults.append("the photograph shows no question text")
    return faults


def quartiles(values):
    return statistics.quantiles(values, n=4) if len(values) > 1 else values * 3


def run_setting(build, clock, windows, session, display, setting, args, photos):
    """Every measurement in one setting of the station; its figures as a dict."""
    sound = sound_server(session) if setting["sound"] else None
    env = environment(session, display)
    owner = compositor_owner(clock, env) if setting["compositor"] else None
    try:
        program = install_demo(build, session, env)
        commands = {"minimal Qt window": [windows["startup_baseline"]],
                    "same, program's libraries": [windows["startup_linked"]],
                    "same, one line of text": [windows["startup_text"]],
                    "Vantorigo login": [program]}
        names = list(commands)
        pictures = {name: os.path.join(photos, f"picture{index}") for index, name in enumerate(names)}
        for name in names[:-1]:
            snapshot_window(clock, commands[name], env, pictures[name])
        snapshot_login(clock, program, env, pictures["Vantorigo login"])
        menu_picture = os.path.join(photos, "settled-menu")
        question_picture = os.path.join(photos, "settled-question")
        snapshot_menu_and_question(clock, program, env, menu_picture, question_picture)
        for name in names:
            first_frame(clock, pictures[name], commands[name], env)
        figures = {"times": {name: [] for name in names}, "shown_mb": {name: [] for name in names},
                   "screenfuls": {name: [] for name in names},
                   "logins": [], "bare_returns": [], "memory": [], "practices": [], "loaded": set(), "faults": []}
        for round_index in range(args.runs):
            # A rotating order keeps a load that comes and goes from favouring one program.
            shift = round_index % len(names)
            for name in names[shift:] + names[:shift]:
                ms, mb, screenfuls = first_frame(clock, pictures[name], commands[name], env)
                figures["times"][name].append(ms)
                figures["shown_mb"][name].append(mb)
                figures["screenfuls"][name].append(screenfuls)
        return_baseline_run(clock, [windows["startup_return"]], env)
        for index in range(args.logins):
            menu_photo = os.path.join(photos, f"menu{index}.ppm")
            login, resident, libraries = login_run(clock, program, env, menu_photo)
            figures["logins"].append(login)
            figures["memory"].append(resident)
            figures["loaded"].update(libraries)
            figures["faults"] += [f"{menu_photo}: {fault}" for fault in menu_photo_faults(clock, env, menu_photo,
                                                                                          menu_picture)]
            figures["bare_returns"].append(return_baseline_run(clock, [windows["startup_return"]], env))
            question_photo = os.path.join(photos, f"question{index}.ppm")
            figures["practices"].append(practice_run(clock, program, env, question_photo))
            figures["faults"] += [f"{question_photo}: {fault}"
                                  for fault in question_photo_faults(clock, env, question_photo, question_picture)]
        return figures
    finally:
        end_setting(session, owner, sound)


def report(title, figures, args, compositor):
    """Prints one setting's figures; whether they meet the targets."""
    print(f"--- {title}; load average {' '.join(f'{value:.2f}' for value in os.getloadavg())} "
          f"({os.cpu_count()} processors)")
    print(f"complete first frame {'':6} {'median':>9}   {'quartiles':^19}   resident  ({args.runs} runs each)")
    medians = {}
    for name, values in figures["times"].items():
        q1, q2, q3 = quartiles(values)
        medians[name] = q2
        print(f"{name:27} {q2:6.1f} ms   {q1:6.1f} – {q3:6.1f} ms   {statistics.median(figures['shown_mb'][name]):5.1f} MB")
    screenfuls = figures["screenfuls"]["Vantorigo login"]
    wasted = sum(count - 1 for count in screenfuls)
    print(f"screenfuls the login sent: {min(screenfuls)} – {max(screenfuls)} a start (target 1: the complete picture "
          f"once)")
    ratio = medians["Vantorigo login"] / medians["minimal Qt window"]
    print(f"ratio {ratio:.2f} (target at most {TARGET_RATIO})")
    loaded = figures["loaded"]
    print("libraries of the on-demand modules mapped at the login: " + (", ".join(sorted(loaded)) or "none"))
    q1, login_ms, q3 = quartiles(figures["logins"])
    print(f"Return on the login -> settled menu: {login_ms:.1f} ms ({q1:.1f} – {q3:.1f}, {args.logins} logins)")
    q1, bare_ms, q3 = quartiles(figures["bare_returns"])
    login_ratio = login_ms / bare_ms
    print(f"Return in a bare Qt window -> its settled menu-sized window: {bare_ms:.1f} ms ({q1:.1f} – {q3:.1f}); "
          f"ratio {login_ratio:.2f} (target at most {TARGET_LOGIN_RATIO})")
    target = FADES_MS + TARGET_AFTER_FADES_MS if compositor else TARGET_PRACTICE_MS
    q1, practice_ms, q3 = quartiles(figures["practices"])
    print(f"menu OK -> settled first practice question: {practice_ms:.1f} ms ({q1:.1f} – {q3:.1f}, {args.logins} runs; "
          f"target at most {target} ms{f', the fades {FADES_MS} ms + {TARGET_AFTER_FADES_MS}' if compositor else ''})")
    resident = statistics.median(figures["memory"])
    print(f"resident memory with the exam sheet open: {resident:.1f} MB (target at most {TARGET_MEMORY_MB} MB)")
    for fault in figures["faults"]:
        print(f"PHOTOGRAPH FAULT: {fault}")
    if not figures["faults"]:
        print(f"photographs: {args.logins} menus and {args.logins} first questions show the settled windows")
    return (ratio <= TARGET_RATIO and not wasted and not loaded and login_ratio <= TARGET_LOGIN_RATIO and practice_ms <= target
            and resident <= TARGET_MEMORY_MB and not figures["faults"])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--logins", type=int, default=5)
    parser.add_argument("--photos", help="keep the photographs and snapshots in this folder")
    args = parser.parse_args()
    if args.runs < 2 or args.logins < 1:
        parser.error("--runs needs at least 2, --logins at least 1")
    build = os.path.abspath(args.build)
    startup = os.path.join(build, "bench", "startup")
    clock = os.path.join(startup, "frame_clock")
    windows = {name: os.path.join(startup, name)
               for name in ("startup_baseline", "startup_linked", "startup_text", "startup_return")}
    for path in (clock, os.path.join(startup, "compositor_owner"), *windows.values()):
        if not os.access(path, os.X_OK):
            sys.exit(f"missing {path}: build Vantorigo, vt-demo, the modules, frame_clock, compositor_owner and the "
                     "startup_* windows first")

    session = tempfile.mkdtemp(prefix="vt-startup-")
    server, display = start_display()
    met = []
    try:
        for title, setting in SETTINGS.items():
            photos = os.path.join(os.path.abspath(args.photos) if args.photos else session, title.replace(" ", "-"))
            os.makedirs(photos, exist_ok=True)
            figures = run_setting(build, clock, windows, session, display, setting, args, photos)
            # Printed at once: a later setting that stops halfway leaves this one's figures standing.
            met.append(report(title, figures, args, setting["compositor"]))
            sys.stdout.flush()
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(session, ignore_errors=True)
    sys.exit(0 if all(met) else 1)


if __name__ == "__main__":
    main()
