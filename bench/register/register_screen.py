#!/usr/bin/env python3
"""The register of a big school on the screen: the teacher's Return on his code at the login to
the settled picture of the options window on the register of every student, as he sees it.

The demo installation of bench/startup/startup.py, its students grown to STUDENTS (9,999 by
default) by `bench_register_scale --grow`: every student's archive and history a copy of the demo's
student 0001 (a year's work, 40 sheets), each a file of its own on the disk. On a fresh program
each time, after its start: the teacher's code typed, then Return -> the first picture that holds
the settled screen (frame_clock return-to-settled, the options window photographed and checked
against a snapshot of the settled register), with the page cache warm (the tree read by an
opening before) and cold (the students' files and list put out of the page cache before the
Return, their folders' entries left cached). For each: the program's peak resident memory
(VmHWM) and where its main thread's time went from Return to that picture (on a processor,
waiting for one, blocked), with the bytes it read from the disk. Targets: at most 1 s and 80 MB.
Without a compositing manager and without a sound server.

    bench/register/register_screen.py [BUILD_DIR] [--students N] [--runs N] [--photos DIR]
"""
import argparse
import glob
import os
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "startup"))
import startup  # noqa: E402  (the display, the demo installation and the program's driving)

TARGET_MS = 1000
TARGET_MB = 80
TEACHER = "DOCENTE"


def data_folder(program):
    """The installation's folder holding Allievi/ and Schede/."""
    lists = glob.glob(os.path.join(os.path.dirname(os.path.dirname(program)), "**", "Allievi", "Allievi.rec"),
                      recursive=True)
    if len(lists) != 1:
        sys.exit(f"the demo installation has {len(lists)} students lists")
    return os.path.dirname(os.path.dirname(lists[0]))


def evict(folder):
    """The students' files out of the page cache, as after the machine's start."""
    for sub in ("Allievi", "Schede"):
        for name in os.scandir(os.path.join(folder, sub)):
            if name.is_file(follow_symlinks=False):
                fd = os.open(name.path, os.O_RDONLY)
                try:
                    os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
                finally:
                    os.close(fd)


def thread_times(pid):
    """(ms on a processor, ms waiting for one) of the program's main thread."""
    with open(f"/proc/{pid}/task/{pid}/schedstat") as f:
        running, queued = f.read().split()[:2]
    return int(running) / 1e6, int(queued) / 1e6


class ThreadAccount:
    """The main thread's times and the disk's bytes, sampled every few milliseconds, so that the
    account at the moment of a picture timed from outside can be looked up afterwards."""

    def __init__(self, pid):
        self.pid = pid
        self.samples = []
        self.done = threading.Event()
        self.sampler = threading.Thread(target=self.sample)
        self.sampler.start()

    def sample(self):
        while not self.done.is_set():
            self.samples.append((time.monotonic(), *thread_times(self.pid), disk_read_mb(self.pid)))
            time.sleep(0.005)

    def stop(self):
        self.done.set()
        self.sampler.join()

    def at(self, moment):
        """(ms on a processor, ms waiting for one, MB read) at the last sample up to `moment`."""
        taken = [sample for sample in self.samples if sample[0] <= moment] or self.samples[:1]
        return taken[-1][1:]


def disk_read_mb(pid):
    with open(f"/proc/{pid}/io") as f:
        for line in f:
            if line.startswith("read_bytes:"):
                return int(line.split()[1]) / (1024 * 1024)
    return 0.0


def type_teacher(env):
    startup.xdotool(env, "mousemove", *startup.CODE_FIELD, "click", "1", "key", "ctrl+a", "BackSpace")
    startup.xdotool(env, "type", "--delay", "30", TEACHER)
    time.sleep(0.3)


def register_shown(program):
    startup.wait_until(lambda: startup.log_has(program, "Show form opzioni"), "the options window did not open")


def snapshot_register(clock, program, env, picture):
    """The settled register, left standing a long while: what the photographs are checked against."""
    def steps(_process):
        type_teacher(env)
        startup.xdotool(env, "key", "Return")
        register_shown(program)
        time.sleep(3)
        subprocess.run([clock, "snapshot", picture], env=env, check=True)
    startup.running(program, env, steps)


def register_run(clock, program, env, folder, cold, photo):
    """(ms from Return to the settled register, peak MB, ms on a processor, ms waiting for one,
    MB read from the disk, MB resident of heap and of files, peak MB before Return, the photograph) on a fresh
    program."""
    def steps(process):
        type_teacher(env)
        if cold:
            evict(folder)
        login_peak = startup.resident_mb(process.pid, "VmHWM")
        account = ThreadAccount(process.pid)
        try:
            time.sleep(0.05)
            start = time.monotonic()
            ms, _first_change = startup.clock_run(clock, env, "return-to-settled", "--photo", photo)
        finally:
            account.stop()
        register_shown(program)
        running_before, queued_before, read_before = account.at(start)
        running, queued, read = account.at(start + ms / 1000)
        # What is resident once the register stands: the program's own heap and stacks, and the
        # pages of its libraries, fonts and pictures mapped from files (the peak is their sum at
        # its highest).
        anonymous, mapped = (startup.resident_mb(process.pid, field) for field in ("RssAnon", "RssFile"))
        return (ms, startup.resident_mb(process.pid, "VmHWM"), running - running_before, queued - queued_before,
                read - read_before, anonymous, mapped, login_peak, photo)
    return startup.running(program, env, steps)


def report(cache, runs, clock, env, picture):
    """Prints the figures of one state of the page cache; whether they meet the targets."""
    faults = [f"{photo}: the photograph does not show the settled register"
              for *_figures, photo in runs
              if not startup.shows_picture(clock, env, photo, picture, startup.photo_area(photo))]
    ms, mb, running, queued, disk, anonymous, mapped, login_peak = (statistics.median(column)
                                                                    for column in list(zip(*runs))[:8])
    times = [run[0] for run in runs]
    print(f"{cache} cache: Return -> settled register {ms:.1f} ms ({min(times):.1f} – {max(times):.1f}, {len(runs)} "
          f"runs), peak {mb:.1f} MB; main thread on a processor {running:.1f} ms, waiting for one {queued:.1f} ms, "
          f"blocked or waiting for the display {max(0.0, ms - running - queued):.1f} ms; {disk:.1f} MB read from the "
          f"disk; resident after it {anonymous:.1f} MB of heap and stacks, {mapped:.1f} MB mapped from files; peak "
          f"before Return {login_peak:.1f} MB")
    for fault in faults:
        print(f"PHOTOGRAPH FAULT: {fault}")
    return ms <= TARGET_MS and mb <= TARGET_MB and not faults


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--students", type=int, default=9999)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--photos", help="keep the photographs in this folder")
    args = parser.parse_args()
    if args.runs < 1 or not 8 <= args.students <= 9999:
        parser.error("--runs needs at least 1, --students 8 to 9999")
    build = os.path.abspath(args.build)
    clock = os.path.join(build, "bench", "startup", "frame_clock")
    grow = os.path.join(build, "bench", "register", "bench_register_scale")
    for path in (clock, grow):
        if not os.access(path, os.X_OK):
            sys.exit(f"missing {path}: build Vantorigo, vt-demo, the modules, frame_clock and bench_register_scale")

    def work(session, display):
        env = startup.environment(session, display)
        program = startup.install_demo(build, session, env)
        folder = data_folder(program)
        subprocess.run([grow, "--grow", folder, str(args.students)], env=env, check=True)
        photos = os.path.abspath(args.photos) if args.photos else session
        os.makedirs(photos, exist_ok=True)
        picture = os.path.join(photos, "settled-register")
        snapshot_register(clock, program, env, picture)
        print(f"{args.students} students; load average {' '.join(f'{v:.2f}' for v in os.getloadavg())} "
              f"({os.cpu_count()} processors)")
        met = True
        for cache in ("warm", "cold"):
            met = report(cache, [register_run(clock, program, env, folder, cache == "cold",
                                              os.path.join(photos, f"register-{cache}{index}.ppm"))
                                 for index in range(args.runs)], clock, env, picture) and met
        print(f"load average {' '.join(f'{v:.2f}' for v in os.getloadavg())}; targets at most {TARGET_MS} ms and "
              f"{TARGET_MB} MB")
        return met

    startup.on_own_display("vt-register-screen-", work)

if __name__ == "__main__":
    main()
