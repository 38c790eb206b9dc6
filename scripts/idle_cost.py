#!/usr/bin/env python3
"""CPU of the setup program while it waits for a key at its main menu.

Starts GAME_DIR/setup in a scratch copy of the game directory, lets it settle,
then counts over SECONDS of wall time the CPU time of all its threads (from
/proc/PID/task/*/schedstat, in nanoseconds) and the times they went to sleep
(voluntary context switches). Prints "CPU_PERCENT WAKEUPS_PER_SECOND".

  idle_cost.py GAME_DIR [SECONDS]   (SDL_VIDEODRIVER and DISPLAY as the caller sets them)
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time


def totals(pid):
    cpu = switches = 0
    for task in glob.glob('/proc/%d/task/*' % pid):
        try:
            with open(task + '/schedstat') as f:
                cpu += int(f.read().split()[0])
            with open(task + '/status') as f:
                for line in f:
                    if line.startswith('voluntary_ctxt_switches:'):
                        switches += int(line.split()[1])
        except OSError:
            pass  # a thread that ended meanwhile
    return cpu, switches


def main():
    game = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 5.0
    work = tempfile.mkdtemp(prefix='zorb-idle.')
    try:
        for sub in ('DATA', 'LEVELS', 'SOUNDS'):
            shutil.copytree(os.path.join(game, sub), os.path.join(work, sub))
        shutil.copy2(os.path.join(game, 'setup'), work)
        env = dict(os.environ, SDL_AUDIODRIVER='dummy')
        prog = subprocess.Popen(['./setup'], cwd=work, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            time.sleep(2.0)  # the window is up and the menu drawn
            if prog.poll() is not None:
                sys.exit('idle_cost: the setup program ended by itself')
            cpu0, sw0 = totals(prog.pid)
            began = time.monotonic()
            time.sleep(seconds)
            cpu1, sw1 = totals(prog.pid)
            wall = time.monotonic() - began
        finally:
            prog.kill()
            prog.wait()
        print('%.3f %.0f' % (100.0 * (cpu1 - cpu0) / 1e9 / wall, (sw1 - sw0) / wall))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
