"""What the window benchmarks share: the build they run and an X server of their own."""
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.environ.get("IB_BUILD", os.path.join(ROOT, "build", "release"))


def fail(script, message):
    print(script + ": " + message, file=sys.stderr)
    sys.exit(1)


def build():
    """The game's executable in IB_BUILD (default build/release), configured and built when needed."""
    if not os.path.isfile(os.path.join(BUILD, "build.ninja")):
        subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                        "-DIRONBLOOM_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    jobs = os.environ.get("IB_JOBS", str(min(6, os.cpu_count() or 2)))
    subprocess.run(["cmake", "--build", BUILD, "-j", jobs, "--target", "ironbloom"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(BUILD, "ironbloom")


def start_display():
    """An Xvfb of our own at 1280x720, so no server start-up is timed; returns (process, display)."""
    if not shutil.which("Xvfb"):
        fail("bench", "Xvfb is needed (apt-get install xvfb)")
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                              pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        fail("bench", "Xvfb did not start")
    return server, ":" + number


def load_note():
    """The core count and load average, to print beside figures taken on a shared machine."""
    load = os.getloadavg()
    return "%d cores, load average %.1f %.1f %.1f" % (os.cpu_count() or 0, load[0], load[1], load[2])
